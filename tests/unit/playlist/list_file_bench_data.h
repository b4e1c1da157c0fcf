// What both list-file benchmarks (native and under Wine) save and load, and how they print, so
// that their figures compare the same work.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skinplugin/playlist/list_file.h"

namespace bench {

// A favourite of 10,000 entries with paths, display names and times as real libraries have them.
inline playlist_logic::ListFile TenThousandEntries() {
  playlist_logic::ListFile list{"bench", 0, false, true, {}, {}, {}};
  for (int i = 0; i < 10000; ++i) {
    list.paths.push_back("D:\\Music\\Artist " + std::to_string(i % 97) + "\\Album\\" +
                         std::to_string(i) + " - Track.mp3");
    list.names.push_back("Artist " + std::to_string(i % 97) + " - Track " + std::to_string(i));
    list.times.push_back("00" + std::to_string(3 + i % 5) + ":" + std::to_string(10 + i % 50));
  }
  return list;
}

// median [min-max] in ms.
inline void PrintMedian(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-28s %.2f ms [%.2f-%.2f] over %zu\n", what, v[v.size() / 2], v.front(), v.back(),
              v.size());
}

}  // namespace bench
