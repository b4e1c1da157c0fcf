// The shell's calls into tool plug-ins, looked up at every call and guarded. GUI thread only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "shell/plugins/plugin_tables.h"

namespace tool {

std::optional<std::string> get_sm(HMODULE lib);
bool aboutform(HMODULE lib);
bool preferences(HMODULE lib);
bool Execute_Tool(HMODULE lib);
bool close_tool(HMODULE lib);

// What get_player_data hands a tool, in the export's argument order.
struct PlayerData {
  HWND host = nullptr;
  std::string cur_path;
  std::string cur_dis_name;
  int32_t play_pos = 0;
  int32_t play_len = 0;
  std::string time_text;
  std::string len_text;
  bool full_screen = false;
  int32_t player_state = 0;
  int32_t volume = 50;
  bool visible = false;
};

bool get_player_data(HMODULE lib, const PlayerData& d);

// get_player_data for every bound tool, in slot order.
void NotifyAll(const plugins::Ttool_dlls_lib& tools, const PlayerData& d);

}  // namespace tool
