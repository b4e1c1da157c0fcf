// Test double of a tool plug-in: its seven exports, logged. Answer key: sm= (get_sm).
// scribble=<ms>: from Execute_Tool until close_tool a thread rewrites <name>.scribble beside
// the library every <ms> milliseconds, as a tool keeping a file of its own up to date would.
#include <windows.h>

#include <string>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "tests/doubles/double_core_win.h"

namespace {

// Stands in for a tool library: its exports log their calls through Enter, and get_sm also returns
// a scripted text. When the script asks for it, Execute_Tool starts a thread that keeps rewriting
// a file until close_tool signals an event. That thread depends on the module handle stored by
// DllMain and on the event, which must exist before it starts.
constexpr const char* kExports[] = {
    "get_bsf", "Execute_Tool", "get_sm", "aboutform", "preferences", "get_player_data",
    "close_tool",
};
static_assert(std::size(kExports) == 7);

HMODULE g_self = nullptr;
HANDLE g_scribble_stop = nullptr;

DWORD WINAPI Scribble(void* param) {
  // The interval travels inside the pointer value itself, so there is no memory to own or free.
  const DWORD every_ms = static_cast<DWORD>(reinterpret_cast<uintptr_t>(param));
  char path[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(g_self, path, MAX_PATH);
  std::string file(path, n);
  // Swaps the extension: C:\t\tool.dll gives C:\t\tool.scribble.
  file = file.substr(0, file.rfind('.')) + ".scribble";
  // One wait serves as both pause and stop check: a timeout leads to a write, a signal ends the
  // loop. The first write comes after one full interval.
  for (unsigned count = 0; WaitForSingleObject(g_scribble_stop, every_ms) == WAIT_TIMEOUT; ++count) {
    // While the handle is open others may read, rename or delete the file, but not open it for
    // writing.
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened now costs one round; count still goes up.
    if (h == INVALID_HANDLE_VALUE) continue;
    const std::string text = "written " + std::to_string(count) + " times\r\n";
    DWORD put = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(h);
  }
  return 0;
}

}  // namespace

using dbl::Arg;
using dbl::Enter;
using dbl::Flag;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Stored before any export can run, since Scribble builds its path from it.
    g_self = self;
    return dbl::Attach(self, host::kToolSignature, kExports);
  }
  if (reason == DLL_PROCESS_DETACH) dbl::Detach(reserved);
  return TRUE;
}

const char* __stdcall get_bsf() { Enter("get_bsf"); return dbl::Signature(); }
void __stdcall Execute_Tool() {
  Enter("Execute_Tool");
  const int32_t every_ms = dbl::GetInt("scribble", 0);
  // The event doubles as the mark that a thread was started, so a repeated Execute_Tool does not
  // add a second one.
  if (every_ms > 0 && !g_scribble_stop) {
    // A manual-reset event stays signalled once set, so a stop that arrives during a write is seen
    // at the next wait.
    g_scribble_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, Scribble,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(every_ms)), 0, nullptr);
    // Closing the handle does not end the thread; it only gives up this reference to it.
    if (t) CloseHandle(t);
  }
}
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
void __stdcall close_tool() {
  Enter("close_tool");
  if (g_scribble_stop) SetEvent(g_scribble_stop);
}

}  // extern "C"
