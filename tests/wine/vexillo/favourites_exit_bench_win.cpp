// The exit with 5,000 favourites under Wine, printed, not judged (scripts/bench-favourites runs
// it): skins_free timed in-process, once with no favourite changed and once with one entry
// added to the shown favourite, the two interleaved over <runs> starts (default 5). The
// favourites folder lies beside this program; the script runs it from a folder of its own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/plugin_abi.h"
#include "skinplugin/playlist/list_file.h"
#include "tests/wine/vexillo/bench_clock_win.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace pl = playlist_logic;

namespace {

void Print(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%s: median %.1f ms [%.1f-%.1f] over %zu\n", what, v[v.size() / 2], v.front(),
              v.back(), v.size());
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                  put == bytes.size();
  CloseHandle(h);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  constexpr int kFavourites = 5000, kEntries = 20;
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring folder = exe;
  folder = folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"Quor SCJ\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int f = 1; f <= kFavourites; ++f) {
    pl::ListFile l{"F" + std::to_string(f), 0, false, f == 1, {}, {}, {}};
    for (int i = 0; i < kEntries; ++i) {
      l.paths.push_back("D:\\Music\\Artist " + std::to_string(f) + "\\Album\\" +
                        std::to_string(i) + " - A song of some length.mp3");
      l.names.push_back("A song of some length " + std::to_string(i));
      l.times.push_back("004:1" + std::to_string(i % 10));
    }
    if (!WriteFileBytes(folder + L"MY SCJ_" + std::to_wstring(f) + L".scj", pl::WriteListFile(l)))
      return 1;
  }
  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  const auto add = lib.Export<add_file_fn>("add_file");
  const auto query = lib.Export<text_query_fn>("get_cur_select_filepath");
  std::vector<double> none, one;
  for (int r = 0; r < 2 * runs; ++r) {
    const bool change = r % 2 == 1;
    lib.Create();
    lib.ChangeSkin(L"Z:\\nonexistent-skin-folder");
    vt::Pump(100);
    query();  // the favourites are read by now
    if (change) add("D:\\Music\\new.mp3", "New", 0);
    const double t0 = bench::NowMs();
    lib.Free();
    (change ? one : none).push_back(bench::NowMs() - t0);
    vt::Pump(0);
  }
  std::printf("Wine, exit with %d favourites of %d entries\n", kFavourites, kEntries);
  Print("none changed", none);
  Print("one changed", one);
  return 0;
}
