// Save and load of a 10,000-entry favourite natively: the list-file writer and reader with
// plain file streams, written through a temporary file renamed over the old one as the
// library does. Prints median [min–max]; run by scripts/bench-favourites, not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skinplugin/playlist/list_file.h"
#include "tests/unit/playlist/list_file_bench_data.h"

namespace pl = playlist_logic;
using Clock = std::chrono::steady_clock;

static double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}


int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const pl::ListFile list = bench::TenThousandEntries();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "scj-bench";
  std::filesystem::create_directories(dir);
  const auto file = dir / "MY SCJ_1.scj", temp = dir / "scj1.tmp";
  std::vector<double> save, load, both;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = Clock::now();
    {
      const std::string bytes = pl::WriteListFile(list);
      std::ofstream out(temp, std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::rename(temp, file);
    const auto t1 = Clock::now();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto back = pl::ReadListFile(bytes);
    const auto t2 = Clock::now();
    if (!back || back->paths.size() != 10000) return 1;
    save.push_back(Ms(t0, t1));
    load.push_back(Ms(t1, t2));
    both.push_back(Ms(t0, t2));
  }
  std::printf("native, 10,000 entries, %ju bytes\n",
              static_cast<uintmax_t>(std::filesystem::file_size(file)));
  bench::PrintMedian("save", save);
  bench::PrintMedian("load", load);
  bench::PrintMedian("save + load", both);
  std::filesystem::remove_all(dir);
  return 0;
}
