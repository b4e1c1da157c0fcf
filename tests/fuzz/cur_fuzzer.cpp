// libFuzzer target: any bytes as a skin cursor file. A cursor that passes must hand the system
// only bytes inside the file, with a sound size, header and room for its palette and masks.
#include <cstdint>
#include <cstdlib>

#include "skinplugin/skin/byte_view.h"
#include "skinplugin/skin/cursor_file.h"

namespace {

void CheckPassed(const uint8_t* data, size_t size, const skin::CursorImage& image);

}  // namespace

// Plain cursor files and animated ones (RIFF "ACON", whose first frame is taken) alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const bool animated : {false, true}) {
    skin::CursorImage image;
    const skin::CursorError e = animated ? skin::ValidateAnimatedCursor({data, size}, 32, image)
                                         : skin::ValidateCursor({data, size}, 32, image);
    if (e != skin::CursorError::kNone) {
      if (image.size != 0) std::abort();
      continue;
    }
    CheckPassed(data, size, image);
  }
  return 0;
}

namespace {

void CheckPassed(const uint8_t* data, size_t size, const skin::CursorImage& image) {
  if (image.offset > size || image.size > size - image.offset || image.size < 40) std::abort();
  if (image.width < 1 || image.width > skin::kCursorMaxSide || image.height < 1 ||
      image.height > skin::kCursorMaxSide)
    std::abort();
  const skin::ByteView file({data, size});
  // What the system reads: the header's own fields agree with what was checked.
  if (file.U32(image.offset) != 40 || int32_t(file.U32(image.offset + 4)) != image.width ||
      int32_t(file.U32(image.offset + 8)) != 2 * image.height || file.U16(image.offset + 12) != 1 ||
      file.U16(image.offset + 14) != image.bit_count || file.U32(image.offset + 16) != 0)
    std::abort();
  const uint64_t xor_row = (uint64_t(image.width) * image.bit_count + 31) / 32 * 4;
  const uint64_t and_row = (uint64_t(image.width) + 31) / 32 * 4;
  const uint64_t colours = image.bit_count <= 8 ? (file.U32(image.offset + 32) ? file.U32(image.offset + 32) : 1u << image.bit_count) : 0;
  if (40 + colours * 4 + (xor_row + and_row) * image.height > image.size) std::abort();
}

}  // namespace
