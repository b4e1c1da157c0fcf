// The host window's messages that belong to the desktop parts.
#include "shell/core/host_window_win.h"
#include "shell/desktop/desktop_command_win.h"

namespace desktop {

void OnHotkey(shell::Tquorplayer& host, WPARAM id, LPARAM lparam);  // hotkeys_win.cpp
void TrayIconNotify(shell::Tquorplayer& host, WPARAM id, LPARAM mouse_message);  // tray_win.cpp

bool OnDesktopMessage(shell::Tquorplayer& host, UINT message, WPARAM wparam, LPARAM lparam,
                      LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_HOTKEY:
      OnHotkey(host, wparam, lparam);
      return true;
    case kTrayMessage:
      TrayIconNotify(host, wparam, lparam);
      return true;
    case WM_APPCOMMAND: {
      const DesktopCommand c = AppCommandCommand(GET_APPCOMMAND_LPARAM(lparam));
      if (c == DesktopCommand::kNone) return false;  // the default handling passes it on
      RunDesktopCommand(host, c);
      result = TRUE;
      return true;
    }
  }
  return false;
}

}  // namespace desktop
