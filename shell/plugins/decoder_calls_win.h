// The shell's calls into a decoder plug-in. Each looks its export up at the call; a missing
// export does nothing and gives the default named here; anything the plug-in raises ends the
// call quietly. Functions returning bool say whether the export was found and returned
// normally. GUI thread only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace decoder {

std::optional<std::string> get_filter(HMODULE lib);
std::optional<std::string> get_sm(HMODULE lib);
bool aboutform(HMODULE lib);
bool preferences(HMODULE lib);
bool player_create(HMODULE lib, HWND app, const std::string& decoder_dir);
bool play_file(HMODULE lib, const std::string& path);
bool open_URL(HMODULE lib, const std::string& address);
bool set_play(HMODULE lib);
bool set_pause(HMODULE lib);
bool set_stop(HMODULE lib);

struct TimeReport {
  std::string time_text;  // what the time display shows
  std::string len_text;
  int32_t pos = 0;
  int32_t len = 0;
};
// `report` keeps its values when the export is missing or raises.
bool get_time(HMODULE lib, TimeReport& report);

bool set_position(HMODULE lib, const std::string& a, const std::string& b, int32_t pos,
                  int32_t len);
bool set_vol(HMODULE lib, int32_t volume);
bool set_bal_left(HMODULE lib);
bool set_bal_right(HMODULE lib);
bool set_bal_mid(HMODULE lib);
bool fast_n(HMODULE lib, int32_t seconds, bool forward);
// `name` and `other` are in/out: preset by the caller, replaced when the plug-in writes them.
bool get_dis_name(HMODULE lib, const std::string& path, std::string& name, std::string& other);
bool set_top(HMODULE lib, bool on_top);
uint8_t get_windows_zt(HMODULE lib);   // 1 full screen; 0 when missing
uint8_t get_formvisible(HMODULE lib);  // 0 when missing
bool set_windows_size(HMODULE lib, int32_t mode);
int32_t is_cur_dis_windows(HMODULE lib);  // 0 when missing
bool set_disform_wz(HMODULE lib, int32_t* left, int32_t* top, int32_t mode);
bool fileinfo(HMODULE lib, const std::string& path);
bool player_free(HMODULE lib);

}  // namespace decoder
