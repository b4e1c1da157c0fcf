// The configuration members of the host state as name -> text, so that a test can state only
// the members a case changes and still see every other member keep its value.
#pragma once
#include <map>
#include <string>

#include "shell/core/host_state.h"

namespace testing_ini {

inline std::map<std::string, std::string> Snapshot(const shell::HostState& s) {
  auto b = [](bool v) { return std::string(v ? "1" : "0"); };
  std::map<std::string, std::string> m = {
      {"skins_lib.dir", s.skins_lib.dir},
      {"input_lib.dir", s.input_lib.dir},
      {"tool_lib.dir", s.tool_lib.dir},
      {"cur_skins_plugins_name", s.skins_lib.cur_skins_plugins_name},
      {"dis_left", std::to_string(s.dis_left)},
      {"dis_top", std::to_string(s.dis_top)},
      {"dis_is_top", b(s.dis_is_top)},
      {"is_top", b(s.is_top)},
      {"user_select_dir", s.user_select_dir},
      {"z_dir", b(s.z_dir)},
      {"skins_dir", s.skins_dir},
      {"cur_skins_name", s.cur_skins_name},
      {"qd_icon_check", b(s.qd_icon_check)},
      {"qd_control_icon_check", b(s.qd_control_icon_check)},
      {"prev_check", b(s.prev_check)},
      {"play_check", b(s.play_check)},
      {"pause_check", b(s.pause_check)},
      {"stop_check", b(s.stop_check)},
      {"next_check", b(s.next_check)},
      {"fast_nx", std::to_string(s.fast_nx)},
      {"hint_back_color", std::to_string(s.hint_back_color)},
      {"hint_font_color", std::to_string(s.hint_font_color)},
      {"auto_exc", b(s.auto_exc)},
      {"ext_count", std::to_string(s.ext_names.size())},
  };
  for (size_t i = 0; i < s.ext_names.size(); ++i) {
    m["ext_name_" + std::to_string(i + 1)] = s.ext_names[i];
    m["ext_check_" + std::to_string(i + 1)] = b(s.ext_checks[i]);
  }
  return m;
}

}  // namespace testing_ini
