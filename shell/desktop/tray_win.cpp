// The main tray icon and the five control icons, their mouse events and their two menus.
#include "common/text_codec_win.h"
#include "shell/core/host_window_win.h"
#include "shell/desktop/desktop_command_win.h"
#include "shell/desktop/song_tip.h"

namespace desktop {
namespace {

struct IconInfo {
  const wchar_t* resource;
  const char* tip;  // UTF-8
};
// Index = identifier - 1.
constexpr IconInfo kIcons[kTrayIconCount] = {
    {L"MAINICON", "SONARELLE 任务栏图标"}, {L"PLAY_ICON", "播放"}, {L"PAUSE_ICON", "暂停"},
    {L"STOP_ICON", "停止"},               {L"NEXT_ICON", "下一首"}, {L"PREV_ICON", "上一首"},
};
constexpr int kPlayId = 2, kPauseId = 3, kStopId = 4, kNextId = 5, kPrevId = 6;

int WidthOf(HWND w) {
  RECT r{};
  if (!w || !GetWindowRect(w, &r)) return 0;
  return r.right - r.left;
}

HICON LoadTrayIcon(int id) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), kIcons[id - 1].resource,
                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                       GetSystemMetrics(SM_CYSMICON), 0));
}

void ReportIconFailure(HWND owner) {
  MessageBoxW(owner, codec::Utf8ToWide("装入图标失败!").c_str(), L"Sonarelle",
              MB_OK | MB_ICONERROR);
}

// The first layout of the record: 88 bytes in a 32-bit program, 104 with 64-bit handles.
static_assert(NOTIFYICONDATAA_V1_SIZE == (sizeof(void*) == 8 ? 104 : 88));

void AddIcon(shell::Tquorplayer& host, int id, HICON icon) {
  TrayRecord& r = host.desktop.tray[id - 1];
  r.data = NOTIFYICONDATAA{};
  r.data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  r.data.hWnd = host.hwnd();
  r.data.uID = static_cast<UINT>(id);
  r.data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  r.data.uCallbackMessage = kTrayMessage;
  r.data.hIcon = icon;
  const std::string tip = codec::Utf8ToAnsi(kIcons[id - 1].tip);
  lstrcpynA(r.data.szTip, tip.c_str(), 64);
  r.icon = icon;
  Shell_NotifyIconA(NIM_ADD, &r.data);  // failures are ignored: the record counts as added
  r.added = true;
}

// Takes the icon out of the notification area and releases it, once.
void RemoveIcon(shell::Tquorplayer& host, int id) {
  TrayRecord& r = host.desktop.tray[id - 1];
  if (!r.added) return;
  Shell_NotifyIconA(NIM_DELETE, &r.data);
  if (r.icon) DestroyIcon(r.icon);
  r.icon = nullptr;
  r.added = false;
}

bool ShowFlag(const shell::Tquorplayer& host, int id) {
  switch (id) {
    case kPlayId: return host.play_check;
    case kPauseId: return host.pause_check;
    case kStopId: return host.stop_check;
    case kNextId: return host.next_check;
    case kPrevId: return host.prev_check;
  }
  return false;
}

void AddControlIcons(shell::Tquorplayer& host) {
  host.desktop.control_icons_checked = true;
  host.qd_control_icon_check = true;
  // The notification area puts each new icon to the left of those already there: added as
  // next, prev, play, pause, stop they read stop, pause, play, previous, next. Added in the
  // reverse of the reading order, they read previous, play, pause, stop, next.
  for (int id : {kNextId, kStopId, kPauseId, kPlayId, kPrevId}) {
    if (!ShowFlag(host, id)) continue;
    HICON icon = LoadTrayIcon(id);
    if (!icon) ReportIconFailure(host.hwnd());
    AddIcon(host, id, icon);
  }
}

