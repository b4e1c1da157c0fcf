// A plug-in-like library without get_bsf: it has the kind-specific exports of all three kinds
// and logs any call, so a test can show that the shell never calls an unidentified library.
#include <windows.h>

#include "common/plugin_abi.h"
#include "tests/doubles/double_core_win.h"

namespace {

constexpr const char* kExports[] = {
    "skins_create", "change_cur_skins", "set_top", "skins_free", "get_filter",
    "player_create", "player_free", "Execute_Tool", "close_tool",
};

}  // namespace

using dbl::Arg;
using dbl::Enter;
using dbl::Flag;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) return dbl::Attach(self, "", kExports);
  if (reason == DLL_PROCESS_DETACH) dbl::Detach(reserved);
  return TRUE;
}

void __stdcall skins_create(plugin_hwnd app) { Enter("skins_create", {Arg(app)}); }
void __stdcall change_cur_skins(const char* path) { Enter("change_cur_skins", {Arg(path)}); }
void __stdcall set_top(abi_bool_arg on_top) { Enter("set_top", {Flag(on_top)}); }
void __stdcall skins_free() { Enter("skins_free"); }
const char* __stdcall get_filter() { Enter("get_filter"); return "*.mp3;"; }
void __stdcall player_create(plugin_hwnd app, const char* dir) {
  Enter("player_create", {Arg(app), Arg(dir)});
}
void __stdcall player_free() { Enter("player_free"); }
void __stdcall Execute_Tool() { Enter("Execute_Tool"); }
void __stdcall close_tool() { Enter("close_tool"); }

}  // extern "C"
