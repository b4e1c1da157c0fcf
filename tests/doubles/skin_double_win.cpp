// Test double of a skin plug-in: the 38 exports, each logged and answered from the script.
// Answer keys: volume= (get_vol, 50), state= (read_player_zt, 3), loop= (is_loop, 1),
// shuffle= (is_shuffle, 0), open_list= (is_open_list, 1), true_skins= (is_true_skins, 1),
// cur_select= (get_cur_select_filepath, ""), list_filter= (get_list_filter, "*.scj").
// window=1: skins_create makes a hidden window "SkinDoubleWindow" of the double's own class,
// a window of the skin as the host sees one (destroyed by skins_free).
// eq=ON:G0,G1,...,G10 (given in turn) answers the optional get_eq (offer=get_eq): ON 0 or 1,
// then the eleven gains; default off and flat.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "tests/doubles/double_core_win.h"

namespace {

// Stands in for a skin library under test: each export logs its name and arguments through Enter,
// then answers from the script by key or with a default. DllMain passes the signature and the two
// export tables to dbl::Attach when the library loads, so that has run before the host can call an
// export. The state held here is a window handle and a module handle, both filled by skins_create
// and used again by skins_free. With window=1 those two calls belong together as a pair on one
// thread.
constexpr const char* kExports[] = {
    "get_bsf",        "skins_create",        "skins_free",
    "aboutform",      "change_cur_skins",    "is_true_skins",
    "change_skins",   "set_position",        "get_dis_name",
    "read_player_zt", "get_vol",             "set_vol",
    "set_skins_bal",  "set_top",             "min_run",
    "play",           "pause",               "stop",
    "prev_file",      "next_file",           "is_loop",
    "open_and_close_loop", "is_shuffle",     "open_and_close_shuffle",
    "is_open_list",   "open_and_close_list", "add_file",
    "insert_file",    "delete_sx_file",      "delete_all_file",
    "get_cur_select_filepath", "create_new_scj", "open_scj",
    "close_scj",      "open_list_file",      "save_list_file",
    "open_list_dlg",  "get_list_filter",
};
// Adding or dropping a name without changing this number stops the build. It compares the count
// alone, so a misspelt name still compiles.
static_assert(std::size(kExports) == 38);
// Only with offer=get_eq in the script.
constexpr const char* kOptional[] = {"get_eq"};

// Folds every nonzero answer to 1, the fallback included: loop=5 in the script makes is_loop
// return 1.
abi_bool Bool(const char* key, int fallback) { return dbl::GetInt(key, fallback) ? 1 : 0; }

}  // namespace

using dbl::Arg;
using dbl::Enter;
using dbl::Flag;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  // The result of Attach becomes DllMain's own, so a FALSE from it makes Windows refuse to load
  // the library.
  if (reason == DLL_PROCESS_ATTACH) return dbl::Attach(self, host::kSkinSignature, kExports, kOptional);
  // Windows passes a null reserved for FreeLibrary and a non-null one when the process is ending;
  // handing it on lets Detach tell the two apart.
  if (reason == DLL_PROCESS_DETACH) dbl::Detach(reserved);
  return TRUE;
}

// Returns what the core reports as the signature, not the constant given to Attach.
const char* __stdcall get_bsf() { Enter("get_bsf"); return dbl::Signature(); }
static HWND g_window = nullptr;
// Set by skins_create, not by DllMain, and kept so that skins_free names the same module when it
// unregisters the class.
static HMODULE g_self = nullptr;

