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

// ---- playback, transport and the playlist ----
bool set_position(HMODULE lib, const std::string& time_text, const std::string& len_text,
                  int32_t pos, int32_t len);
// `name` and `other` are in/out: kept unless the plug-in writes them.
bool get_dis_name(HMODULE lib, const std::string& path, std::string& name, std::string& other);
bool set_vol(HMODULE lib, int32_t volume);
bool set_skins_bal(HMODULE lib, int32_t balance);
bool pause(HMODULE lib);
bool stop(HMODULE lib);
bool prev_file(HMODULE lib);
bool next_file(HMODULE lib);
// The three switches: nullopt when the query export is missing (or raises).
std::optional<bool> is_loop(HMODULE lib);
std::optional<bool> is_shuffle(HMODULE lib);
std::optional<bool> is_open_list(HMODULE lib);
bool open_and_close_loop(HMODULE lib, int32_t on);
bool open_and_close_shuffle(HMODULE lib, int32_t on);
bool open_and_close_list(HMODULE lib, int32_t on);
bool add_file(HMODULE lib, const std::string& path, const std::string& name, bool replace);
bool insert_file(HMODULE lib, const std::string& path, const std::string& name, bool clear,
                 int32_t row);
bool delete_sx_file(HMODULE lib);
bool delete_all_file(HMODULE lib);
std::optional<std::string> get_cur_select_filepath(HMODULE lib);
bool create_new_scj(HMODULE lib, const std::string& name);
bool open_scj(HMODULE lib);
bool close_scj(HMODULE lib);
bool open_list_file(HMODULE lib, const std::string& path);
// Optional: appends a list file's entries to the shown list.
bool add_list_file(HMODULE lib, const std::string& path);
bool save_list_file(HMODULE lib, const std::string& path);
bool open_list_dlg(HMODULE lib, int32_t mode);
bool is_true_skins(HMODULE lib, const std::string& path);  // false when missing or raising

}  // namespace skin
