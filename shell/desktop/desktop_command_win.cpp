// Every command of the desktop parts goes through here. Until the shell's menus exist these run
// the skin plug-in's own exports, as the menu items do, or post the host message of the same
// request; the menus' one dispatch takes over this function when they land.
#include "shell/desktop/desktop_command_win.h"

#include "common/guarded_call_win.h"
#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "shell/core/host_window_win.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/skin_calls_win.h"

namespace desktop {

void RunDesktopCommand(shell::Tquorplayer& host, DesktopCommand command) {
  using C = DesktopCommand;
  HMODULE skin = host.CurrentSkin();
  switch (command) {
    case C::kPlayPause:
      RunDesktopCommand(host, ResolvePlayPause(host.ReadPlayerState()));
      break;
    case C::kPlay:
      plugin::Call<void_fn>(skin, "play");
      break;
    case C::kPause:
      plugin::Call<void_fn>(skin, "pause");
      break;
    case C::kStop:
      plugin::Call<void_fn>(skin, "stop");
      break;
    case C::kPrevious:
      plugin::Call<void_fn>(skin, "prev_file");
      break;
    case C::kNext:
      plugin::Call<void_fn>(skin, "next_file");
      break;
    case C::kVolumeUp: {
      const int32_t v = skin::get_vol(skin);
      if (v < 100) plugin::Call<set_vol_fn>(skin, "set_vol", v + 10);
      break;
    }
    case C::kVolumeDown: {
      const int32_t v = skin::get_vol(skin);
      if (v > 1) plugin::Call<set_vol_fn>(skin, "set_vol", v - 10);
      break;
    }
    case C::kFastForward:
    case C::kFastBack:
      decoder::fast_n(host.CurrentDecoder(), host.fast_nx, command == C::kFastForward);
      break;
    case C::kOpenFiles:
      SendMessageW(host.hwnd(), host::HM_OPEN_FILES, 0, 0);
      break;
    case C::kAddFiles:
      SendMessageW(host.hwnd(), host::HM_ADD_FILES, 0, 0);
      break;
    case C::kTrayIconOff:
      host.TrayIconItemClick();
      break;
    case C::kControlIconsOff:
      host.CloseControlIconsItemClick();
      break;
    case C::kExit:
      PostMessageW(host.hwnd(), WM_CLOSE, 0, 0);
      break;
    case C::kFullScreen:     // the display menu's "全屏显示"
    case C::kAbout:          // the about box
    case C::kHintSettings:   // the settings dialog at its hint page
    case C::kTraySettings:   // the settings dialog at its taskbar page
    case C::kNone:
      // Their windows come with the display control and the dialogs.
      break;
  }
}

}  // namespace desktop
