/*
 * Turns the decoder's answer into an action, swallowing the first message of a pair when they
 * arrive doubled.
 */
#include "shell/playback/display_clicks.h"

namespace playback {
namespace {

constexpr int32_t kOwnWindow = 4;
constexpr int32_t kOwnWindowDoubled = 5;

// A doubled message: the second of each pair acts.
bool SecondOfPair(int32_t& click_count) {
  // Starting at 0, the first call leaves 1 and returns false; the second reaches 2, resets to 0
  // and returns true.
  if (++click_count < 2) return false;
  click_count = 0;
  return true;
}

}  // namespace

DisplayAction DisplayDoubleClick(const std::function<int32_t()>& ask, int32_t& click_count) {
  if (ask() == kOwnWindow) return DisplayAction::toggle_full_screen;
  // Asked again only if the first comparison failed; the count moves for the doubled answer alone.
  if (ask() == kOwnWindowDoubled && SecondOfPair(click_count))
    return DisplayAction::toggle_full_screen;
  return DisplayAction::none;
}

DisplayAction DisplayRightPress(const std::function<int32_t()>& ask, int32_t& click_count) {
  if (ask() == kOwnWindowDoubled)
    return SecondOfPair(click_count) ? DisplayAction::show_menu : DisplayAction::none;
  if (ask() == kOwnWindow) return DisplayAction::show_menu;
  return DisplayAction::none;
}

}  // namespace playback