void RemoveControlIcons(shell::Tquorplayer& host) {
  host.qd_control_icon_check = false;
  for (int id : {kPlayId, kPauseId, kStopId, kNextId, kPrevId}) RemoveIcon(host, id);
  host.desktop.control_icons_checked = false;
}

}  // namespace

HWND FindNotifyArea() {
  HWND bar = nullptr;
  while ((bar = FindWindowExW(nullptr, bar, L"Shell_TrayWnd", nullptr)) != nullptr)
    if (HWND area = FindWindowExW(bar, nullptr, L"TrayNotifyWnd", nullptr)) return area;
  return nullptr;
}

void ControlIconsToggle(shell::Tquorplayer& host) {
  if (host.desktop.control_icons_checked) {
    RemoveControlIcons(host);
  } else {
    AddControlIcons(host);
  }
}

// rwl_menu and rwl_menu2 are the shell's own menus: their items go through the one dispatch
// when chosen.
void ShowTrayMenu(shell::Tquorplayer& host, bool control_menu) {
  host.StyleMenus();
  host.PopupAtCursor(control_menu ? host.menus.rwl_menu2 : host.menus.rwl_menu);
}

void TrayIconNotify(shell::Tquorplayer& host, WPARAM id, LPARAM mouse_message) {
  const bool menus_allowed = IsWindowEnabled(host.hwnd()) && !host.modal.active();
  const TrayEvent e = TrayIconEvent(static_cast<int>(id), static_cast<uint32_t>(mouse_message),
                                    menus_allowed);
  switch (e.action) {
    case TrayAction::kMainMenu:
      ShowTrayMenu(host, false);
      break;
    case TrayAction::kControlMenu:
      ShowTrayMenu(host, true);
      break;
    case TrayAction::kCommand:
      RunDesktopCommand(host, e.command);
      break;
    case TrayAction::kNothing:
      break;
  }
}

}  // namespace desktop

namespace shell {

void Tquorplayer::ShowSongInTray(const std::string& song) {
  desktop::TrayRecord& r = desktop.tray[desktop::kMainIconId - 1];
  if (!r.added) return;
  const std::string idle = codec::Utf8ToAnsi(desktop::kIcons[desktop::kMainIconId - 1].tip);
  const std::string tip = desktop::CutTip(
      desktop::SongTip(song, idle), 63,  // the first layout's tip holds 64 bytes
      [](unsigned char c) { return IsDBCSLeadByte(c) != FALSE; });
  if (tip == r.data.szTip) return;
  lstrcpynA(r.data.szTip, tip.c_str(), 64);
  r.data.uFlags = NIF_TIP;
  Shell_NotifyIconA(NIM_MODIFY, &r.data);
  r.data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
}

// N73Click: the main icon on or off, by its check mark.
void Tquorplayer::TrayIconItemClick() {
  if (tray_icon_checked) {
    desktop::RemoveIcon(*this, desktop::kMainIconId);
    qd_icon_check = false;
    tray_icon_checked = false;
    return;
  }
  desktop.notify_area = desktop::FindNotifyArea();
  if (hwnd_) desktop.widths.before = desktop::WidthOf(desktop.notify_area);
  qd_icon_check = true;
  tray_icon_checked = true;
  HICON icon = desktop::LoadTrayIcon(desktop::kMainIconId);
  if (!icon) {
    desktop::ReportIconFailure(hwnd_);
    return;
  }
  desktop::AddIcon(*this, desktop::kMainIconId, icon);
  desktop.notify_area = desktop::FindNotifyArea();
  if (desktop.notify_area) desktop.widths.after = desktop::WidthOf(desktop.notify_area);
}

// The control icons on, at start-up (N74Click while unchecked).
void Tquorplayer::ControlIconsItemClick() { desktop::ControlIconsToggle(*this); }

// N83Click: the control icons off, whatever the check mark says.
void Tquorplayer::CloseControlIconsItemClick() { desktop::RemoveControlIcons(*this); }

}  // namespace shell
