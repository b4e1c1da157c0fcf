// The decoder's display window: size modes, always on top, its menu disMenu1, and the
// application-wide message hook (the space key, double-clicks and right presses in the
// display window).
#include "common/guarded_call_win.h"
#include "shell/core/command_ids.h"
#include "shell/core/host_window_win.h"
#include "shell/playback/display_clicks.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/skin_calls_win.h"

namespace shell {
namespace {

constexpr int32_t kActualSize = 1;
constexpr int32_t kFullScreen = 3;
constexpr int32_t kRestore = 4;

// The one host window of the process, for the hook procedure.
Tquorplayer* g_hooked = nullptr;

LRESULT CALLBACK ApplicationHook(int code, WPARAM wparam, LPARAM lparam) {
  // Only messages leaving the queue, each seen once; every message goes on to its window.
  if (code == HC_ACTION && wparam == PM_REMOVE && g_hooked)
    g_hooked->OnApplicationMessage(*reinterpret_cast<const MSG*>(lparam));
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

// After full screen or restore the tools hear the display state with empty texts and volume 50.
void Tquorplayer::NotifyDisplayChange(HMODULE dec) {
  const bool full_screen = decoder::get_windows_zt(dec) != 0;
  const bool visible = decoder::get_formvisible(dec) != 0;
  NotifyTools("", "", full_screen, player_state, 50, visible);
}

void Tquorplayer::FullScreenItemClick() {
  HMODULE dec = CurrentDecoder();
  if (!plugin::Has(dec, "get_windows_zt") || decoder::get_windows_zt(dec) == 1) return;
  if (!decoder::set_windows_size(dec, kFullScreen) && plugin::Has(dec, "set_windows_size"))
    return;
  if (!decoder::set_top(dec, false) && plugin::Has(dec, "set_top")) return;
  NotifyDisplayChange(dec);
}

void Tquorplayer::RestoreItemClick() {
  HMODULE dec = CurrentDecoder();
  if (!dec) return;
  if (!decoder::set_windows_size(dec, kRestore) && plugin::Has(dec, "set_windows_size")) return;
  if (!decoder::set_top(dec, dis_is_top) && plugin::Has(dec, "set_top")) return;
  NotifyDisplayChange(dec);
}

void Tquorplayer::SetDisplaySize(int32_t mode) {
  HMODULE dec = CurrentDecoder();
  decoder::set_windows_size(dec, mode == kActualSize ? kActualSize : 2);
  decoder::set_top(dec, dis_is_top);
}

void Tquorplayer::DisMenu1Popup() {
  HMODULE dec = CurrentDecoder();
  if (plugin::Has(dec, "get_windows_zt")) menus.ShowDisOnTop(decoder::get_windows_zt(dec) != 1);
  menus.Check(cmd::kDisOnTop, dis_is_top);
  StyleMenus();
}

void Tquorplayer::PopupDisMenu() {
  DisMenu1Popup();
  PopupAtCursor(menus.disMenu1);
}

void Tquorplayer::DisformPosition(LPARAM mode) {
  if (mode != 0 && mode != 1) return;
  decoder::set_disform_wz(CreatedDecoder(), &dis_left, &dis_top, static_cast<int32_t>(mode));
}

void Tquorplayer::InstallApplicationHook() {
  if (app_hook_) return;
  g_hooked = this;
  app_hook_ = SetWindowsHookExW(WH_GETMESSAGE, ApplicationHook, nullptr, GetCurrentThreadId());
}

void Tquorplayer::RemoveApplicationHook() {
  if (app_hook_) UnhookWindowsHookEx(app_hook_);
  app_hook_ = nullptr;
  if (g_hooked == this) g_hooked = nullptr;
}

bool Tquorplayer::IsPlayerWindow(HWND w) const {
  const HWND root = w ? GetAncestor(w, GA_ROOT) : nullptr;
  if (!root || root == hwnd_ || root == app_) return false;
  // The shell's own dialogs are of the program's classes; the system's dialogs of "#32770".
  const auto module = reinterpret_cast<HMODULE>(GetClassLongPtrW(root, GCLP_HMODULE));
  if (module == GetModuleHandleW(nullptr)) return false;
  wchar_t cls[16] = L"";
  GetClassNameW(root, cls, 16);
  return lstrcmpW(cls, L"#32770") != 0;
}

void Tquorplayer::OnApplicationMessage(const MSG& msg) {
  if (form_closed_) return;
  switch (msg.message) {
    case WM_KEYDOWN:
      // A held key repeats: only its first press counts.
      // Only in the player's own windows (the skin's and the decoder's): elsewhere, such as on
      // a button of the settings dialog, the space key is that control's.
      if (msg.wParam == VK_SPACE && !(msg.lParam & (1 << 30)) && !modal.active() &&
          IsPlayerWindow(msg.hwnd)) {
        const int32_t state = ReadPlayerState();
        if (state == 1) RunCommand(cmd::kPause);
        else if (state == 2) RunCommand(cmd::kPlay);
      }
      break;
    case WM_LBUTTONDBLCLK: {
      HMODULE dec = CurrentDecoder();
      if (!plugin::Has(dec, "is_cur_dis_windows")) break;
      if (plugin::Has(dec, "get_windows_zt")) display_zt = decoder::get_windows_zt(dec);
      const auto action = playback::DisplayDoubleClick(
          [&] { return decoder::is_cur_dis_windows(dec); }, click_count);
      if (action == playback::DisplayAction::toggle_full_screen)
        RunCommand(display_zt == 1 ? cmd::kDisRestore : cmd::kDisFullScreen);
      break;
    }
    case WM_RBUTTONDOWN: {
      HMODULE dec = CurrentDecoder();
      if (!plugin::Has(dec, "is_cur_dis_windows")) break;
      const auto action = playback::DisplayRightPress(
          [&] { return decoder::is_cur_dis_windows(dec); }, click_count);
      // The menu's own loop must not run inside the hook: it opens once the message is through.
      if (action == playback::DisplayAction::show_menu) PostMessageW(hwnd_, WM_APP_DIS_MENU, 0, 0);
      break;
    }
  }
}

}  // namespace shell
