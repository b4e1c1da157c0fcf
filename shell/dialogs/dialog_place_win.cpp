/*
 * Centres dialogs over the player's main window, which it looks up by class among the calling
 * thread's windows. PlaceOverPlayer gathers the rectangles and leaves the arithmetic to
 * CentreOver; MoveOverPlayer applies the corner. For system dialogs, a CentreNextSystemDialog
 * scope hooks the thread, and CbtProc finds the innermost scope through g_centring. Scopes must
 * therefore end in reverse order, on the thread that opened them.
 */
#include "shell/dialogs/dialog_place_win.h"

#include "shell/dialogs/dialog_place.h"

namespace dialogs {
namespace {

// The skin plug-in's main window class is part of its interface.
constexpr wchar_t kPlayerClass[] = L"Tquor_skins_main";

BOOL CALLBACK FindPlayer(HWND w, LPARAM out) {
  wchar_t cls[64];
  if (GetClassNameW(w, cls, 64) && lstrcmpW(cls, kPlayerClass) == 0) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

HWND PlayerWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindPlayer, reinterpret_cast<LPARAM>(&found));
  return found;
}

PlaceRect ToPlace(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A hook procedure receives no user pointer, so the active scope is reached through this.
thread_local CentreNextSystemDialog* g_centring = nullptr;

}  // namespace

POINT PlaceOverPlayer(int width, int height) {
  const HWND player = PlayerWindow();
  RECT main{};
  // A minimised window reports a parked position off screen, so it counts as not shown.
  const bool shown = player && IsWindowVisible(player) && !IsIconic(player) &&
                     GetWindowRect(player, &main);
  // The work area of the screen the player is on; the primary screen's without it.
  const HMONITOR screen = shown ? MonitorFromRect(&main, MONITOR_DEFAULTTOPRIMARY)
                                : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  // The full primary screen stays in use if both work area queries fail.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (screen && GetMonitorInfoW(screen, &mi)) work = mi.rcWork;
  else SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const PlaceRect over = ToPlace(main);
  const PlacePoint at = CentreOver(width, height, shown ? &over : nullptr, ToPlace(work));
  return {at.x, at.y};
}

void MoveOverPlayer(HWND dialog) {
  RECT r;
  if (!GetWindowRect(dialog, &r)) return;
  const POINT at = PlaceOverPlayer(r.right - r.left, r.bottom - r.top);
  SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CentreNextSystemDialog::CbtProc(int code, WPARAM wp, LPARAM lp) {
  CentreNextSystemDialog* s = g_centring;
  if (s && !s->done_ && code == HCBT_ACTIVATE) {
    const HWND w = reinterpret_cast<HWND>(wp);
    wchar_t cls[16];
    if (GetClassNameW(w, cls, 16) && lstrcmpW(cls, L"#32770") == 0 &&
        !(GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) {
      // Set before the move, so later activations leave the dialog where the user puts it.
      s->done_ = true;
      MoveOverPlayer(w);
    }
  }
  // Passed on in every case, since a nonzero result of its own would block the activation.
  return CallNextHookEx(s ? s->hook_ : nullptr, code, wp, lp);
}

CentreNextSystemDialog::CentreNextSystemDialog()
    : hook_(SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId())),
      outer_(g_centring) {
  // outer_ has already saved the enclosing scope, which the destructor puts back.
  g_centring = this;
}

CentreNextSystemDialog::~CentreNextSystemDialog() {
  if (hook_) UnhookWindowsHookEx(hook_);
  g_centring = outer_;
}

}  // namespace dialogs
