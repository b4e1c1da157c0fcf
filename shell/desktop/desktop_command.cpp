/*
 * Stateless lookups that turn a hotkey number, a tray mouse message, a media virtual key or a
 * WM_APPCOMMAND code into a DesktopCommand. Input that matches nothing gives kNone or an empty
 * TrayEvent. The two media lookups can yield kPlayPause, which has no menu item, so
 * RunDesktopCommand first turns it into play or pause through ResolvePlayPause.
 */
#include "shell/desktop/desktop_command.h"

#include <iterator>

namespace desktop {

DesktopCommand HotkeyCommand(int binding) {
  using C = DesktopCommand;
  // The position is the binding number minus one, so reordering entries changes what a stored
  // binding runs: binding 6 reads index 5, kFullScreen.
  constexpr C kByBinding[] = {C::kPlay,       C::kPause,       C::kStop,      C::kPrevious,
                              C::kNext,       C::kFullScreen,  C::kVolumeUp,  C::kVolumeDown,
                              C::kOpenFiles,  C::kAddFiles,    C::kFastForward, C::kFastBack};
  static_assert(std::size(kByBinding) == 12);
  if (binding < 1 || binding > 12) return C::kNone;
  return kByBinding[binding - 1];
}

TrayEvent TrayIconEvent(int icon_id, uint32_t mouse_message, bool enabled) {
  using C = DesktopCommand;
  if (icon_id == kMainIconId) {
    if (mouse_message == kMouseRightUp && enabled) return {TrayAction::kMainMenu, C::kNone};
    return {};
  }
  if (icon_id < 2 || icon_id > 6) return {};
  // Commands ignore `enabled`, so a left click still works while a modal dialog is open.
  if (mouse_message == kMouseLeftUp) {
    // Follows the icon order, with next before previous, unlike the hotkey table: icon 5 reads
    // index 3, kNext.
    constexpr C kByIcon[] = {C::kPlay, C::kPause, C::kStop, C::kNext, C::kPrevious};
    return {TrayAction::kCommand, kByIcon[icon_id - 2]};
  }
  if (mouse_message == kMouseRightUp && enabled) return {TrayAction::kControlMenu, C::kNone};
  return {};
}

DesktopCommand MediaKeyCommand(int vk) {
  switch (vk) {
    case 0xB3: return DesktopCommand::kPlayPause;  // VK_MEDIA_PLAY_PAUSE
    case 0xB2: return DesktopCommand::kStop;       // VK_MEDIA_STOP
    case 0xB0: return DesktopCommand::kNext;       // VK_MEDIA_NEXT_TRACK
    case 0xB1: return DesktopCommand::kPrevious;   // VK_MEDIA_PREV_TRACK
  }
  return DesktopCommand::kNone;
}

DesktopCommand AppCommandCommand(int cmd) {
  switch (cmd) {
    case 14: return DesktopCommand::kPlayPause;  // APPCOMMAND_MEDIA_PLAY_PAUSE
    case 46: return DesktopCommand::kPlay;       // APPCOMMAND_MEDIA_PLAY
    case 47: return DesktopCommand::kPause;      // APPCOMMAND_MEDIA_PAUSE
    case 13: return DesktopCommand::kStop;       // APPCOMMAND_MEDIA_STOP
    case 11: return DesktopCommand::kNext;       // APPCOMMAND_MEDIA_NEXTTRACK
    case 12: return DesktopCommand::kPrevious;   // APPCOMMAND_MEDIA_PREVIOUSTRACK
  }
  return DesktopCommand::kNone;
}

DesktopCommand ResolvePlayPause(int32_t state) {
  return state == 1 ? DesktopCommand::kPause : DesktopCommand::kPlay;
}

}  // namespace desktop
