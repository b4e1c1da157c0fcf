// Figures for the main window under Wine, printed, not judged (scripts/bench-mainwin runs it).
//
//   mainwin_bench.exe tick [rounds]
//       Cost of one set_position call, median over <rounds> calls (default 2000), timed
//       in-process with QueryPerformanceCounter: when nothing changed (same position), and when
//       the second changes (a new position and time text each call); the latter also with the
//       paint of what it changed (UpdateWindow right after the call).
//   mainwin_bench.exe idle <seconds>
//       The main window shown with the built-in skin, nothing playing and no title; the
//       process pumps its messages for <seconds>. CPU of this process and of the wineserver.
//   mainwin_bench.exe scroll <seconds>
//       The same while a title wider than the panel scrolls.
//   Both CPU modes also give the main thread alone (the window's thread, where the scroll
//   runs) and end with one line "figures: process=<%> main=<%> wineserver=<%>" for scripts.
//
// CPU comes from the Linux side, as in the shell's benchmark: the Linux process behind this one
// is found through Z:\proc by its command line and our WINEPREFIX, and the run times of its
// threads are summed from /proc/<pid>/task/*/schedstat.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "tests/wine/vexillo/bench_clock_win.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

using wt::CpuNs;
using wt::FindLinuxProcess;
using wt::ProcFile;

// CPU time of one Linux thread of a process (the main thread's id is the process id).
uint64_t ThreadNs(const std::string& pid, const std::string& tid) {
  return std::strtoull(ProcFile(pid + "\\task\\" + tid, "schedstat").c_str(), nullptr, 10);
}

// Handles this thread's messages for `ms`, as the shell's loop does (GetMessage, which waits in
// the wineserver): a PeekMessage loop would add a call that finds nothing, and a yield, to every
// message, and so to every scroll step. A thread timer ends it.
void PumpFor(DWORD ms) {
  const UINT_PTR end = SetTimer(nullptr, 0, ms, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr && msg.message == WM_TIMER && msg.wParam == end) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, end);
}

// skins_create and the built-in skin; the window shown and painted.
void ShowMainWindow(const vt::Library& lib) {
  lib.Create();
  lib.ChangeSkin(L"Z:\\nonexistent-skin-folder");
  PumpFor(300);
}

int Tick(int rounds) {
  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  ShowMainWindow(lib);
  auto set_position = lib.Export<skin_set_position_fn>("set_position");
  set_position("000:00", "060:00", 0, 3600);
  set_position("000:01", "060:00", 1, 3600);
  PumpFor(100);

  std::vector<double> same, changed, painted;
  for (int i = 0; i < rounds; ++i) {
    host.Clear();
    const double t0 = bench::NowUs();
    set_position("000:01", "060:00", 1, 3600);
    same.push_back(bench::NowUs() - t0);
  }
  const HWND main = vt::MainWindow();
  char text[8];
  for (int i = 0; i < rounds; ++i) {
    host.Clear();
    const int second = 2 + i % 3590;
    snprintf(text, sizeof text, "%03d:%02d", second / 60, second % 60);
    const double t0 = bench::NowUs();
    set_position(text, "060:00", second, 3600);
    const double t1 = bench::NowUs();
    UpdateWindow(main);
    const double t2 = bench::NowUs();
    changed.push_back(t1 - t0);
    painted.push_back(t2 - t0);
  }
  // What the volume report of every call costs by itself: finding the host and sending to it.
  std::vector<double> report;
  for (int i = 0; i < rounds; ++i) {
    host.Clear();
    const double t0 = bench::NowUs();
    SendMessageA(FindWindowA(host::kHostClassName, nullptr), host::HM_VOLUME, 0, 100);
    report.push_back(bench::NowUs() - t0);
  }
  lib.Free();
  printf("set_position, nothing changed: median %.1f us over %d calls\n", Median(same), rounds);
  printf("  of which the volume report alone (FindWindow + SendMessage): %.1f us\n",
         Median(report));
  printf("set_position, the second changes: median %.1f us (with the paint: %.1f us)\n",
         Median(changed), Median(painted));
  return 0;
}

int Cpu(int seconds, bool scroll) {
  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  if (scroll) {
    // The shell's side of a play request: it asks for the title.
    host.OnMessage([&](const vt::HostMessage& m) {
      if (m.message != host::HM_PLAY_PATH) return;
      const char* a = "";
      const char* b = "";
      lib.Export<get_dis_name_fn>("get_dis_name")(m.text.c_str(), &a, &b);
    });
  }
  ShowMainWindow(lib);
  if (scroll) {
    lib.Export<insert_file_fn>("insert_file")(
        "C:\\music\\long.mp3", "A title far too long for the little panel of the main window",
        1, 0);
    lib.Export<skin_set_position_fn>("set_position")("000:00", "004:10", 0, 250);
    lib.Export<void_fn>("play")();
  }
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring name = exe;
  name = name.substr(name.find_last_of(L"\\/") + 1);
  const std::string self = FindLinuxProcess(wt::WideToAnsi(name));
  const std::string server = FindLinuxProcess("wineserver");
  if (self.empty() || server.empty()) {
    printf("Linux processes not found (this '%s', wineserver '%s')\n", self.c_str(),
           server.c_str());
    return 1;
  }
  PumpFor(1000);
  const uint64_t p0 = CpuNs(self), m0 = ThreadNs(self, self), s0 = CpuNs(server);
  const ULONGLONG t0 = GetTickCount64();
  PumpFor(static_cast<DWORD>(seconds) * 1000);
  const uint64_t p1 = CpuNs(self), m1 = ThreadNs(self, self), s1 = CpuNs(server);
  const double wall_ns = static_cast<double>(GetTickCount64() - t0) * 1e6;
  const double process = 100.0 * (p1 - p0) / wall_ns, main_thread = 100.0 * (m1 - m0) / wall_ns;
  const double wineserver = 100.0 * (s1 - s0) / wall_ns;
  printf("%s, %d s: this process %.3f %% of one core (%.0f ms; goal <= %s), "
         "main thread %.3f %% (%.0f ms), wineserver %.3f %% (%.0f ms)\n",
         scroll ? "title scrolling" : "idle, no title", seconds, process, (p1 - p0) / 1e6,
         scroll ? "1 %" : "0.1 %", main_thread, (m1 - m0) / 1e6, wineserver, (s1 - s0) / 1e6);
  printf("figures: process=%.4f main=%.4f wineserver=%.4f\n", process, main_thread, wineserver);
  lib.Free();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  const int n = argc > 2 ? std::max(1, atoi(argv[2])) : 0;
  if (mode == "tick") return Tick(n ? n : 2000);
  if (mode == "idle") return Cpu(n ? n : 60, false);
  if (mode == "scroll") return Cpu(n ? n : 60, true);
  printf("usage: mainwin_bench tick [rounds] | idle [seconds] | scroll [seconds]\n");
  return 2;
}
