// What the host window keeps for the desktop parts: the hotkey registrations and applied
// texts, the tray records, the notification area's widths for the song hint, and the hint
// window itself. A member of Tquorplayer; GUI thread only.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/desktop/hint_placement.h"
#include "shell/desktop/hotkey_text.h"

namespace desktop {

class HintForm;

// Icons 1..6: main, play, pause, stop, next, previous.
inline constexpr int kTrayIconCount = 6;

struct TrayRecord {
  NOTIFYICONDATAA data{};  // used in its first layout: cbSize = NOTIFYICONDATAA_V1_SIZE
  HICON icon = nullptr;
  bool added = false;  // in the notification area now
};

struct DesktopState {
  DesktopState();
  ~DesktopState();
  DesktopState(const DesktopState&) = delete;
  DesktopState& operator=(const DesktopState&) = delete;

  // ---- hotkeys ----
  std::array<std::string, kHotkeyCount> applied_texts;
  std::array<uint16_t, kHotkeyCount> hotkey_ids{};  // 0 until registered once
  std::array<bool, kHotkeyCount> box_red{};  // the box shows the failure text in red
  // The binding a box held when its registration failed: stored in its place at exit.
  std::array<std::string, kHotkeyCount> failed_bindings;
  bool media_keys_registered = false;

  // ---- associations ----
  // The skin's list-file extension (".scj"), once start-up has asked the skin for it.
  std::string list_extension;

  // ---- tray ----
  std::array<TrayRecord, kTrayIconCount> tray;
  bool control_icons_checked = false;  // check mark of "任务栏（控制）图标"

  // ---- song hint ----
  HWND notify_area = nullptr;
  TrayWidths widths;
  int edge = kEdgeLeft;
  int pointer_x = 0;
  std::unique_ptr<HintForm> hint;  // from the first song's hint on
  // Colours given while no hint window existed yet (background, text), for its creation.
  std::optional<std::pair<int32_t, int32_t>> hint_colours;
};

// The notification area: the "TrayNotifyWnd" child of a "Shell_TrayWnd". A system may hold
// more than one taskbar window (Wine keeps a hidden one without the child): the first that has
// the child counts. Null when there is none.
HWND FindNotifyArea();

// The song hint window, as ShowSongHint fills, places and shows it. `main_icon_shown` and the
// skin's display-name export are the caller's conditions.
void ShowSongHintIn(DesktopState& state, const std::string& path, const std::string& dis_name);

}  // namespace desktop
