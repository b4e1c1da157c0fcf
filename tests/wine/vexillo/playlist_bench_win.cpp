// Figures for the playlist under Wine, printed, not judged (scripts/bench-playlist runs it).
//
//   playlist_bench.exe add [runs]
//       Total time of 10,000 add_file calls into the shown favourite (the first one clears),
//       timed in-process with QueryPerformanceCounter; median [min-max] over <runs> (default 9)
//       fresh windows.
//   playlist_bench.exe paint [rounds]
//       With 10,000 entries, the cost of painting the visible rows once (the list area
//       invalidated and painted at once, RedrawWindow with RDW_UPDATENOW), at the top of the
//       list and in its middle; median [min-max] over <rounds> (default 200).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/plugin_abi.h"
#include "skinplugin/playlist/list_form_win.h"
#include "tests/wine/vexillo/bench_clock_win.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace {

void Print(const char* what, std::vector<double> v, const char* unit) {
  std::sort(v.begin(), v.end());
  std::printf("%s: median %.3f %s [%.3f-%.3f] over %zu\n", what, v[v.size() / 2], unit, v.front(),
              v.back(), v.size());
}

std::vector<std::string> Paths() {
  std::vector<std::string> paths;
  for (int i = 0; i < 10000; ++i) paths.push_back("C:\\music\\album " + std::to_string(i / 12) +
                                                  "\\track " + std::to_string(i) + ".mp3");
  return paths;
}

void Start(const vt::Library& lib) {
  lib.Create();
  lib.ChangeSkin(L"Z:\\nonexistent-skin-folder");
  vt::Pump(200);
}

void Fill(const vt::Library& lib, const std::vector<std::string>& paths) {
  const auto add = lib.Export<add_file_fn>("add_file");
  for (size_t i = 0; i < paths.size(); ++i) add(paths[i].c_str(), "A track of some length", i == 0);
}

int Add(int runs) {
  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  const std::vector<std::string> paths = Paths();
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    Start(lib);
    const double t0 = bench::NowUs();
    Fill(lib, paths);
    ms.push_back((bench::NowUs() - t0) / 1000);
    lib.Free();
    vt::Pump(0);
  }
  Print("add_file x 10000", ms, "ms");
  return 0;
}

int Paint(int rounds) {
  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  Start(lib);
  Fill(lib, Paths());
  const HWND list = vt::ListWindow();
  vt::Pump(100);
  RECT shown{};
  std::printf("playlist window %s, %lld rows\n", IsWindowVisible(list) ? "shown" : "hidden",
              static_cast<long long>(SendMessageW(list, playlist_ui::kMsgQueryRows, 0,
                                                  reinterpret_cast<LPARAM>(&shown))));
  RECT rows{};
  GetClientRect(list, &rows);
  rows.top = 20;
  rows.bottom -= 38;
  auto measure = [&](const char* what) {
    std::vector<double> us;
    for (int i = 0; i < rounds; ++i) {
      const double t0 = bench::NowUs();
      RedrawWindow(list, &rows, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      us.push_back((bench::NowUs() - t0) / 1000);
    }
    Print(what, us, "ms");
  };
  measure("paint one screen of rows, top of 10000");
  for (int i = 0; i < 600; ++i) SendMessageW(list, WM_KEYDOWN, VK_NEXT, 0);
  measure("paint one screen of rows, middle of 10000");
  lib.Free();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "add";
  const int n = argc > 2 ? std::atoi(argv[2]) : 0;
  if (mode == "add") return Add(n > 0 ? n : 9);
  if (mode == "paint") return Paint(n > 0 ? n : 200);
  std::fprintf(stderr, "usage: playlist_bench.exe add|paint [n]\n");
  return 2;
}