void __stdcall skins_create(plugin_hwnd app) {
  Enter("skins_create", {Arg(app)});
  // The text must be exactly "1"; a missing key or another value leaves the skin without a window,
  // and the call is only logged.
  if (dbl::Get("window", "0") != "1") return;
  // With FROM_ADDRESS the second argument is an address inside the wanted module, not a name,
  // hence the cast function pointer. UNCHANGED_REFCOUNT leaves the load count alone, so no
  // FreeLibrary is owed for this handle.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&skins_create), &g_self);
  HMODULE self = g_self;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = self;
  wc.lpszClassName = L"SkinDoubleWindow";
  RegisterClassW(&wc);
  // WS_VISIBLE is left out, so the window stays hidden, and without a parent it is a top-level
  // window that a host can find by enumeration.
  g_window = CreateWindowExW(0, L"SkinDoubleWindow", L"skin double", WS_POPUP, 0, 0, 10, 10,
                             nullptr, nullptr, self, nullptr);
}
void __stdcall skins_free() {
  Enter("skins_free");
  // DestroyWindow works only on the thread that created the window, so the host must call this on
  // the thread that called skins_create.
  if (g_window) DestroyWindow(g_window);
  g_window = nullptr;
  // Comes after DestroyWindow because a class cannot be unregistered while a window of it exists.
  // Windows does not drop a library's classes when it unloads, so this has to be done here.
  UnregisterClassW(L"SkinDoubleWindow", g_self);
}
void __stdcall aboutform() { Enter("aboutform"); }
void __stdcall change_cur_skins(const char* path) { Enter("change_cur_skins", {Arg(path)}); }
abi_bool __stdcall is_true_skins(const char* path) {
  Enter("is_true_skins", {Arg(path)});
  return Bool("true_skins", 1);
}
void __stdcall change_skins(const char* folder) { Enter("change_skins", {Arg(folder)}); }
void __stdcall set_position(const char* time_text, const char* len_text, int32_t pos,
                            int32_t len) {
  Enter("set_position", {Arg(time_text), Arg(len_text), Arg(pos), Arg(len)});
}
// Neither name nor other is written, so the caller's own values stand after the call.
void __stdcall get_dis_name(const char* path, const char** name, const char** other) {
  Enter("get_dis_name", {Arg(path)});
}
void __stdcall read_player_zt(int32_t* state) {
  Enter("read_player_zt");
  // A null state is accepted: the call is logged and nothing is written.
  if (state) *state = dbl::GetInt("state", 3);
}
int32_t __stdcall get_vol() { Enter("get_vol"); return dbl::GetInt("volume", 50); }
void __stdcall set_vol(int32_t vol) { Enter("set_vol", {Arg(vol)}); }
void __stdcall set_skins_bal(int32_t bal) { Enter("set_skins_bal", {Arg(bal)}); }
void __stdcall set_top(abi_bool_arg on_top) { Enter("set_top", {Flag(on_top)}); }
void __stdcall min_run() { Enter("min_run"); }
void __stdcall play() { Enter("play"); }
void __stdcall pause() { Enter("pause"); }
void __stdcall stop() { Enter("stop"); }
void __stdcall prev_file() { Enter("prev_file"); }
void __stdcall next_file() { Enter("next_file"); }
abi_bool __stdcall is_loop() { Enter("is_loop"); return Bool("loop", 1); }
void __stdcall open_and_close_loop(int32_t v) { Enter("open_and_close_loop", {Arg(v)}); }
abi_bool __stdcall is_shuffle() { Enter("is_shuffle"); return Bool("shuffle", 0); }
void __stdcall open_and_close_shuffle(int32_t v) { Enter("open_and_close_shuffle", {Arg(v)}); }
abi_bool __stdcall is_open_list() { Enter("is_open_list"); return Bool("open_list", 1); }
void __stdcall open_and_close_list(int32_t v) { Enter("open_and_close_list", {Arg(v)}); }
void __stdcall add_file(const char* path, const char* name, abi_bool_arg clear) {
  Enter("add_file", {Arg(path), Arg(name), Flag(clear)});
}
void __stdcall insert_file(const char* path, const char* name, abi_bool_arg clear,
                           int32_t index) {
  Enter("insert_file", {Arg(path), Arg(name), Flag(clear), Arg(index)});
}
void __stdcall delete_sx_file() { Enter("delete_sx_file"); }
void __stdcall delete_all_file() { Enter("delete_all_file"); }
const char* __stdcall get_cur_select_filepath() {
  Enter("get_cur_select_filepath");
  // The returned pointer must stay valid after this function ends, so the text is handed to Hold
  // under the export's name.
  return dbl::Hold("get_cur_select_filepath", dbl::Get("cur_select", ""));
}
void __stdcall create_new_scj(const char* name) { Enter("create_new_scj", {Arg(name)}); }
void __stdcall open_scj() { Enter("open_scj"); }
void __stdcall close_scj() { Enter("close_scj"); }
void __stdcall open_list_file(const char* path) { Enter("open_list_file", {Arg(path)}); }
void __stdcall save_list_file(const char* path) { Enter("save_list_file", {Arg(path)}); }
void __stdcall open_list_dlg(int32_t mode) { Enter("open_list_dlg", {Arg(mode)}); }
const char* __stdcall get_list_filter() {
  Enter("get_list_filter");
  return dbl::Hold("get_list_filter", dbl::Get("list_filter", "*.scj"));
}

// Parses one scripted answer into gains and the on flag. For "1:3,-2" the gains are 3 and -2, the
// rest are 0, and the result is 1.
abi_bool __stdcall get_eq(int32_t* gains) {
  Enter("get_eq");
  const std::string answer = dbl::Next("eq", "0:0,0,0,0,0,0,0,0,0,0,0");
  const size_t colon = answer.find(':');
  // Without a colon the position starts at the end of the text, so every gain reads as 0.
  size_t at = colon == std::string::npos ? answer.size() : colon + 1;
  // A null gains skips the loop, yet the on flag is still returned.
  for (int i = 0; i < kEqGainCount && gains; ++i) {
    // atoi stops at the comma, so the rest of the text can be passed without cutting out a number;
    // at the end it sees an empty string and gives 0.
    gains[i] = std::atoi(answer.c_str() + std::min(at, answer.size()));
    at = answer.find(',', at);
    at = at == std::string::npos ? answer.size() : at + 1;
  }
  // Tests the first character alone, without needing a colon or gains after it.
  return answer.rfind("1", 0) == 0 ? 1 : 0;
}

}  // extern "C"
