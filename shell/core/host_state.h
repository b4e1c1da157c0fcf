// Everything the host window owns apart from its window handles: the plug-in tables, the
// configuration values and the playback values. The other shell parts read and write these
// members directly; only the GUI thread touches them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/plugins/plugin_tables.h"

namespace shell {

// Room of the file-type flags: entry N of the configuration file is index N - 1.
inline constexpr int kMaxExtEntries = 1001;

// Colours are red + 256 * green + 65536 * blue.
inline constexpr int32_t kDefaultHintBackColor = 0xFF8000;
inline constexpr int32_t kDefaultHintFontColor = 0xFFFFFF;

struct HostState {
  std::string base_dir;  // always ends in "\"
  std::string ini_path;
  std::string exe_path;

  plugins::Tskins_dlls_lib skins_lib;
  plugins::Tinput_dlls_lib input_lib;
  plugins::Ttool_dlls_lib tool_lib;

  std::string skins_dir;  // always ends in "\"
  std::string cur_skins_name;
  std::vector<std::string> skin_paths;

  std::string cur_path;
  std::string cur_dis_name;
  int32_t play_pos = 0;
  int32_t play_len = 0;
  int32_t player_state = 0;  // 1 playing, 2 paused, 3 stopped, as the skin plug-in reports
  uint8_t display_zt = 0;
  int32_t last_volume = 0;
  int32_t click_count = 0;

  int32_t dis_left = 0;
  int32_t dis_top = 0;
  bool dis_is_top = false;
  bool is_top = false;
  int32_t fast_nx = 8;
  std::string user_select_dir;
  bool z_dir = true;

  std::vector<std::string> ext_names;  // at most kMaxExtEntries
  std::array<bool, kMaxExtEntries> ext_checks{};
  bool auto_exc = true;

  bool qd_icon_check = true;
  bool qd_control_icon_check = false;
  bool prev_check = true;
  bool play_check = true;
  bool pause_check = true;
  bool stop_check = true;
  bool next_check = true;
  int32_t hint_back_color = kDefaultHintBackColor;
  int32_t hint_font_color = kDefaultHintFontColor;

  bool tray_icon_checked = false;  // check mark of "起动任务栏图标"

  // Timers of the playback controller: Timer1 is enabled from the start and switched off by a
  // stop; Timer2 polls the decoder while playing.
  bool timer1_enabled = true;
  bool timer2_on = false;
};

// The settings dialog's values that live in the configuration file: the twelve hotkey boxes
// and the two start-up boxes. Kept here until the dialog exists; `created` mirrors the
// dialog's existence, and only a created dialog writes its keys at program end.
struct SettingsStore {
  static constexpr int kHotkeyCount = 12;
  bool created = false;
  std::array<std::string, kHotkeyCount> hotkey_texts;
  bool auto_play = false;
  bool player_min = false;
};

}  // namespace shell
