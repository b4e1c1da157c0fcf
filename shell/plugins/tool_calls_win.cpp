/*
 * Makes the guarded calls into tool plug-ins, either for one library or, through NotifyAll, as a
 * round that gives all bound tools the same player data.
 */
#include "shell/plugins/tool_calls_win.h"

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "shell/plugins/plugin_platform_win.h"

namespace tool {

std::optional<std::string> get_sm(HMODULE lib) { return plugins::CallTextExport(lib, "get_sm"); }
bool aboutform(HMODULE lib) { return plugin::Call<aboutform_fn>(lib, "aboutform"); }
bool preferences(HMODULE lib) { return plugin::Call<preferences_fn>(lib, "preferences"); }
bool Execute_Tool(HMODULE lib) { return plugin::Call<execute_tool_fn>(lib, "Execute_Tool"); }
bool close_tool(HMODULE lib) { return plugin::Call<close_tool_fn>(lib, "close_tool"); }

bool get_player_data(HMODULE lib, const PlayerData& d) {
  // The text pointers belong to d, so they hold only as long as its strings stay unchanged.
  return plugin::Call<get_player_data_fn>(
      lib, "get_player_data", static_cast<plugin_hwnd>(d.host), d.cur_path.c_str(),
      d.cur_dis_name.c_str(), d.play_pos, d.play_len, d.time_text.c_str(), d.len_text.c_str(),
      static_cast<abi_bool_arg>(d.full_screen ? 1 : 0), d.player_state, d.volume,
      static_cast<abi_bool_arg>(d.visible ? 1 : 0));
}

void NotifyAll(const plugins::Ttool_dlls_lib& tools, const PlayerData& d) {
  // paths gives the number of bound tools, as handles is a fixed array with null in its unused
  // slots: three paths mean slots 0 to 2. The result is ignored, so one failing tool does not keep
  // the rest from being told.
  for (size_t i = 0; i < tools.paths.size(); ++i)
    get_player_data(plugins::AsModule(tools.handles[i]), d);
}

}  // namespace tool
