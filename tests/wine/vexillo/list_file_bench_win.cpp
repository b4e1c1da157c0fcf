// Save and load of a 10,000-entry favourite under Wine, through the library's own file code:
// ReplaceFile (temporary file, flushed, renamed over) and ReadListFileAt (header, bounds,
// blocks). Prints median [min–max]; run by scripts/bench-favourites, not a test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skinplugin/playlist/list_files_win.h"

namespace pl = playlist_logic;

static double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

static void Print(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-28s %.2f ms [%.2f-%.2f] over %zu\n", what, v[v.size() / 2], v.front(), v.back(),
              v.size());
}

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  pl::ListFile list{"bench", 0, false, true, {}, {}, {}};
  for (int i = 0; i < 10000; ++i) {
    list.paths.push_back("D:\\Music\\Artist " + std::to_string(i % 97) + "\\Album\\" +
                         std::to_string(i) + " - Track.mp3");
    list.names.push_back("Artist " + std::to_string(i % 97) + " - Track " + std::to_string(i));
    list.times.push_back("00" + std::to_string(3 + i % 5) + ":" + std::to_string(10 + i % 50));
  }
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = std::wstring(temp) + L"scj-bench\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring file = dir + L"MY SCJ_1.scj";
  std::vector<double> save, load, both;
  for (int r = 0; r < runs; ++r) {
    const double t0 = Now();
    if (!playlist_ui::ReplaceFile(file, pl::WriteListFile(list))) return 1;
    const double t1 = Now();
    const auto back = playlist_ui::ReadListFileAt(file);
    const double t2 = Now();
    if (!back || back->paths.size() != 10000) return 1;
    save.push_back(t1 - t0);
    load.push_back(t2 - t1);
    both.push_back(t2 - t0);
  }
  std::printf("Wine, 10,000 entries\n");
  Print("save", save);
  Print("load", load);
  Print("save + load", both);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(dir.c_str());
  return 0;
}
