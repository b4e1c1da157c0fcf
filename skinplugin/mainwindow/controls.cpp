/*
 * Turns input on the main window into plain data that the caller carries out. ButtonClick looks a
 * button up in a table indexed by its enum value and returns a host request, a playlist step,
 * volume reports and a display effect together. The two caption lookups share a second table of
 * bounds. DropFiles instead acts through its hooks in a fixed order: clear the list, insert each
 * file, and start playback right after the first insert.
 */
#include "skinplugin/mainwindow/controls.h"

#include <algorithm>
#include <array>

#include "common/host_protocol.h"

namespace main_logic {

int DragKnobOffset(SliderPart part, int offset, int pointer_x, int grab_x, int knob_width,
                   int max_offset) {
  // A knob at offset 20 grabbed at x 4, with the pointer now at x 9, goes to 20 + 9 - 4 = 25. On
  // the bar, x 100 with a knob 20 wide gives 90.
  const int wanted =
      part == SliderPart::Knob ? offset + pointer_x - grab_x : pointer_x - knob_width / 2;
  // std::clamp needs ordered bounds, so a negative travel counts as 0 and pins the knob at the
  // left end.
  return std::clamp(wanted, 0, std::max(max_offset, 0));
}

namespace {

struct ButtonRow {
  Button button;
  ButtonAction action;
  bool needs_track;
};

constexpr HostRequest Send(uint32_t message) { return {Delivery::Send, message, 0, 0}; }

constexpr std::array<ButtonRow, static_cast<size_t>(Button::COUNT)> kButtons = {{
    {Button::Prev, {{}, PlaylistStep::PrevEntry, true, true, ButtonEffect::ResetPosition}, false},
    {Button::Play, {{}, PlaylistStep::PlayCommand, true, true, ButtonEffect::PlayDisplay}, false},
    {Button::Pause, {Send(host::HM_PAUSE), {}, false, false, ButtonEffect::PauseDisplay}, true},
    {Button::Stop, {Send(host::HM_STOP), {}, false, false, ButtonEffect::StopDisplay}, false},
    {Button::Next, {{}, PlaylistStep::NextEntry, true, true, ButtonEffect::ResetPosition}, false},
    {Button::Open, {Send(host::HM_OPEN_FILES), {}, false, true, ButtonEffect::None}, false},
    {Button::Eq, {{}, {}, false, false, ButtonEffect::ToggleEq}, false},
    {Button::Playlist, {{}, {}, false, false, ButtonEffect::TogglePlaylist}, false},
    {Button::Repeat, {{}, {}, false, false, ButtonEffect::ToggleRepeat}, false},
    {Button::Shuffle, {{}, {}, false, false, ButtonEffect::ToggleShuffle}, false},
    {Button::Menu, {Send(host::HM_POPUP_MENU), {}, false, false, ButtonEffect::None}, false},
    {Button::Minimise, {{}, {}, false, false, ButtonEffect::Minimise}, false},
    {Button::Shade, {{}, {}, false, false, ButtonEffect::ToggleShade}, false},
    {Button::Close, {{Delivery::Post, host::HM_CLOSE, 0, 0}, {}, false, false, ButtonEffect::None},
     false},
}};

constexpr bool RowsInOrder() {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    if (static_cast<size_t>(kButtons[i].button) != i) return false;
  }
  return true;
}
// ButtonClick indexes the table by enum value, so a row out of place would give a button another
// one's action; this stops the build instead.
static_assert(RowsInOrder(), "button rows follow the Button enum");

namespace lm = skin::layout::mainwin;
constexpr std::array<std::pair<Button, Rect>, 4> kCaptionButtons = {{
    {Button::Menu, lm::PlacementOf(lm::MENU_BUTTON).AsRect()},
    {Button::Minimise, lm::PlacementOf(lm::MIN_BUTTON).AsRect()},
    {Button::Shade, lm::PlacementOf(lm::SHADE_BUTTON).AsRect()},
    {Button::Close, lm::PlacementOf(lm::CLOSE_BUTTON).AsRect()},
}};

}  // namespace

ButtonAction ButtonClick(Button button, bool track_loaded) {
  const size_t i = static_cast<size_t>(button);
  if (i >= kButtons.size()) return {};
  const ButtonRow& row = kButtons[i];
  if (row.needs_track && !track_loaded) return {};
  return row.action;
}

HostRequest RightReleaseRequest() { return Send(host::HM_POPUP_MENU); }

HostRequest WheelRequest(int delta) {
  if (delta > 0) return Send(host::HM_CMD_VOL_UP);
  if (delta < 0) return Send(host::HM_CMD_VOL_DOWN);
  return {};
}

HostRequest SystemCloseRequest() { return {Delivery::Post, host::HM_CLOSE, 0, 0}; }

Rect CaptionButtonBounds(Button caption_button) {
  for (const auto& [button, bounds] : kCaptionButtons) {
    if (button == caption_button) return bounds;
  }
  return {};
}

std::optional<Button> CaptionButtonAt(Point p) {
  for (const auto& [button, bounds] : kCaptionButtons) {
    if (bounds.Contains(p)) return button;
  }
  return std::nullopt;
}

int DropFiles(const std::vector<std::string>& paths, const DropHooks& hooks) {
  if (paths.empty()) return 0;
  hooks.clear_list();
  int sent = 0;
  for (const std::string& path : paths) {
    if (path.empty() || path.size() > static_cast<size_t>(host::kAtomTextMax)) continue;
    hooks.send_path(host::HM_INSERT_FILE, path, hooks.list_count());
    // Only the first file sent can start playback. The list was emptied above, so a count above 0
    // here means that an entry has arrived since then.
    if (++sent == 1 && hooks.list_count() > 0) {
      hooks.make_first_current();
      hooks.send_path(host::HM_PLAY_PATH, path, 0);
    }
  }
  return sent;
}

}  // namespace main_logic
