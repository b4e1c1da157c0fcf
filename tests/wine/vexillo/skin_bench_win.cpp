// Skin switch speed under Wine: change_cur_skins with a skin-sized .wsz (unpack, decode, lay
// out, draw), the same skin from a folder, and the unpacking alone. Prints the median of each
// over `rounds` runs (default 20) and leaves the archive at argv[1] for the comparison with
// unzip that scripts/bench-skin makes.
//   vexillo_bench.exe <archive path to write> [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "skinplugin/skin/skin_source_win.h"
#include "tests/wine/vexillo/skin_maker.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace {

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename F>
double MedianMs(int rounds, F&& run) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double start = NowMs();
    run();
    times.push_back(NowMs() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A generated skin with some texture, so that it packs like a real one (about 100 KB).
vt::MadeSkin TexturedSkin() {
  vt::MadeSkin made = vt::MakeSkin(1);
  std::mt19937 random(7);
  for (auto& [name, sheet] : made.sheets) {
    for (uint32_t& px : sheet.pixels) {
      if (random() % 4 == 0) px ^= random() & 0x070707;
    }
    made.files[name] = vt::BmpFile(sheet);
  }
  return made;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fwprintf(stderr, L"usage: vexillo_bench <archive to write> [rounds]\n");
    return 2;
  }
  const std::wstring archive = wt::FromUnixPath(argv[1]);
  const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;

  const vt::MadeSkin made = TexturedSkin();
  const std::vector<uint8_t> zip = vt::ZipOf(made, "Bench/");
  if (!wt::WriteBytes(archive, std::string(zip.begin(), zip.end()))) return 1;
  wt::TempFolder temp(L"vxbench");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files(made.files.begin(),
                                                                  made.files.end());
  const std::wstring folder = temp.Path(L"Bench");
  vt::WriteFiles(folder, files);

  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  lib.Create();
  for (int i = 0; i < 3; ++i) lib.ChangeSkin(archive);  // first showing and warm caches
  vt::Pump(100);

  const double switch_wsz = MedianMs(rounds, [&] { lib.ChangeSkin(archive); });
  const double switch_folder = MedianMs(rounds, [&] { lib.ChangeSkin(folder); });
  const std::wstring unpack = skin::UnpackFolder();
  const double extract = MedianMs(rounds, [&] {
    skin::PrepareUnpackFolder(unpack);
    skin::UnpackArchive(archive, unpack);
  });
  skin::RemoveUnpackFolder(unpack);
  lib.Free();

  printf("archive_bytes %zu\n", zip.size());
  printf("rounds %d\n", rounds);
  printf("switch_wsz_ms %.2f\n", switch_wsz);
  printf("switch_folder_ms %.2f\n", switch_folder);
  printf("extract_ms %.2f\n", extract);
  return 0;
}
