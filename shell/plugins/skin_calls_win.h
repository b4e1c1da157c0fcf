// The skin plug-in exports the shell core calls during start-up, upkeep and shutdown. Looked up
// at every call and guarded; a null module (no current skin plug-in) skips every call.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace skin {

bool skins_create(HMODULE lib, HWND app);
bool skins_free(HMODULE lib);
bool change_cur_skins(HMODULE lib, const std::string& path);
bool set_top(HMODULE lib, bool on_top);
std::optional<std::string> get_list_filter(HMODULE lib);
bool min_run(HMODULE lib);
bool play(HMODULE lib);
// `state` keeps its value when the export is missing or raises.
bool read_player_zt(HMODULE lib, int32_t& state);
int32_t get_vol(HMODULE lib);  // 50 when missing

}  // namespace skin
