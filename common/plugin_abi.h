// Every export of the three plug-in kinds as a C function pointer type.
//
// All exports are extern "C", __stdcall, exported under their plain names (.def files).
// Texts in: const char*, zero-terminated, ANSI code page, owned by the caller for the call.
// Texts returned: owned by the plug-in, valid until its next call of that export.
// Text out-parameters: const char**; the caller presets them to "" and the plug-in may point
// them at text it owns. Boolean result: one byte (1 true). Boolean argument: a 32-bit slot of
// which only the low byte counts. Integers: int32_t. Window handles: pointer-sized.
#pragma once
#include <cstdint>

#if defined(_WIN32)
#define PLUGIN_CALL __stdcall
#else
#define PLUGIN_CALL
#endif

extern "C" {

using plugin_hwnd = void*;  // HWND without <windows.h>
using abi_bool = uint8_t;   // result
using abi_bool_arg = uint32_t;  // argument slot; low byte counts

// ---- every kind ----
using get_bsf_fn = const char*(PLUGIN_CALL*)();
using get_sm_fn = const char*(PLUGIN_CALL*)();
using aboutform_fn = void(PLUGIN_CALL*)();
using preferences_fn = void(PLUGIN_CALL*)();

// ---- skin plug-ins ----
using skins_create_fn = void(PLUGIN_CALL*)(plugin_hwnd app);
using skins_free_fn = void(PLUGIN_CALL*)();
using change_cur_skins_fn = void(PLUGIN_CALL*)(const char* path);
using is_true_skins_fn = abi_bool(PLUGIN_CALL*)(const char* path);
using change_skins_fn = void(PLUGIN_CALL*)(const char* folder);
using skin_set_position_fn = void(PLUGIN_CALL*)(const char* time_text, const char* len_text,
                                                int32_t pos, int32_t len);
using get_dis_name_fn = void(PLUGIN_CALL*)(const char* path, const char** name,
                                           const char** other);
using read_player_zt_fn = void(PLUGIN_CALL*)(int32_t* state);
using get_vol_fn = int32_t(PLUGIN_CALL*)();
using set_vol_fn = void(PLUGIN_CALL*)(int32_t vol);
using set_skins_bal_fn = void(PLUGIN_CALL*)(int32_t bal);
using set_top_fn = void(PLUGIN_CALL*)(abi_bool_arg on_top);
using void_fn = void(PLUGIN_CALL*)();  // min_run, play, pause, stop, prev_file, next_file, ...
using bool_query_fn = abi_bool(PLUGIN_CALL*)();  // is_loop, is_shuffle, is_open_list
using int_setter_fn = void(PLUGIN_CALL*)(int32_t v);  // open_and_close_*, open_list_dlg
using add_file_fn = void(PLUGIN_CALL*)(const char* path, const char* name, abi_bool_arg clear);
using insert_file_fn = void(PLUGIN_CALL*)(const char* path, const char* name,
                                          abi_bool_arg clear, int32_t index);
using text_query_fn = const char*(PLUGIN_CALL*)();  // get_cur_select_filepath, get_list_filter
using text_arg_fn = void(PLUGIN_CALL*)(const char* text);  // create_new_scj, open/save_list_file

// ---- decoder plug-ins ----
using get_filter_fn = const char*(PLUGIN_CALL*)();
using player_create_fn = void(PLUGIN_CALL*)(plugin_hwnd app, const char* decoder_dir);
using play_file_fn = void(PLUGIN_CALL*)(const char* path);
using open_url_fn = void(PLUGIN_CALL*)(const char* address);
using get_time_fn = void(PLUGIN_CALL*)(const char** time_text, const char** len_text,
                                       int32_t* pos, int32_t* len);
using dec_set_position_fn = void(PLUGIN_CALL*)(const char* a, const char* b, int32_t pos,
                                               int32_t len);
using fast_n_fn = void(PLUGIN_CALL*)(int32_t seconds, int32_t forward);
using get_windows_zt_fn = abi_bool(PLUGIN_CALL*)();
using get_formvisible_fn = abi_bool(PLUGIN_CALL*)();
using set_windows_size_fn = void(PLUGIN_CALL*)(int32_t mode);
using is_cur_dis_windows_fn = int32_t(PLUGIN_CALL*)();
using set_disform_wz_fn = void(PLUGIN_CALL*)(int32_t* left, int32_t* top, int32_t mode);
using fileinfo_fn = void(PLUGIN_CALL*)(const char* path);
using player_free_fn = void(PLUGIN_CALL*)();

// ---- tool plug-ins ----
using execute_tool_fn = void(PLUGIN_CALL*)();
using get_player_data_fn = void(PLUGIN_CALL*)(plugin_hwnd host, const char* cur_path,
                                              const char* cur_dis_name, int32_t pos,
                                              int32_t len, const char* time_text,
                                              const char* len_text, abi_bool_arg full_screen,
                                              int32_t state, int32_t volume,
                                              abi_bool_arg visible);
using close_tool_fn = void(PLUGIN_CALL*)();

// ---- optional stream read-outs and visualisation (a plug-in may lack them) ----
// Decoder: what plays now. Returns 1 while a file plays (kbps: the stream's bit rate, rate_hz:
// its sample rate, channels: 1 or 2); 0 and nothing written otherwise.
using get_stream_info_fn = abi_bool(PLUGIN_CALL*)(int32_t* kbps, int32_t* rate_hz,
                                                  int32_t* channels);
// Decoder: the last `count` (at most 576) samples the device played, mixed to mono 16-bit,
// oldest first, into the caller's buffer; returns how many were written.
using get_vis_samples_fn = int32_t(PLUGIN_CALL*)(int16_t* out, int32_t count);
// Skin: how often it wants samples now, in milliseconds; 0 while it shows none (window hidden
// or minimised, visualisation off). Asked once a second while playing and at every frame.
using get_vis_interval_fn = int32_t(PLUGIN_CALL*)();
// Skin: the read-outs to show; all 0 when nothing plays.
using set_stream_info_fn = void(PLUGIN_CALL*)(int32_t kbps, int32_t rate_hz, int32_t channels);
// Skin: one frame of samples (mono, 16-bit, oldest first; the buffer is the caller's).
using set_vis_samples_fn = void(PLUGIN_CALL*)(const int16_t* samples, int32_t count);

// ---- optional equaliser (a plug-in may lack them; the shell then does without) ----
// Eleven gains in tenths of a decibel, -120 ... 120: [0] the preamp, [1..10] the bands centred
// on 60, 170, 310, 600 Hz, 1, 3, 6, 12, 14 and 16 kHz.
// Skin: writes the equaliser's eleven gains into the caller's `gains` and returns 1 while it is
// on (0: off; the gains are written all the same).
using get_eq_fn = abi_bool(PLUGIN_CALL*)(int32_t* gains);
// Decoder: shapes the sound with these gains from now on while `on` (low byte) is set, and
// leaves it untouched otherwise. `gains` is the caller's, eleven values as above.
using set_eq_fn = void(PLUGIN_CALL*)(abi_bool_arg on, const int32_t* gains);

}  // extern "C"

inline constexpr int kEqGainCount = 11;  // preamp + ten bands
inline constexpr int kEqGainLimit = 120; // tenths of a decibel either way
