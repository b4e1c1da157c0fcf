// Build step: writes the demo tune to the path given.
#include <cstdio>

#include "plugins/demo/demo_tune.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_tune OUT.wav\n");
    return 2;
  }
  const auto bytes = demo::WavFile(demo::RenderTune());
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok ? 0 : 1;
}
