// Save and load of a 10,000-entry favourite under Wine, through the library's own file code:
// ReplaceFile (temporary file, flushed, renamed over) and ReadListFileAt (header, bounds,
// blocks). Prints median [min–max]; run by scripts/bench-favourites, not a test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skinplugin/playlist/list_files_win.h"
#include "tests/unit/playlist/list_file_bench_data.h"
#include "tests/wine/vexillo/bench_clock_win.h"

namespace pl = playlist_logic;



int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const pl::ListFile list = bench::TenThousandEntries();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = std::wstring(temp) + L"scj-bench\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring file = dir + L"MY SCJ_1.scj";
  std::vector<double> save, load, both;
  for (int r = 0; r < runs; ++r) {
    const double t0 = bench::NowMs();
    if (!playlist_ui::ReplaceFile(file, pl::WriteListFile(list))) return 1;
    const double t1 = bench::NowMs();
    const auto back = playlist_ui::ReadListFileAt(file);
    const double t2 = bench::NowMs();
    if (!back || back->paths.size() != 10000) return 1;
    save.push_back(t1 - t0);
    load.push_back(t2 - t1);
    both.push_back(t2 - t0);
  }
  std::printf("Wine, 10,000 entries\n");
  bench::PrintMedian("save", save);
  bench::PrintMedian("load", load);
  bench::PrintMedian("save + load", both);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(dir.c_str());
  return 0;
}
