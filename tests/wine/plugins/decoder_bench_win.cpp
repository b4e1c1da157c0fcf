// Plays one file through the decoder plug-in as the shell does (play_file, then get_time once a
// second) for the given seconds, then stops; scripts/bench-decoder measures its CPU from outside.
//   decoder_bench.exe DECODER.dll FILE SECONDS [eq]
// With "eq", the equaliser is switched on first (preamp -6 dB and every band moved, as a
// listener's curve has them).
// With --exit, starts the player with a file, lets it play for the given seconds, asks it to
// close as its window's close does, and prints the milliseconds until the process has ended.
//   decoder_bench.exe --exit SONARELLE.exe FILE SECONDS
// With --create, loads the plug-in and calls player_create as the shell's start does, then
// prints the milliseconds that took, the process's CPU time in that call and the modules
// loaded then.
//   decoder_bench.exe --create DECODER.dll
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"

namespace {

HWND HostOf(DWORD pid) {
  for (HWND w = FindWindowA(host::kHostClassName, nullptr); w;
       w = FindWindowExA(nullptr, w, host::kHostClassName, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid) return w;
  }
  return nullptr;
}

int ExitTime(const char* exe, const char* file, int seconds) {
  std::string line = std::string("\"") + exe + "\" \"" + file + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 1;
  HWND host = nullptr;
  for (int i = 0; i < 300 && !host; ++i) {
    Sleep(50);
    host = HostOf(pi.dwProcessId);
  }
  int rc = 1;
  if (host) {
    Sleep(static_cast<DWORD>(seconds) * 1000);
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    PostMessageA(host, host::HM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0) {
      QueryPerformanceCounter(&b);
      std::printf("exit %.0f ms\n", (b.QuadPart - a.QuadPart) * 1000.0 / f.QuadPart);
      rc = 0;
    }
  }
  if (rc) TerminateProcess(pi.hProcess, 1);  // the one we started
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return rc;
}

double CpuMs() {
  FILETIME c, e, k, u;
  GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
  auto ms = [](const FILETIME& t) {
    return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 10000.0;
  };
  return ms(k) + ms(u);
}

int CreateTime(const char* dll) {
  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  const double cpu_before = CpuMs();
  QueryPerformanceCounter(&a);
  HMODULE lib = LoadLibraryA(dll);
  if (!lib) return 1;
  auto create = reinterpret_cast<player_create_fn>(reinterpret_cast<void*>(GetProcAddress(lib, "player_create")));
  if (!create) return 1;
  create(nullptr, "");
  QueryPerformanceCounter(&b);
  const double cpu = CpuMs() - cpu_before;
  int modules = 0;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  MODULEENTRY32 m{};
  m.dwSize = sizeof m;
  for (BOOL ok = Module32First(snap, &m); ok; ok = Module32Next(snap, &m)) ++modules;
  CloseHandle(snap);
  std::printf("create %.2f ms cpu %.1f ms modules %d\n", (b.QuadPart - a.QuadPart) * 1000.0 / f.QuadPart,
              cpu, modules);
  reinterpret_cast<player_free_fn>(reinterpret_cast<void*>(GetProcAddress(lib, "player_free")))();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--create") return CreateTime(argv[2]);
  if (argc == 5 && std::string(argv[1]) == "--exit") return ExitTime(argv[2], argv[3], std::atoi(argv[4]));
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "eq")) return 2;
  HMODULE lib = LoadLibraryA(argv[1]);
  if (!lib) return 1;
  auto get = [&](const char* n) { return reinterpret_cast<void*>(GetProcAddress(lib, n)); };
  reinterpret_cast<player_create_fn>(get("player_create"))(nullptr, "");
  if (argc == 5) {
    auto set_eq = reinterpret_cast<set_eq_fn>(get("set_eq"));
    if (!set_eq) return 3;
    const int32_t curve[kEqGainCount] = {-60, 80, 60, 30, -20, -40, -20, 30, 60, 80, 90};
    set_eq(1, curve);
  }
  reinterpret_cast<play_file_fn>(get("play_file"))(argv[2]);
  auto get_time = reinterpret_cast<get_time_fn>(get("get_time"));
  const int seconds = std::atoi(argv[3]);
  const char* a = "";
  const char* b = "";
  int32_t pos = 0, len = 0;
  for (int i = 0; i < seconds; ++i) {
    Sleep(1000);
    get_time(&a, &b, &pos, &len);
  }
  std::printf("played to %s of %s\n", a, b);
  reinterpret_cast<void_fn>(get("set_stop"))();
  reinterpret_cast<player_free_fn>(get("player_free"))();
  return 0;
}
