#include "shell/core/config.h"

#include <algorithm>
#include <optional>

#include "shell/core/ansi_text.h"
#include "shell/core/profile_int.h"
#include "shell/desktop/hotkey_text.h"

namespace config {
namespace {

// Integer and flag reads of one pass share a running default, used only for a value that is
// present but unreadable: it reads as the value the read before it returned (0 for the first of
// the pass). A missing key reads as nothing, so its member keeps its own default; a file holding
// one key must not decide every other setting.
class RunningReader {
 public:
  explicit RunningReader(const IniSource& ini) : ini_(ini) {}

  std::optional<int32_t> Int(const std::string& section, const std::string& key) {
    const auto raw = ini_.Get(section, key);
    if (!raw) return std::nullopt;
    if (auto v = ParseProfileInt(*raw)) running_ = *v;
    return running_;
  }

  // A flag changes only for a value of exactly 0 or 1.
  void Flag(const std::string& section, const std::string& key, bool& member) {
    if (const auto v = Int(section, key)) ApplyFlag(*v, member);
  }

  void Restart(int32_t v) { running_ = v; }

  static void ApplyFlag(int32_t v, bool& member) {
    if (v == 0) member = false;
    if (v == 1) member = true;
  }

 private:
  const IniSource& ini_;
  int32_t running_ = 0;
};

// String keys default to the member's current value.
void ReadString(const IniSource& ini, const std::string& section, const std::string& key,
                std::string& member) {
  if (auto v = ini.Get(section, key)) member = *v;
}

std::string Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

std::string BaseDirOf(std::string_view exe_path) {
  return text::WithBackslash(text::FolderOf(exe_path));
}

std::string IniPathFor(std::string_view exe_path) {
  std::string name = text::FileNameOf(exe_path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return BaseDirOf(exe_path) + name + ".ini";
}

void ApplyStartDefaults(shell::HostState& s, std::string_view exe_path, ScreenSize screen) {
  s.dis_is_top = false;
  s.is_top = false;
  s.fast_nx = 8;
  s.exe_path = std::string(exe_path);
  s.base_dir = BaseDirOf(exe_path);
  s.tool_lib.dir = s.base_dir + "Plugins\\";
  s.skins_dir = s.base_dir + "skins\\";
  s.cur_skins_name.clear();
  s.ini_path = IniPathFor(exe_path);
  s.dis_left = (screen.width / 2) / 2;
  s.dis_top = (screen.height / 2) / 2;
  s.z_dir = true;
  s.qd_control_icon_check = false;
  s.qd_icon_check = true;
  s.prev_check = s.play_check = s.pause_check = s.stop_check = s.next_check = true;
  s.hint_back_color = shell::kDefaultHintBackColor;
  s.hint_font_color = shell::kDefaultHintFontColor;
  s.click_count = 0;
  s.ext_names.clear();
  s.auto_exc = true;
}

void ReadConfigPass1(const IniSource& ini, ScreenSize screen, shell::HostState& s) {
  RunningReader ints(ini);
  const auto left = ints.Int("PLAYER_DISFORM", "dis_left");
  if (left && *left >= -10 && *left <= (screen.width / 5) * 4) s.dis_left = *left;
  const auto top = ints.Int("PLAYER_DISFORM", "dis_top");
  if (top && *top >= 0 && *top <= screen.height - 20) s.dis_top = *top;
  if (!ini.Exists()) return;

  ReadString(ini, "PLAYER", "skins_plugins_dir", s.skins_lib.dir);
  ReadString(ini, "PLAYER", "input_plugins_dir", s.input_lib.dir);
  ReadString(ini, "PLAYER", "cur_skins_plugins_name", s.skins_lib.cur_skins_plugins_name);
  ReadString(ini, "PLAYER", "tool_plugins_dir", s.tool_lib.dir);
  ReadString(ini, "DISFORM", "user_select_dir", s.user_select_dir);
  ints.Flag("DISFORM", "z_dir", s.z_dir);
  // An empty skins_dir would turn into "\", the root of the current drive: keep the default.
  if (auto dir = ini.Get("SKINS_DATA", "skins_dir"); dir && !dir->empty())
    s.skins_dir = text::WithBackslash(*dir);
  ReadString(ini, "SKINS_DATA", "cur_skins_name", s.cur_skins_name);
  ints.Flag("PLAYER_DISFORM", "dis_is_top", s.dis_is_top);
  ints.Flag("SKINS MAINFORM", "is_top", s.is_top);
  ints.Flag("PLAYER", "qd_icon_check", s.qd_icon_check);
  ints.Flag("PLAYER", "qd_control_icon_check", s.qd_control_icon_check);
  ints.Flag("PLAYER", "prev_check", s.prev_check);
  ints.Flag("PLAYER", "play_check", s.play_check);
  ints.Flag("PLAYER", "pause_check", s.pause_check);
  ints.Flag("PLAYER", "stop_check", s.stop_check);
  ints.Flag("PLAYER", "next_check", s.next_check);
  // The step is the one key that does not take the running value: an unreadable fast_nx
  // means the 8-second default, not whatever flag happened to be read before it.
  const auto raw_step = ini.Get("PLAYER", "fast_nx");
  if (raw_step && !ParseProfileInt(*raw_step)) ints.Restart(8);
  if (const auto step = ints.Int("PLAYER", "fast_nx")) {
    if (*step >= 1 && *step <= 60) {
      s.fast_nx = *step;
    } else {
      s.fast_nx = 8;
      ints.Restart(8);
    }
  }
  if (const auto v = ints.Int("HINT_FORM", "HINT_FORM_COLOR")) s.hint_back_color = *v;
  if (const auto v = ints.Int("HINT_FORM", "HINT_FONT_COLOR")) s.hint_font_color = *v;
}

void ReadConfigPass2(const IniSource& ini, shell::HostState& s, shell::SettingsStore& store,
                     const Pass2Hooks& hooks) {
  RunningReader ints(ini);
  ints.Flag("EXT_TYPE_DATA", "auto_exc", s.auto_exc);
  const int32_t count = ints.Int("EXT_TYPE_DATA", "count").value_or(0);
  const int32_t entries = std::clamp<int32_t>(count, 0, shell::kMaxExtEntries);
  std::string name;  // a missing entry repeats the one before it
  RunningReader checks(ini);
  for (int32_t n = 1; n <= entries && s.ext_names.size() < shell::kMaxExtEntries; ++n) {
    const std::string index = std::to_string(n);
    ReadString(ini, "EXT_TYPE_DATA", "ext_name_" + index, name);
    const size_t slot = s.ext_names.size();
    s.ext_names.push_back(name);
    checks.Flag("EXT_TYPE_DATA", "ext_check_" + index, s.ext_checks[slot]);
    if (s.auto_exc && s.ext_checks[slot] && hooks.associate)
      hooks.associate(name.empty() ? std::string() : name.substr(1));
  }
  // A missing binding (a first run's file has no such section) is the default binding, never
  // an empty box: the file written at exit keeps what the user stored or the default.
  for (int i = 0; i < shell::SettingsStore::kHotkeyCount; ++i) {
    const auto v = ini.Get("xh_hotkey", "edit" + std::to_string(i + 1));
    store.hotkey_texts[i] = v ? *v : std::string(desktop::kDefaultHotkeyTexts[i]);
  }
  if (hooks.apply_hotkeys) hooks.apply_hotkeys();
  ints.Flag("PLAYER", "auto_play", store.auto_play);
  ints.Flag("PLAYER", "player_min_run", store.player_min);
}

std::vector<IniWrite> SaveConfigWrites(const shell::HostState& s) {
  std::vector<IniWrite> w = {
      {"PLAYER", "skins_plugins_dir", s.skins_lib.dir},
      {"PLAYER", "input_plugins_dir", s.input_lib.dir},
      {"PLAYER", "tool_plugins_dir", s.tool_lib.dir},
      {"PLAYER", "cur_skins_plugins_name", s.skins_lib.cur_skins_plugins_name},
      {"PLAYER_DISFORM", "dis_left", std::to_string(s.dis_left)},
      {"PLAYER_DISFORM", "dis_top", std::to_string(s.dis_top)},
      {"DISFORM", "user_select_dir", s.user_select_dir},
      {"DISFORM", "z_dir", Flag(s.z_dir)},
      {"SKINS_DATA", "skins_dir", s.skins_dir},
      {"SKINS_DATA", "cur_skins_name", s.cur_skins_name},
      {"PLAYER_DISFORM", "dis_is_top", Flag(s.dis_is_top)},
      {"SKINS MAINFORM", "is_top", Flag(s.is_top)},
  };
  const size_t entries = std::min<size_t>(s.ext_names.size(), shell::kMaxExtEntries);
  w.push_back({"EXT_TYPE_DATA", "count", std::to_string(entries)});
  w.push_back({"EXT_TYPE_DATA", "auto_exc", Flag(s.auto_exc)});
  for (size_t i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i + 1);
    w.push_back({"EXT_TYPE_DATA", "ext_name_" + n, s.ext_names[i]});
    w.push_back({"EXT_TYPE_DATA", "ext_check_" + n, Flag(s.ext_checks[i])});
  }
  w.insert(w.end(), {
                        {"PLAYER", "qd_icon_check", Flag(s.qd_icon_check)},
                        {"PLAYER", "qd_control_icon_check", Flag(s.qd_control_icon_check)},
                        {"PLAYER", "prev_check", Flag(s.prev_check)},
                        {"PLAYER", "play_check", Flag(s.play_check)},
                        {"PLAYER", "pause_check", Flag(s.pause_check)},
                        {"PLAYER", "stop_check", Flag(s.stop_check)},
                        {"PLAYER", "next_check", Flag(s.next_check)},
                        {"PLAYER", "fast_nx", std::to_string(s.fast_nx)},
                        {"HINT_FORM", "HINT_FORM_COLOR", std::to_string(s.hint_back_color)},
                        {"HINT_FORM", "HINT_FONT_COLOR", std::to_string(s.hint_font_color)},
                    });
  return w;
}

std::vector<IniWrite> SettingsStoreWrites(const shell::SettingsStore& store) {
  std::vector<IniWrite> w;
  for (int i = 0; i < shell::SettingsStore::kHotkeyCount; ++i)
    w.push_back({"xh_hotkey", "edit" + std::to_string(i + 1), store.hotkey_texts[i]});
  w.push_back({"PLAYER", "auto_play", Flag(store.auto_play)});
  w.push_back({"PLAYER", "player_min_run", Flag(store.player_min)});
  return w;
}

}  // namespace config
