// Test double of a tool plug-in: its seven exports, logged. Answer key: sm= (get_sm).
#include <windows.h>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "tests/doubles/double_core_win.h"

namespace {

constexpr const char* kExports[] = {
    "get_bsf", "Execute_Tool", "get_sm", "aboutform", "preferences", "get_player_data",
    "close_tool",
};
static_assert(std::size(kExports) == 7);

}  // namespace

using dbl::Arg;
using dbl::Enter;
using dbl::Flag;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) dbl::Attach(self, host::kToolSignature, kExports);
  return TRUE;
}

const char* __stdcall get_bsf() { Enter("get_bsf"); return dbl::Signature(); }
void __stdcall Execute_Tool() { Enter("Execute_Tool"); }
const char* __stdcall get_sm() {
  Enter("get_sm");
  return dbl::Hold("get_sm", dbl::Get("sm", "test tool"));
}
void __stdcall aboutform() { Enter("aboutform"); }
void __stdcall preferences() { Enter("preferences"); }
void __stdcall get_player_data(plugin_hwnd host, const char* cur_path, const char* cur_dis_name,
                               int32_t pos, int32_t len, const char* time_text,
                               const char* len_text, abi_bool_arg full_screen, int32_t state,
                               int32_t volume, abi_bool_arg visible) {
  Enter("get_player_data", {Arg(host), Arg(cur_path), Arg(cur_dis_name), Arg(pos), Arg(len),
                            Arg(time_text), Arg(len_text), Flag(full_screen), Arg(state),
                            Arg(volume), Flag(visible)});
}
void __stdcall close_tool() { Enter("close_tool"); }

}  // extern "C"
