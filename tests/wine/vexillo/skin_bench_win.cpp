// Skin switch speed under Wine with a skin of real-world make: 35 entries in a folder inside
// the archive - the eleven main-window sheets (8-bit and 24-bit, classic sizes), pledit.bmp and
// seven other bitmaps real skins carry, four text files and twelve cursors - about 100 KB
// packed. Times `rounds` runs each of change_cur_skins(archive), change_cur_skins(folder) with
// the same files, and reading the archive into memory alone, and prints median [min-max] in
// milliseconds. Leaves the archive at argv[1] for scripts/bench-skin, which times
// `unzip -o -j` of the same file between runs of this program.
//   vexillo_bench.exe <archive path to write> [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "skinplugin/skin/skin_source_win.h"
#include "tests/unit/skin/bmp_fixture.h"
#include "tests/unit/skin/cur_fixture.h"
#include "tests/unit/skin/zip_fixture.h"
#include "tests/wine/vexillo/skin_maker.h"
#include "tests/wine/vexillo/bench_clock_win.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace {

struct Figures {
  double median, min, max;
};

template <typename F>
Figures Time(int rounds, F&& run) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double start = bench::NowMs();
    run();
    times.push_back(bench::NowMs() - start);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front(), times.back()};
}

void Print(const char* name, const Figures& f) {
  printf("%s %.2f [%.2f-%.2f]\n", name, f.median, f.min, f.max);
}

// Pictures drawn as skins are: areas of few colours with gradients and some grain, which packs
// to roughly what real sheets pack to.
uint32_t Texture(int x, int y, int seed, std::mt19937& random) {
  const uint32_t base = ((x / 9 + y / 7 + seed) % 6) * 36 + (y % 13 < 2 ? 20 : 0);
  return (base + (random() % 8 == 0 ? random() % 6 : 0)) & 0xFF;
}

std::vector<uint8_t> Sheet8(int width, int height, int seed) {
  std::mt19937 random(seed);
  fixture::BmpRecipe r{.width = width, .height = height, .bits = 8};
  for (uint32_t i = 0; i < 256; ++i) r.palette.push_back((i * 0x010203u + seed * 0x0A0B0Cu) & 0xFFFFFF);
  r.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) r.pixels[static_cast<size_t>(y) * width + x] = Texture(x, y, seed, random);
  return fixture::WriteBmp(r);
}

std::vector<uint8_t> Sheet24(const vt::SheetPicture& sheet, int seed) {
  std::mt19937 random(seed);
  vt::SheetPicture p = sheet;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint32_t& px = p.pixels[static_cast<size_t>(y) * p.width + x];
      px ^= Texture(x, y, seed, random) % 8 * 0x010101;
    }
  return vt::BmpFile(p);
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The skin's files: name -> bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RealWorldSkin() {
  const vt::MadeSkin made = vt::MakeSkin(1, {{"volume.bmp", {68, 433}}, {"balance.bmp", {68, 433}},
                                             {"nums_ex.bmp", {108, 13}}});
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  int seed = 1;
  // Real skins mix depths: the large sheets are often 8-bit, the small ones 24-bit.
  for (const char* eight : {"main.bmp", "titlebar.bmp", "cbuttons.bmp", "shufrep.bmp",
                            "volume.bmp", "balance.bmp"}) {
    const vt::SheetPicture& p = made.sheets.at(eight);
    files.push_back({eight, Sheet8(p.width, p.height, seed++)});
  }
  for (const char* full : {"posbar.bmp", "nums_ex.bmp", "playpaus.bmp", "monoster.bmp", "text.bmp"})
    files.push_back({full, Sheet24(made.sheets.at(full), seed++)});
  const struct { const char* name; int w, h; } others[] = {
      {"pledit.bmp", 280, 186}, {"eqmain.bmp", 275, 315}, {"eq_ex.bmp", 275, 82},
      {"gen.bmp", 194, 109},   {"genex.bmp", 190, 104},  {"mb.bmp", 234, 119},
      {"video.bmp", 233, 119}, {"avs.bmp", 97, 188},
  };
  for (const auto& o : others) files.push_back({o.name, Sheet8(o.w, o.h, seed++)});
  files.push_back({"PLEDIT.TXT", Text("[Text]\r\nNormal=#00FF00\r\nCurrent=#FFFFFF\r\n"
                                      "NormalBG=#000000\r\nSelectedBG=#0000FF\r\nFont=Arial\r\n")});
  std::string viscolor;
  for (int i = 0; i < 24; ++i) viscolor += std::to_string(i * 10) + "," + std::to_string(200 - i * 5) + ",40, // colour " + std::to_string(i) + "\r\n";
  files.push_back({"VISCOLOR.TXT", Text(viscolor)});
  files.push_back({"region.txt", Text("[Normal]\r\nNumPoints=4\r\nPointList=0,0,275,0,275,116,0,116\r\n")});
  files.push_back({"readme.txt", Text(std::string(1500, 'r'))});
  int hot = 0;
  for (const char* cur : {"close.cur", "Mainmenu.cur", "Min.cur", "Normal.cur", "Posbar.cur",
                          "Songname.cur", "Titlebar.cur", "Volbal.cur", "Volbar.cur", "Winbut.cur",
                          "Wsnormal.cur", "Pnormal.cur"}) {
    files.push_back({cur, fixture::WriteCur({.images = {{.bits = 4, .hot_x = uint16_t(hot % 32),
                                                          .hot_y = uint16_t(hot / 2 % 32),
                                                          .seed = uint8_t(hot)}}})});
    ++hot;
  }
  return files;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fwprintf(stderr, L"usage: vexillo_bench <archive to write> [rounds]\n");
    return 2;
  }
  const std::wstring archive = wt::FromUnixPath(argv[1]);
  const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;

  const auto files = RealWorldSkin();
  fixture::ZipWriter zip;
  for (const auto& [name, bytes] : files) zip.Add({.name = "Bench/" + name, .content = bytes});
  const std::vector<uint8_t> packed = zip.Finish();
  if (!wt::WriteBytes(archive, std::string(packed.begin(), packed.end()))) return 1;
  size_t unpacked = 0;
  for (const auto& f : files) unpacked += f.second.size();
  wt::TempFolder temp(L"vxbench");
  const std::wstring folder = temp.Path(L"Bench");
  vt::WriteFiles(folder, files);

  vt::FakeHost host;
  const vt::Library& lib = vt::Library::Get();
  lib.Create();
  for (int i = 0; i < 3; ++i) lib.ChangeSkin(archive);  // first showing and warm caches
  vt::Pump(100);

  // Interleaved, so that a change in the machine's load touches all three alike.
  std::vector<double> wsz, dir, read;
  for (int i = 0; i < rounds; ++i) {
    wsz.push_back(Time(1, [&] { lib.ChangeSkin(archive); }).median);
    dir.push_back(Time(1, [&] { lib.ChangeSkin(folder); }).median);
    read.push_back(Time(1, [&] { skin::SkinSource::Archive(archive); }).median);
  }
  lib.Free();
  auto figures = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return Figures{v[v.size() / 2], v.front(), v.back()};
  };
  printf("archive_bytes %zu\n", packed.size());
  printf("unpacked_bytes %zu\n", unpacked);
  printf("entries %zu\n", files.size());
  printf("rounds %d\n", rounds);
  Print("switch_wsz_ms", figures(wsz));
  Print("switch_folder_ms", figures(dir));
  Print("read_archive_ms", figures(read));
  return 0;
}
