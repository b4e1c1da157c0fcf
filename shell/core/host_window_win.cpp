/*
 * Creates the player's two windows, both kept out of sight, and routes what they receive to the
 * player object. A window procedure finds the object through the window's user data, Dispatch
 * brackets the call for the modal bookkeeping, and OnMessage picks the handler. Timers, folder
 * reports and close requests all come in this way, so their handlers share the object's state on
 * the GUI thread. Create must succeed before FormShow runs, and closing is put off while plug-in
 * code or start-up may still be on the stack.
 */
#include "shell/core/host_window_win.h"

#include "common/host_protocol.h"
#include "shell/core/host_messages.h"
#include "shell/core/upkeep.h"
#include "shell/desktop/desktop_command_win.h"
#include "shell/playback/equaliser_win.h"
#include "shell/playback/track_end_win.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/plugin_platform_win.h"
#include "shell/plugins/skin_calls_win.h"
#include "shell/plugins/tool_calls_win.h"

namespace shell {
namespace {

constexpr wchar_t kAppClass[] = L"TSonarelleApplication";
constexpr int kHostClientWidth = 112;
constexpr int kHostClientHeight = 1;

// Widens char by char without a code page, which is right only while the class name is plain
// ASCII.
std::wstring HostClassName() {
  const std::string name = host::kHostClassName;
  return std::wstring(name.begin(), name.end());
}

// The object pointer travels in the creation parameter and is stored at WM_NCCREATE. A message
// that arrives earlier, such as WM_GETMINMAXINFO, finds no user data and gets null, so callers
// must test the result.
Tquorplayer* FromWindow(HWND hwnd, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Tquorplayer*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self;
  }
  return reinterpret_cast<Tquorplayer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

// Returns false at the first failing step and leaves what was made so far; DestroyWindows tests
// each handle and can therefore clear up a partial creation.
bool Tquorplayer::Create(HINSTANCE instance) {
  // The class structure borrows this string's buffer, so it has to live until the class is
  // registered and the window created.
  const std::wstring host_class = HostClassName();
  WNDCLASSW app_class{};
  app_class.lpfnWndProc = AppProc;
  app_class.hInstance = instance;
  app_class.lpszClassName = kAppClass;
  WNDCLASSW host_wc{};
  host_wc.lpfnWndProc = HostProc;
  host_wc.hInstance = instance;
  host_wc.lpszClassName = host_class.c_str();
  if (!RegisterClassW(&app_class) || !RegisterClassW(&host_wc)) return false;

  app_ = CreateWindowExW(0, kAppClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                         this);
  if (!app_) return false;
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  // app_ becomes the owner of the host window. On a 1920 x 1080 screen the start position is
  // (-7680, -4320).
  hwnd_ = CreateWindowExW(0, host_class.c_str(), L"", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                          -4 * w, -4 * h, kHostClientWidth, kHostClientHeight, app_, nullptr,
                          instance, this);
  if (!hwnd_) return false;
  modal.SetCloseTarget(hwnd_);
  // The watchers need hwnd_ as the target of their posts, so they are set up only now; nothing is
  // watched until FormShow activates them. DirChange2 watches the skins folder, not plug-ins, and
  // so reports every change.
  DirChange.Setup(hwnd_, WM_APP_DIR_CHANGE, kDirChange, true);
  DirChange2.Setup(hwnd_, WM_APP_DIR_CHANGE, kDirChange2, false);
  DirChange3.Setup(hwnd_, WM_APP_DIR_CHANGE, kDirChange3, true);
  DirChange4.Setup(hwnd_, WM_APP_DIR_CHANGE, kDirChange4, true);
  InstallApplicationHook();
  FormCreate();
  return true;
}

// Timers are killed while hwnd_ is still valid. The host window goes before its owner, because
// destroying app_ would take the owned window with it and leave hwnd_ stale.
void Tquorplayer::DestroyWindows() {
  if (timer1_running_) KillTimer(hwnd_, kTimer1Id);
  timer1_running_ = false;
  if (timer2_running_) KillTimer(hwnd_, kTimer2Id);
  timer2_running_ = false;
  RemoveApplicationHook();
  if (hwnd_) DestroyWindow(hwnd_);
  if (app_) DestroyWindow(app_);
  hwnd_ = app_ = nullptr;
  menus.Destroy();
}

LRESULT CALLBACK Tquorplayer::HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Tquorplayer* self = FromWindow(hwnd, message, lparam);
  // hwnd_ is still null while CreateWindowExW runs, so creation messages get the default handling
  // and never reach a half-built object.
  if (!self || !self->hwnd_) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->Dispatch(message, wparam, lparam, true);
}

LRESULT CALLBACK Tquorplayer::AppProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Tquorplayer* self = FromWindow(hwnd, message, lparam);
  if (message == WM_WINDOWPOSCHANGING) {
    // The application window would carry the taskbar button: it never shows.
    reinterpret_cast<WINDOWPOS*>(lparam)->flags &= ~SWP_SHOWWINDOW;
    return 0;
  }
  // Closing the application window means closing the player. Without a host window the request is
  // swallowed, since DefWindowProcW would destroy the window.
  if (message == WM_CLOSE && self && self->hwnd_)
    return self->Dispatch(message, wparam, lparam, false);
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Depth pairs EnterDispatch with LeaveDispatch on every way out, exceptions included. Handlers can
// run message loops of their own, so calls nest, and OnClose relies on this bookkeeping.
LRESULT Tquorplayer::Dispatch(UINT message, WPARAM wparam, LPARAM lparam, bool host) {
  struct Depth {
    ModalState& modal;
    explicit Depth(ModalState& m) : modal(m) { modal.EnterDispatch(); }
    ~Depth() { modal.LeaveDispatch(); }
  } depth(modal);
  if (!host) {
    OnClose();  // the application window's WM_CLOSE
    return 0;
  }
  return OnMessage(message, wparam, lparam);
}

// The fixed numbers come first, then the private table, then the numbers obtained at run time, and
// last the desktop part. A case that breaks instead of returning falls through these checks to
// DefWindowProcW.
LRESULT Tquorplayer::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lparam));
      return 0;
    case WM_TIMER:
      if (wparam == kTimer1Id) Timer1Timer();
      if (wparam == kTimer2Id) Timer2Timer();
      if (wparam == kEndRecheckTimerId) EndRecheckTimer();
      if (wparam == kVisTimerId) VisFrame();
      return 0;
    // An accelerator has 1 in the high word and a control's notification has its handle in lParam,
    // so neither passes as a menu choice.
    case WM_COMMAND:
      // Menu choices (and other senders of a command id) run the one command.
      if (HIWORD(wparam) == 0 && lparam == 0) RunCommand(LOWORD(wparam));
      return 0;
    case WM_MEASUREITEM:
      if (menus.style.Measure(reinterpret_cast<MEASUREITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (menus.style.Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_APP_DIS_MENU:
      PopupDisMenu();
      return 0;
    case WM_APP_DIR_CHANGE:
      OnDirChange(wparam);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    // wParam is false when the session end was called off. ProgramEnd guards itself with ended_,
    // so a later call does no harm.
    case WM_ENDSESSION:
      // The session ends without a return to the message loop: write the settings now.
      if (wparam) ProgramEnd();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    // Without validation Windows would keep sending WM_PAINT, as the update region would never
    // empty.
    case WM_PAINT:
      ValidateRect(hwnd_, nullptr);
      return 0;
  }
  if (IsHostMessage(message)) return OnHostMessage(message, wparam, lparam);
  // The test against 0 keeps a WM_NULL from matching if the function yields 0 for its number.
  if (message != 0 && message == TrackEndedMessage()) {
    OnTrackEnded();
    return 0;
  }
  if (message != 0 && message == EqualiserChangedMessage()) {
    HandEqualiserOver(CurrentSkin(), CreatedDecoder());
    return 0;
  }
  if (LRESULT result; desktop::OnDesktopMessage(*this, message, wparam, lparam, result))
    return result;
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void Tquorplayer::OnWindowPosChanging(WINDOWPOS* pos) {
  // Whoever asks, the host window stays hidden and far off screen.
  pos->flags &= ~(SWP_SHOWWINDOW | SWP_NOMOVE);
  // These coordinates count only because SWP_NOMOVE was cleared above. The screen size is read
  // anew each time, so the window stays outside after a change of resolution.
  pos->x = -4 * GetSystemMetrics(SM_CXSCREEN);
  pos->y = -4 * GetSystemMetrics(SM_CYSCREEN);
}

// A close during FormShow is only noted, and FormShow calls this again at its end. One that
// arrives at an unsafe depth is handed to modal. Otherwise the plug-ins are freed first and the
// message loop told to quit after.
void Tquorplayer::OnClose() {
  // Closing frees the plug-ins: inside a dialog's loop or a message sent by a plug-in, their
  // callers would return into freed code.
  if (in_form_show_) {
    close_pending_ = true;
    return;
  }
  if (modal.close_unsafe()) {
    modal.DeferClose();
    return;
  }
  if (form_closed_) return;
  FormClose();
  PostQuitMessage(0);
}

void Tquorplayer::OnDirChange(WPARAM id) {
  FolderWatcher* w = id == kDirChange    ? &DirChange
                     : id == kDirChange2 ? &DirChange2
                     : id == kDirChange3 ? &DirChange3
                     : id == kDirChange4 ? &DirChange4
                                         : nullptr;
  // TakeChange comes before the other tests because it clears the waiting mark; skipping it would
  // block the watcher's later reports. The active test drops a report that was still queued when
  // its watch ended.
  if (!w || !w->TakeChange() || form_closed_ || !w->active()) return;
  switch (id) {
    case kDirChange:
      LoadInputPlugins(input_lib.dir);
      break;
    case kDirChange2:
      BuildSkinsMenu();
      break;
    case kDirChange3:
      LoadSkinPlugins(skins_lib.dir);
      break;
    case kDirChange4:
      LoadToolPlugins(tool_lib.dir);
      break;
  }
}

// The index is -1 when no skin is chosen, and a rescan can change the list, so both ends are
// checked. The check uses paths, so handles must be at least as long.
HMODULE Tquorplayer::CurrentSkin() const {
  const int32_t i = skins_lib.cur_index;
  if (i < 0 || i >= static_cast<int32_t>(skins_lib.paths.size())) return nullptr;
  return plugins::AsModule(skins_lib.handles[i]);
}

HMODULE Tquorplayer::CurrentDecoder() const {
  const int32_t i = input_lib.cur_index;
  if (i < 0 || i >= static_cast<int32_t>(input_lib.paths.size())) return nullptr;
  return plugins::AsModule(input_lib.handles[i]);
}

// Brings the timer in line with the current need and may be called at any time: nothing happens
// when both already agree. FormClose sets form_closed_ before calling, which turns the timer off
// for good.
void Tquorplayer::UpdateTimer1() {
  const bool want = !form_closed_ && hwnd_ && Timer1Needed(*this);
  if (want && !timer1_running_) {
    // A failed SetTimer leaves the flag false, so the next call tries again.
    timer1_running_ = SetTimer(hwnd_, kTimer1Id, kIdleFeedIntervalMs, nullptr) != 0;
  } else if (!want && timer1_running_) {
    KillTimer(hwnd_, kTimer1Id);
    timer1_running_ = false;
  }
}

// The idle pass stands back while Timer2 is on. The player state is read first because NotifyTools
// gets player_state below; without a decoder, full screen and visible are both false.
void Tquorplayer::Timer1Timer() {
  if (form_closed_ || timer2_on) return;
  ReadPlayerState();
  HMODULE dec = CurrentDecoder();
  const bool full_screen = dec && decoder::get_windows_zt(dec) != 0;
  const int32_t volume = skin::get_vol(CurrentSkin());
  const bool visible = dec && decoder::get_formvisible(dec) != 0;
  NotifyTools("", "", full_screen, player_state, volume, visible);
}

int32_t Tquorplayer::ReadPlayerState() {
  skin::read_player_zt(CurrentSkin(), player_state);
  return player_state;
}

// Track, position and length come from the shared members, the rest from the caller, so play_pos
// and play_len must be up to date before the call.
void Tquorplayer::NotifyTools(const std::string& time_text, const std::string& len_text,
                              bool full_screen, int32_t state, int32_t volume, bool visible) {
  tool::PlayerData d;
  d.host = hwnd_;
  d.cur_path = cur_path;
  d.cur_dis_name = cur_dis_name;
  d.play_pos = play_pos;
  d.play_len = play_len;
  d.time_text = time_text;
  d.len_text = len_text;
  d.full_screen = full_screen;
  d.player_state = state;
  d.volume = volume;
  d.visible = visible;
  tool::NotifyAll(tool_lib, d);
}

}  // namespace shell
