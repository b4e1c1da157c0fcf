// The volume commands' steps and the display window's doubled mouse messages.
#include <gtest/gtest.h>

#include <vector>

#include "shell/playback/display_clicks.h"
#include "shell/playback/volume_steps.h"

namespace {

using playback::DisplayAction;

// An empty up or down means that no step is made in that direction.
struct VolumeCase {
  int32_t reported;
  std::optional<int32_t> up, down;
};

// The limit is tested on the reported value, before the step: below 100 a step up adds 10, and
// above 1 a step down takes 10 off. This is why 95 may pass 100, and why 120 can go down but not
// up.
TEST(VolumeSteps, TenPointsFromWhatTheSkinReportsWithoutClamping) {
  const VolumeCase cases[] = {
      {95, 105, 85},                    // the shell does not clamp: 105 goes to the skin
      {100, std::nullopt, 90},          // at 100 no step up
      {1, 11, std::nullopt},            // at 1 no step down
      {5, 15, -5},                      // 5 steps down to -5
      {50, 60, 40},                     // a skin without get_vol counts as 50
      {0, 10, std::nullopt},
      {120, std::nullopt, 110},
  };
  for (const VolumeCase& c : cases) {
    EXPECT_EQ(playback::VolumeStepUp(c.reported), c.up) << c.reported;
    EXPECT_EQ(playback::VolumeStepDown(c.reported), c.down) << c.reported;
  }
}

// A decoder that answers is_cur_dis_windows from a list, and counts the questions.
struct Answers {
  std::vector<int32_t> list;
  size_t asked = 0;
  // The returned function keeps a pointer to this object, which must outlive it. Once the list is
  // used up it answers 0 and leaves the count alone, so a case has to list an answer for each
  // question it wants counted.
  std::function<int32_t()> Ask() {
    return [this] { return asked < list.size() ? list[asked++] : 0; };
  }
};

enum class Event { double_click, right_press };

struct ClickCase {
  const char* note;
  std::vector<Event> events;
  int32_t answer;  // every question gets this answer
  std::vector<DisplayAction> actions;
  int32_t count_after;
};

TEST(DisplayClicks, ActOnEverySecondOfADoubledMessageSharingOneCount) {
  const auto T = DisplayAction::toggle_full_screen;
  const auto M = DisplayAction::show_menu;
  const auto N = DisplayAction::none;
  const auto D = Event::double_click;
  const auto R = Event::right_press;
  const ClickCase cases[] = {
      {"4: each double-click toggles", {D, D}, 4, {T, T}, 0},
      {"5: one toggle per two messages", {D, D, D, D}, 5, {N, T, N, T}, 0},
      {"4: each right press shows the menu", {R, R}, 4, {M, M}, 0},
      {"5: the menu on every second press", {R, R, R}, 5, {N, M, N}, 1},
      {"a right press answered 5 then a double-click answered 5 acts at once", {R, D}, 5,
       {N, T}, 0},
      {"not its window", {D, R}, 0, {N, N}, 0},
  };
  for (const ClickCase& c : cases) {
    // The count lives outside the event loop because it carries over from one message to the next,
    // whichever kind each is. With {R, D} answered 5, the press raises it to 1, and the
    // double-click makes it 2, toggles and sets it back to 0.
    int32_t count = 0;
    std::vector<DisplayAction> got;
    for (Event e : c.events) {
      // Each event gets its own supply of answers, with more than the two questions an event may
      // ask.
      Answers a{std::vector<int32_t>(4, c.answer)};
      got.push_back(e == D ? playback::DisplayDoubleClick(a.Ask(), count)
                           : playback::DisplayRightPress(a.Ask(), count));
    }
    EXPECT_EQ(got, c.actions) << c.note;
    EXPECT_EQ(count, c.count_after) << c.note;
  }
}

// The two handlers ask in opposite order. A double-click looks for 4 first and then for 5, while a
// right press looks for 5 first and then for 4. So {4, 5} gives a right press nothing: 4 is not
// the answer wanted first, nor 5 the one wanted second.
TEST(DisplayClicks, AsksASecondTimeOnlyWhenTheFirstAnswerWasNotTheOneItActsOn) {
  struct Case {
    Event event;
    std::vector<int32_t> answers;
    DisplayAction action;
    size_t asked;
  };
  const Case cases[] = {
      {Event::double_click, {4}, DisplayAction::toggle_full_screen, 1},
      {Event::double_click, {0, 4}, DisplayAction::none, 2},  // the second question counts 5 only
      {Event::right_press, {5}, DisplayAction::none, 1},
      {Event::right_press, {0, 4}, DisplayAction::show_menu, 2},
      {Event::right_press, {4, 5}, DisplayAction::none, 2},
  };
  for (const Case& c : cases) {
    int32_t count = 0;
    Answers a{c.answers};
    const DisplayAction got = c.event == Event::double_click
                                  ? playback::DisplayDoubleClick(a.Ask(), count)
                                  : playback::DisplayRightPress(a.Ask(), count);
    EXPECT_EQ(got, c.action);
    EXPECT_EQ(a.asked, c.asked);
  }
}

}  // namespace
