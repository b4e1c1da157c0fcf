/*
 * Checks how the main window turns mouse input into slider offsets, host requests and playlist
 * steps, and how dropped files are fed to the shell. The slider, button and caption tests are
 * tables of inputs run against free functions that return a value, so they share no state. The
 * DropFiles tests hand over callbacks from a FakeShell, which records the messages sent and keeps
 * a list that grows as they are handled. That makes the order of clearing, counting, inserting and
 * playing visible in the results.
 */
#include "skinplugin/mainwindow/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/mainwindow/geometry_tie.h"

#include "common/host_protocol.h"
#include "skinplugin/mainwindow/volume_balance.h"

namespace main_logic {
namespace {

using test::Tie;

TEST(SliderDrag, KnobFollowsThePointerAndStaysOnTheBar) {
  struct Row {
    SliderPart part;
    int offset, pointer_x, grab_x;
    int expected;
    const char* note;
  };
  // Position bar: 248 wide, knob 28, so the knob's offset runs 0..220.
  const Row rows[] = {
      {SliderPart::Knob, 100, 10, 4, 106, "knob moves by pointer - grab"},
      {SliderPart::Knob, 218, 10, 2, 220, "not beyond the right end"},
      {SliderPart::Knob, 3, 0, 9, 0, "not left of the bar"},
      {SliderPart::Bar, 50, 120, 0, 106, "centred on the pointer"},
      {SliderPart::Bar, 50, 247, 0, 220, "near the right end: at the end, not beyond"},
      {SliderPart::Bar, 50, 3, 0, 0, "near the left end"},
  };
  // A knob drag adds the pointer's movement to the old offset: 100 + 10 - 4 = 106. A press on the
  // bar ignores the old offset and puts the middle of the knob under the pointer: 120 - 28 / 2 =
  // 106. Both results are then held within 0..220, so 218 + 10 - 2 = 226 becomes 220.
  for (const Row& r : rows) {
    EXPECT_EQ(DragKnobOffset(r.part, r.offset, r.pointer_x, r.grab_x, 28, 220), r.expected)
        << r.note;
  }
}

TEST(SliderDrag, VolumeBarWithoutAVisibleKnobStillReportsTheWholeRange) {
  // The built-in skin hides the volume knob; clicks and drags on the bar still work.
  const SliderGeometry volume{68, 13};
  std::vector<int> reported;
  // The knob can travel 68 - 13 = 55 pixels. Pixel 0 centres the knob left of the bar and pixel 67
  // centres it beyond 55, so both are clamped and give exactly 0 and 100 percent.
  for (int x = 0; x < volume.bar_width; ++x) {
    const int d = DragKnobOffset(SliderPart::Bar, 0, x, 0, volume.knob_width, volume.Travel());
    reported.push_back(VolumePercent(d, volume));
  }
  EXPECT_EQ(reported.front(), 0);
  EXPECT_EQ(reported.back(), 100);
  // Equal neighbours count as sorted, which is needed because several pixels at each end clamp to
  // the same offset.
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

TEST(Buttons, ClickActions) {
  const HostRequest none{};
  auto send = [](uint32_t m) { return HostRequest{Delivery::Send, m, 0, 0}; };
  struct Row {
    Button button;
    bool loaded;
    HostRequest request;
    PlaylistStep playlist;
    bool volume_before, volume_after;
    ButtonEffect effect;
  };
  // Prev, Play and Next go through the playlist and carry no host request of their own, with the
  // volume reported on both sides of the step. Pause is listed with and without a loaded track
  // because it does nothing at all without one. Close is posted, while the other requests here are
  // sent.
  const Row rows[] = {
      {Button::Prev, true, none, PlaylistStep::PrevEntry, true, true, ButtonEffect::ResetPosition},
      {Button::Play, false, none, PlaylistStep::PlayCommand, true, true, ButtonEffect::PlayDisplay},
      {Button::Pause, true, send(host::HM_PAUSE), PlaylistStep::None, false, false,
       ButtonEffect::PauseDisplay},
      {Button::Pause, false, none, PlaylistStep::None, false, false, ButtonEffect::None},
      {Button::Stop, false, send(host::HM_STOP), PlaylistStep::None, false, false,
       ButtonEffect::StopDisplay},
      {Button::Next, false, none, PlaylistStep::NextEntry, true, true, ButtonEffect::ResetPosition},
      {Button::Open, false, send(host::HM_OPEN_FILES), PlaylistStep::None, false, true,
       ButtonEffect::None},
      {Button::Eq, false, none, PlaylistStep::None, false, false, ButtonEffect::ToggleEq},
      {Button::Playlist, false, none, PlaylistStep::None, false, false,
       ButtonEffect::TogglePlaylist},
      {Button::Repeat, false, none, PlaylistStep::None, false, false, ButtonEffect::ToggleRepeat},
      {Button::Shuffle, false, none, PlaylistStep::None, false, false,
       ButtonEffect::ToggleShuffle},
      {Button::Menu, false, send(host::HM_POPUP_MENU), PlaylistStep::None, false, false,
       ButtonEffect::None},
      {Button::Minimise, false, none, PlaylistStep::None, false, false, ButtonEffect::Minimise},
      {Button::Shade, false, none, PlaylistStep::None, false, false, ButtonEffect::ToggleShade},
      {Button::Close, false, HostRequest{Delivery::Post, host::HM_CLOSE, 0, 0},
       PlaylistStep::None, false, false, ButtonEffect::None},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.button));
    const ButtonAction a = ButtonClick(r.button, r.loaded);
    EXPECT_EQ(a.request, r.request);
    EXPECT_EQ(a.playlist, r.playlist);
    EXPECT_EQ(a.report_volume_before, r.volume_before);
    EXPECT_EQ(a.report_volume_after, r.volume_after);
    EXPECT_EQ(a.effect, r.effect);
  }
}

TEST(Buttons, OtherInputs) {
  // The message numbers are written out instead of using the host:: names, so the values
  // themselves are pinned.
  EXPECT_EQ(RightReleaseRequest(), (HostRequest{Delivery::Send, 2074, 0, 0}));
  EXPECT_EQ(WheelRequest(120), (HostRequest{Delivery::Send, 3132, 0, 0}));
  // Only the sign of the wheel movement picks the message: -240 gives one plain request with no
  // count in it, and 0 gives no request.
  EXPECT_EQ(WheelRequest(-240), (HostRequest{Delivery::Send, 3133, 0, 0}));
  EXPECT_EQ(WheelRequest(0).delivery, Delivery::None);
  EXPECT_EQ(SystemCloseRequest(), (HostRequest{Delivery::Post, 2064, 0, 0}));
}

TEST(Buttons, CaptionButtonUnderAPoint) {
  struct Row {
    Point p;
    std::optional<Button> button;
  };
  // Minimise covers x 244..252 and Shade starts at 254, so x = 253 is a one-pixel gap that belongs
  // to neither.
  const Row rows[] = {
      // 9 x 9 each, right and bottom edges outside.
      {{6, 3}, Button::Menu},       {{14, 11}, Button::Menu},   {{15, 3}, std::nullopt},
      {{6, 12}, std::nullopt},      {{244, 3}, Button::Minimise}, {{252, 11}, Button::Minimise},
      {{253, 7}, std::nullopt},     {{258, 7}, Button::Shade},  {{262, 11}, Button::Shade},
      {{272, 11}, Button::Close},   {{273, 3}, std::nullopt},   {{100, 5}, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(CaptionButtonAt(r.p), r.button) << r.p.x << "," << r.p.y;
  EXPECT_EQ(Tie(CaptionButtonBounds(Button::Shade)), Tie(Rect{254, 3, 263, 12}));
}

// A shell stand-in: on 2091 it inserts the path into the list, as the real one does while it
// handles the message.
struct FakeShell {
  // Starts non-empty so that a test can tell a cleared list from one left alone.
  std::vector<std::string> list = {"old1", "old2"};
  bool present = true;
  struct Sent {
    uint32_t message;
    std::string path;
    int32_t lparam;
    bool operator==(const Sent&) const = default;
  };
  std::vector<Sent> sent;
  int made_current = 0;

  // The callbacks are given by position: clear, count, send, make the first entry current. They
  // capture this, so the FakeShell has to outlive the hooks and stay where it is.
  DropHooks Hooks() {
    return {[this] { list.clear(); },
            [this] { return static_cast<int32_t>(list.size()); },
            [this](uint32_t m, const std::string& path, int32_t lparam) {
              // An absent shell neither records the message nor changes the list, so the count
              // callback still returns 0 after an insert.
              if (!present) return;
              sent.push_back({m, path, lparam});
              // lparam is the insert position and must lie in 0..list.size() for the iterator to
              // be valid.
              if (m == host::HM_INSERT_FILE) list.insert(list.begin() + lparam, path);
            },
            [this] { ++made_current; }};
  }
};

TEST(DropFiles, ThreeFilesOnANonEmptyListReplaceItAndPlayTheFirst) {
  FakeShell shell;
  // The old entries are cleared first, so a.mp3 goes in at 0 and is played before b.mp3 and c.mp3
  // follow at 1 and 2. The entry is made current once, for the first file only.
  EXPECT_EQ(DropFiles({"a.mp3", "b.mp3", "c.mp3"}, shell.Hooks()), 3);
  const std::vector<FakeShell::Sent> expected = {
      {host::HM_INSERT_FILE, "a.mp3", 0},
      {host::HM_PLAY_PATH, "a.mp3", 0},
      {host::HM_INSERT_FILE, "b.mp3", 1},
      {host::HM_INSERT_FILE, "c.mp3", 2},
  };
  EXPECT_EQ(shell.sent, expected);
  EXPECT_EQ(shell.list, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
  EXPECT_EQ(shell.made_current, 1);
}

TEST(DropFiles, WithoutTheShellTheListStaysEmptyAndNothingPlays) {
  FakeShell shell;
  shell.present = false;
  DropFiles({"a.mp3", "b.mp3"}, shell.Hooks());
  EXPECT_TRUE(shell.list.empty());
  EXPECT_EQ(shell.made_current, 0);
}

TEST(DropFiles, APathLongerThanAnAtomIsSkippedNotCut) {
  FakeShell shell;
  const std::string too_long(256, 'x');
  const std::string longest(255, 'y');
  // 255 characters is the longest path accepted. The skipped path is left out of the returned
  // count and takes no position, so the next file becomes entry 0 and is the one played.
  EXPECT_EQ(DropFiles({too_long, longest, "b.mp3"}, shell.Hooks()), 2);
  ASSERT_EQ(shell.sent.size(), 3u);
  EXPECT_EQ(shell.sent[0], (FakeShell::Sent{host::HM_INSERT_FILE, longest, 0}));
  EXPECT_EQ(shell.sent[1], (FakeShell::Sent{host::HM_PLAY_PATH, longest, 0}));
  EXPECT_EQ(shell.sent[2], (FakeShell::Sent{host::HM_INSERT_FILE, "b.mp3", 1}));
}

TEST(DropFiles, NothingDroppedLeavesTheListAlone) {
  FakeShell shell;
  // An empty drop must return before the clear callback runs, or the two old entries would be
  // lost.
  EXPECT_EQ(DropFiles({}, shell.Hooks()), 0);
  EXPECT_EQ(shell.list.size(), 2u);
}

}  // namespace
}  // namespace main_logic
