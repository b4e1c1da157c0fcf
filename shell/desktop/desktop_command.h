// The commands that hotkeys, tray icons, tray menus and media keys run, and which entry point
// runs which. Every one of them goes through RunDesktopCommand (desktop_command_win.h).
#pragma once
#include <cstdint>

namespace desktop {

enum class DesktopCommand {
  kNone,
  kPlay,          // "播放"
  kPause,         // "暂停"
  kStop,          // "停止"
  kPrevious,      // "上一首 -"
  kNext,          // "下一首 +"
  kFullScreen,    // "全屏显示"
  kVolumeUp,      // "增大音量 +"
  kVolumeDown,    // "减少音量 -"
  kOpenFiles,     // "打开文件"
  kAddFiles,      // "添加文件"
  kFastForward,   // decoder fast_n, direction 1
  kFastBack,      // decoder fast_n, direction 0
  kPlayPause,     // media key: "暂停" while playing, "播放" otherwise
  kAbout,         // "关于本软件...."
  kTrayIconOff,   // "关闭任务栏图标"
  kControlIconsOff,  // "关闭 - 任务栏（控制）图标"
  kHintSettings,  // "提示窗口-配置.."
  kTraySettings,  // "任务栏图标-设置.." and "设置.."
  kExit,          // "退出"
};

// The command of hotkey binding 1..12; kNone outside.
DesktopCommand HotkeyCommand(int binding);

// Tray icon identifiers and their mouse messages.
inline constexpr int kMainIconId = 1;
inline constexpr uint32_t kTrayMessage = 0x0468;
inline constexpr uint32_t kMouseLeftUp = 0x0202;
inline constexpr uint32_t kMouseRightUp = 0x0205;

// What a mouse event on a tray icon does.
enum class TrayAction { kNothing, kMainMenu, kControlMenu, kCommand };
struct TrayEvent {
  TrayAction action = TrayAction::kNothing;
  DesktopCommand command = DesktopCommand::kNone;
};
// `enabled`: the host window is enabled (no modal dialog is open); menus need it, commands not.
TrayEvent TrayIconEvent(int icon_id, uint32_t mouse_message, bool enabled);

// Media keys (virtual-key codes and WM_APPCOMMAND commands) and their commands.
DesktopCommand MediaKeyCommand(int virtual_key);
DesktopCommand AppCommandCommand(int app_command);
// The media key play/pause: pause while playing (state 1), play otherwise.
DesktopCommand ResolvePlayPause(int32_t player_state);

}  // namespace desktop
