// Test double of a decoder plug-in: every export the shell may call, logged and answered from
// the script. Answer keys: filter= (get_filter, "*.mp3;*.wav;"), sm= (get_sm),
// time=<time text>,<length text>,<position>,<length> (get_time, in turn),
// dis_name= (get_dis_name's name, left untouched when absent), windows_zt= (0),
// formvisible= (0), cur_dis= (is_cur_dis_windows, 0). The optional set_eq (offer=set_eq) logs
// ON and the eleven gains as "G0,G1,...,G10".
#include <windows.h>

#include <string>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "tests/doubles/double_core_win.h"

namespace {

// The names must match the exported functions letter for letter: Attach gets this list to check
// the script's lack= entries, and a lack= name not found here is logged as script_error.
constexpr const char* kExports[] = {
    "get_bsf",       "get_filter",     "get_sm",          "aboutform",
    "preferences",   "player_create",  "play_file",       "open_URL",
    "set_play",      "set_pause",      "set_stop",        "get_time",
    "set_position",  "set_vol",        "set_bal_left",    "set_bal_right",
    "set_bal_mid",   "fast_n",         "get_dis_name",    "set_top",
    "get_windows_zt", "get_formvisible", "set_windows_size", "is_cur_dis_windows",
    "set_disform_wz", "fileinfo",      "player_free",
};
static_assert(std::size(kExports) == 27);
// Only with offer=set_eq in the script.
constexpr const char* kOptional[] = {"set_eq"};

// "001:02,003:45,62,225" -> its four fields; missing ones stay as they were.
void SplitTime(const std::string& answer, std::string* fields) {
  // The test start <= size lets a trailing comma yield one last empty field: "a," gives "a" and
  // "". After the final field start is size + 1, which ends the loop. Text past the fourth field
  // is ignored.
  size_t start = 0;
  for (int i = 0; i < 4 && start <= answer.size(); ++i) {
    size_t comma = answer.find(',', start);
    if (comma == std::string::npos) comma = answer.size();
    fields[i] = answer.substr(start, comma - start);
    start = comma + 1;
  }
}

}  // namespace

using dbl::Arg;
using dbl::Enter;
using dbl::Flag;

extern "C" {

// A false result from Attach makes the load itself fail. The third argument is null for
// FreeLibrary and non-null at process exit, which Detach uses to tell them apart. Thread notices
// fall through to TRUE.
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) return dbl::Attach(self, host::kDecoderSignature, kExports, kOptional);
  if (reason == DLL_PROCESS_DETACH) dbl::Detach(reserved);
  return TRUE;
}

const char* __stdcall get_bsf() { Enter("get_bsf"); return dbl::Signature(); }
const char* __stdcall get_filter() {
  Enter("get_filter");
  // Get returns a temporary string, so its characters would be gone once this function returns.
  // Hold moves the text into a slot that outlives the call.
  return dbl::Hold("get_filter", dbl::Get("filter", "*.mp3;*.wav;"));
}
const char* __stdcall get_sm() {
  Enter("get_sm");
  return dbl::Hold("get_sm", dbl::Get("sm", "test decoder"));
}
void __stdcall aboutform() { Enter("aboutform"); }
void __stdcall preferences() { Enter("preferences"); }
void __stdcall player_create(plugin_hwnd app, const char* dir) {
  Enter("player_create", {Arg(app), Arg(dir)});
}
// The path is only logged, not opened, so a test can pass one that does not exist.
void __stdcall play_file(const char* path) { Enter("play_file", {Arg(path)}); }
void __stdcall open_URL(const char* address) { Enter("open_URL", {Arg(address)}); }
void __stdcall set_play() { Enter("set_play"); }
void __stdcall set_pause() { Enter("set_pause"); }
void __stdcall set_stop() { Enter("set_stop"); }
// Each call uses up one time= line, even when the caller passes null for some of the results. The
// two texts need slots of their own: with a shared one the second Hold would overwrite the text
// the first pointer refers to.
void __stdcall get_time(const char** time_text, const char** len_text, int32_t* pos,
                        int32_t* len) {
  Enter("get_time");
  std::string f[4] = {"000:00", "000:00", "0", "0"};
  SplitTime(dbl::Next("time", ""), f);
  if (time_text) *time_text = dbl::Hold("get_time.time", f[0]);
  if (len_text) *len_text = dbl::Hold("get_time.len", f[1]);
  if (pos) *pos = std::atoi(f[2].c_str());
  if (len) *len = std::atoi(f[3].c_str());
}
void __stdcall set_position(const char* a, const char* b, int32_t pos, int32_t len) {
  Enter("set_position", {Arg(a), Arg(b), Arg(pos), Arg(len)});
}
void __stdcall set_vol(int32_t vol) { Enter("set_vol", {Arg(vol)}); }
void __stdcall set_bal_left() { Enter("set_bal_left"); }
void __stdcall set_bal_right() { Enter("set_bal_right"); }
void __stdcall set_bal_mid() { Enter("set_bal_mid"); }
void __stdcall fast_n(int32_t seconds, int32_t forward) {
  Enter("fast_n", {Arg(seconds), Arg(forward)});
}
void __stdcall get_dis_name(const char* path, const char** name, const char** other) {
  Enter("get_dis_name", {Arg(path)});
  // The "\x01" default stands for an absent key, so that an empty dis_name= still counts as an
  // answer and hands back an empty name.
  const std::string given = dbl::Get("dis_name", "\x01");
  if (name && given != "\x01") *name = dbl::Hold("get_dis_name", given);
}
void __stdcall set_top(abi_bool_arg on_top) { Enter("set_top", {Flag(on_top)}); }
abi_bool __stdcall get_windows_zt() {
  Enter("get_windows_zt");
  // Any non-zero number is answered as 1, so windows_zt=5 gives 1.
  return dbl::GetInt("windows_zt", 0) ? 1 : 0;
}
abi_bool __stdcall get_formvisible() {
  Enter("get_formvisible");
  return dbl::GetInt("formvisible", 0) ? 1 : 0;
}
void __stdcall set_windows_size(int32_t mode) { Enter("set_windows_size", {Arg(mode)}); }
int32_t __stdcall is_cur_dis_windows() {
  Enter("is_cur_dis_windows");
  // Unlike the two Boolean answers above, the number is passed on as it stands: cur_dis=2 answers
  // 2.
  return dbl::GetInt("cur_dis", 0);
}
void __stdcall set_disform_wz(int32_t* left, int32_t* top, int32_t mode) {
  // Both positions are read for the log before anything else happens and are not written back, so
  // the caller's values stay as they were.
  Enter("set_disform_wz", {left ? Arg(*left) : "(null)", top ? Arg(*top) : "(null)", Arg(mode)});
}
void __stdcall fileinfo(const char* path) { Enter("fileinfo", {Arg(path)}); }
void __stdcall player_free() { Enter("player_free"); }

void __stdcall set_eq(abi_bool_arg on, const int32_t* gains) {
  std::string list;
  // A null gains pointer ends the loop at once and is logged as "(null)". Otherwise the gains are
  // joined into one argument, such as "3,0,-2,...", since commas do not split a log line.
  for (int i = 0; gains && i < kEqGainCount; ++i) list += (i ? "," : "") + std::to_string(gains[i]);
  Enter("set_eq", {Flag(on), gains ? list : "(null)"});
}

}  // extern "C"
