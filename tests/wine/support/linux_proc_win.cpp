// Figures of Linux processes read through Wine's view of / (Z:\proc): Wine's GetProcessTimes does
// not report other processes, so the benchmarks read the kernel's own counters.
#include <algorithm>
#include <cstdlib>

#include "wine_support_win.h"

namespace wt {

// The pid may carry a longer path below /proc: CpuNs passes "12\task\34" to read a file of one
// thread.
std::string ProcFile(const std::string& pid, const char* name) {
  return ReadBytes(AnsiToWide("Z:\\proc\\" + pid + "\\" + name));
}

std::string FindLinuxProcess(const std::string& needle) {
  const std::string prefix = "WINEPREFIX=" + WideToAnsi(Env(L"WINEPREFIX"));
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("Z:\\proc\\*", &fd);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string found;
  do {
    const std::string pid = fd.cFileName;
    // Skips "." and ".." as well as names such as "self"; only all-digit entries are processes.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmd = ProcFile(pid, "cmdline");
    // The kernel separates arguments with NUL bytes; as spaces, they let the needle span several
    // arguments.
    std::replace(cmd.begin(), cmd.end(), '\0', ' ');
    if (cmd.find(needle) == std::string::npos) continue;
    std::string env = ProcFile(pid, "environ");
    std::replace(env.begin(), env.end(), '\0', '\n');
    // Line breaks on both sides make the whole entry match: "WINEPREFIX=/a" must not accept
    // "WINEPREFIX=/ab". The one put in front lets the first entry match too.
    if (("\n" + env).find("\n" + prefix + "\n") == std::string::npos) continue;
    found = pid;
  } while (found.empty() && FindNextFileA(h, &fd));
  FindClose(h);
  return found;
}

uint64_t CpuNs(const std::string& pid) {
  uint64_t total = 0;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(("Z:\\proc\\" + pid + "\\task\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::string tid = fd.cFileName;
    if (tid.find_first_not_of("0123456789") != std::string::npos) continue;
    // The first number in schedstat is the time on the CPU; strtoull stops at the space after it.
    total += std::strtoull(ProcFile(pid + "\\task\\" + tid, "schedstat").c_str(), nullptr, 10);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return total;
}

}  // namespace wt
