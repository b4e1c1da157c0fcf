// package_probe wait SECONDS     exits 0 once a player's host window exists
// package_probe close SECONDS    asks the running player to close, exits 0 once its process ended
// package_probe version FILE     prints FILE's version resource as "major.minor.patch"
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

#include "common/host_protocol.h"

namespace {

HWND HostWindow() { return FindWindowA(host::kHostClassName, nullptr); }

// Looks ten times a second: 5 seconds means 50 looks, and 0 fails without looking at all.
int Wait(int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (HostWindow()) return 0;
    Sleep(100);
  }
  std::fprintf(stderr, "no player window after %d s\n", seconds);
  return 1;
}

int Close(int seconds) {
  HWND host = HostWindow();
  if (!host) {
    std::fprintf(stderr, "no player running\n");
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(host, &pid);
  // Opened before the close request is posted, because a player that ended quickly could no longer
  // be opened by its id. SYNCHRONIZE is the only right that waiting needs.
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  PostMessageA(host, host::HM_CLOSE, 0, 0);
  // Without a process handle the end can't be observed, so that case counts as a failure although
  // the request was posted.
  const DWORD waited = process ? WaitForSingleObject(process, seconds * 1000) : WAIT_FAILED;
  if (process) CloseHandle(process);
  if (waited != WAIT_OBJECT_0) {
    std::fprintf(stderr, "the player did not end within %d s\n", seconds);
    return 1;
  }
  return 0;
}

int Version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) {
    std::fprintf(stderr, "no version resource\n");
    return 1;
  }
  std::vector<char> data(size);
  // Will point into the data buffer, not to a copy, so it is usable only while that vector lives.
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!GetFileVersionInfoW(file, 0, size, data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
      info->dwSignature != 0xFEEF04BD) {
    std::fprintf(stderr, "unreadable version resource\n");
    return 1;
  }
  std::printf("%lu.%lu.%lu\n", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
              HIWORD(info->dwFileVersionLS));
  return 0;
}

}  // namespace

// Exits with 2 for a wrong command line, apart from the 1 of a failed command. _wtoi turns text
// that isn't a number into 0, so "wait abc" fails at once.
int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"wait") == 0) return Wait(_wtoi(argv[2]));
  if (argc == 3 && std::wcscmp(argv[1], L"close") == 0) return Close(_wtoi(argv[2]));
  if (argc == 3 && std::wcscmp(argv[1], L"version") == 0) return Version(argv[2]);
  std::fprintf(stderr, "usage: package_probe wait|close SECONDS | version FILE\n");
  return 2;
}
