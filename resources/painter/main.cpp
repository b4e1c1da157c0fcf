// skin_painter OUT_DIR: draws the built-in skin, cursors and icons into OUT_DIR and writes the
// resource scripts that embed them. Run at build time.
#include <cstdio>

#include "resources/painter/painter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_painter OUT_DIR\n");
    return 2;
  }
  const auto files = painter::PaintAll(argv[1]);
  return painter::WriteAll(argv[1], files) ? 0 : 1;
}
