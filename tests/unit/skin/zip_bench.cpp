// Extraction speed of a skin-sized archive: ExtractAllFlat into a real folder against
// `unzip -o -j -q` of the same archive, both repeated; prints milliseconds per extraction
// and the ratio (ours / unzip; below 1 means faster).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "skinplugin/skin/zip_reader.h"
#include "tests/unit/skin/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

// Writes straight to disk under the reduced name, so the timing includes real file creation. The
// folder must exist before the first write, since opening a file does not create it.
class FolderSink : public skin::FileSink {
 public:
  explicit FolderSink(fs::path folder) : folder_(std::move(folder)) {}
  bool Exists(const skin::EntryName& name) override { return fs::exists(folder_ / name.bytes); }
  bool Write(const skin::EntryName& name, std::span<const uint8_t> bytes) override {
    std::ofstream out(folder_ / name.bytes, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // False also when the file could not be opened, as a write to a failed stream leaves it
    // failed.
    return bool(out);
  }

 private:
  fs::path folder_;
};

// About 100 KB packed: eleven bitmaps of skin sizes with some texture, a text file, a folder.
std::vector<uint8_t> SkinSizedArchive() {
  const struct {
    const char* name;
    int w, h;
  } sheets[] = {{"main.bmp", 275, 116},   {"titlebar.bmp", 344, 87}, {"cbuttons.bmp", 136, 36},
                {"shufrep.bmp", 92, 85},  {"posbar.bmp", 307, 10},   {"volume.bmp", 68, 433},
                {"balance.bmp", 47, 433}, {"nums_ex.bmp", 108, 13},  {"playpaus.bmp", 42, 9},
                {"monoster.bmp", 58, 24}, {"text.bmp", 155, 18},     {"pledit.bmp", 280, 186}};
  fixture::ZipWriter w;
  w.Add({.name = "BenchSkin/", .deflate = false});
  // A fixed seed gives the same archive on every run, so timings can be compared.
  uint32_t seed = 7;
  for (const auto& s : sheets) {
    std::vector<uint8_t> bytes(54 + size_t(s.w) * s.h * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
      seed = seed * 1103515245 + 12345;
      // Runs of 24 equal bytes step through 13 levels, and about one byte in five gets noise of 0
      // to 3. That leaves the data compressible but not trivially so. The largest value is 12 * 19
      // + 3 = 231, so nothing wraps.
      bytes[i] = uint8_t((i / 24 % 13) * 19 + ((seed >> 16) % 5 == 0 ? (seed >> 20) & 3 : 0));
    }
    w.Add({.name = std::string("BenchSkin/") + s.name, .content = bytes});
  }
  w.Add({.name = "BenchSkin/pledit.txt", .content = fixture::Bytes("[Text]\r\nNormal=#00FF00\r\n")});
  return w.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  // The process id keeps two runs at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("zip_bench_" + std::to_string(::getpid()));
  fs::create_directories(root / "ours");
  fs::create_directories(root / "unzip");
  const std::vector<uint8_t> zip = SkinSizedArchive();
  const fs::path archive = root / "skin.wsz";
  std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));

  using clock = std::chrono::steady_clock;
  double ours_ms = 0, unzip_ms = 0;
  for (int i = 0; i < rounds; ++i) {
    // Emptying the folder stays outside the timed span, and it makes every round create its files
    // anew instead of overwriting them.
    fs::remove_all(root / "ours");
    fs::create_directories(root / "ours");
    // Reading the file is part of the work, as on the Win32 side.
    auto start = clock::now();
    std::ifstream in(archive, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    FolderSink sink(root / "ours");
    const skin::ZipResult r = skin::ExtractAllFlat(bytes, sink);
    ours_ms += std::chrono::duration<double, std::milli>(clock::now() - start).count();
    // Twelve bitmaps and pledit.txt make 13; the folder entry writes no file. Adding a sheet to
    // the archive means changing this number and the one printed at the end.
    if (!r.ok() || r.written.size() != 13) {
      std::fprintf(stderr, "extraction failed\n");
      return 1;
    }
  }
  // -o overwrites without asking, so the run cannot stall on a prompt; -j drops folders, to match
  // the flat extraction; -q keeps terminal output out of the timing.
  const std::string command = "unzip -o -j -q '" + archive.string() + "' -d '" + (root / "unzip").string() + "'";
  for (int i = 0; i < rounds; ++i) {
    fs::remove_all(root / "unzip");
    auto start = clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "unzip failed\n");
      return 1;
    }
    unzip_ms += std::chrono::duration<double, std::milli>(clock::now() - start).count();
  }
  // The cost of starting a process at all, so unzip's own work can be read off.
  double spawn_ms = 0;
  // Goes through std::system like the unzip runs, so the shell's start is counted in both and
  // cancels in the subtraction.
  for (int i = 0; i < rounds; ++i) {
    auto start = clock::now();
    if (std::system("true") != 0) return 1;
    spawn_ms += std::chrono::duration<double, std::milli>(clock::now() - start).count();
  }
  fs::remove_all(root);
  std::printf("archive %zu bytes, 13 files, %d rounds\n", zip.size(), rounds);
  std::printf("ExtractAllFlat  %.3f ms per extraction\n", ours_ms / rounds);
  std::printf("unzip -o -j     %.3f ms per extraction (process start included)\n", unzip_ms / rounds);
  std::printf("starting a process %.3f ms (unzip's own work about %.3f ms)\n", spawn_ms / rounds,
              (unzip_ms - spawn_ms) / rounds);
  // With totals of 150 ms for ours, 400 for unzip and 100 for starting processes, the ratios are
  // 0.375 and 0.5. The floor of 1e-9 below keeps the second division from a zero or negative
  // divisor when timing noise makes the process starts look slower than unzip.
  std::printf("ratio ours/unzip %.3f (against unzip's own work %.3f)\n", ours_ms / unzip_ms,
              ours_ms / std::max(unzip_ms - spawn_ms, 1e-9));
  return 0;
}
