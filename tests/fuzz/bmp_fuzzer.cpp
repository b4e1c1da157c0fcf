// libFuzzer target: any bytes as a skin bitmap. A decoded image must be whole and in bounds.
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
  return int(mix & 0);
}
