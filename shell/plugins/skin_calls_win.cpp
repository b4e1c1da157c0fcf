#include "shell/plugins/skin_calls_win.h"

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "shell/plugins/plugin_platform_win.h"

namespace skin {

bool skins_create(HMODULE lib, HWND app) {
  return plugin::Call<skins_create_fn>(lib, "skins_create", static_cast<plugin_hwnd>(app));
}
bool skins_free(HMODULE lib) { return plugin::Call<skins_free_fn>(lib, "skins_free"); }
bool change_cur_skins(HMODULE lib, const std::string& path) {
  return plugin::Call<change_cur_skins_fn>(lib, "change_cur_skins", path.c_str());
}
bool set_top(HMODULE lib, bool on_top) {
  return plugin::Call<set_top_fn>(lib, "set_top", static_cast<abi_bool_arg>(on_top ? 1 : 0));
}
std::optional<std::string> get_list_filter(HMODULE lib) {
  return plugins::CallTextExport(lib, "get_list_filter");
}
bool min_run(HMODULE lib) { return plugin::Call<void_fn>(lib, "min_run"); }
bool play(HMODULE lib) { return plugin::Call<void_fn>(lib, "play"); }

bool read_player_zt(HMODULE lib, int32_t& state) {
  int32_t s = state;
  if (!plugin::Call<read_player_zt_fn>(lib, "read_player_zt", &s)) return false;
  state = s;
  return true;
}

int32_t get_vol(HMODULE lib) { return plugin::CallOr<get_vol_fn, int32_t>(lib, "get_vol", 50); }

}  // namespace skin
