// Every command of the desktop parts goes through here, into the menus' one dispatch: a hotkey,
// a tray icon or a media key does exactly what choosing the menu item does.
#include "shell/desktop/desktop_command_win.h"

#include "shell/core/command_ids.h"
#include "shell/core/host_window_win.h"

namespace desktop {

namespace {

// The menu item each command runs; 0 for none.
uint32_t MenuItemOf(DesktopCommand command) {
  using C = DesktopCommand;
  namespace id = shell::cmd;
  switch (command) {
    case C::kPlay: return id::kListPlay;  // "播放" of the list menu
    case C::kPause: return id::kPause;
    case C::kStop: return id::kStop;
    case C::kPrevious: return id::kPrev;
    case C::kNext: return id::kNext;
    case C::kFullScreen: return id::kDisFullScreen;
    case C::kVolumeUp: return id::kVolumeUp;
    case C::kVolumeDown: return id::kVolumeDown;
    case C::kOpenFiles: return id::kOpenFiles;
    case C::kAddFiles: return id::kAddFiles;
    case C::kFastForward: return id::kFastForward;
    case C::kFastBack: return id::kFastBack;
    case C::kAbout: return id::kTrayAbout;
    case C::kTrayIconOff: return id::kTrayIconOff;
    case C::kControlIconsOff: return id::kControlIconsOff;
    case C::kHintSettings: return id::kTrayHintSettings;
    case C::kTraySettings: return id::kTrayIconSettings;
    case C::kExit: return id::kExit;
    case C::kPlayPause:
    case C::kNone: return 0;
  }
  return 0;
}

}  // namespace

void RunDesktopCommand(shell::Tquorplayer& host, DesktopCommand command) {
  if (command == DesktopCommand::kPlayPause) command = ResolvePlayPause(host.ReadPlayerState());
  if (const uint32_t item = MenuItemOf(command)) host.RunCommand(item);
}

}  // namespace desktop
