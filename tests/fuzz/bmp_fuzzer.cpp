// libFuzzer target: any bytes as a skin bitmap. A decoded image must be whole and in bounds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "skinplugin/skin/bmp_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skin::BmpImage image;
  const skin::BmpError e = skin::DecodeBmp({data, size}, image);
  if (e != skin::BmpError::kNone) {
    if (!image.pixels.empty()) std::abort();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > skin::kBmpMaxSide || image.height > skin::kBmpMaxSide)
    std::abort();
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
  uint32_t mix = 0;
  for (uint32_t p : image.pixels) mix ^= p;  // every pixel was written (sanitizers see reads)
  if (image.ReadPixel(image.width - 1, image.height - 1) == skin::kInvalidColour) std::abort();
  if (image.ReadPixel(image.width, 0) != skin::kInvalidColour) std::abort();
  // Cut to a small top-left part, as sheets larger than the classic ones are: the same pixels.
  skin::BmpImage cut;
  const skin::BmpFit fit{7, 5, uint64_t{1} << 24, true, true};
  if (skin::DecodeBmp({data, size}, cut, fit) != skin::BmpError::kNone) std::abort();
  if (cut.width != std::min(image.width, 7) || cut.height != std::min(image.height, 5)) std::abort();
  for (int y = 0; y < cut.height; ++y)
    for (int x = 0; x < cut.width; ++x)
      if (cut.ReadPixel(x, y) != image.ReadPixel(x, y)) std::abort();
  return int(mix & 0);
}
