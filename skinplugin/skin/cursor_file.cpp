#include "skinplugin/skin/cursor_file.h"

#include <cstdlib>

#include "skinplugin/skin/byte_view.h"

namespace skin {
namespace {

constexpr size_t kFileHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr uint32_t kInfoHeader = 40;

uint64_t Stride(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

CursorError CheckImage(ByteView file, size_t offset, size_t size, CursorImage& image) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  if (size >= 4) {
    bool png = true;
    for (size_t i = 0; i < 4; ++i) png = png && file.U8(offset + i) == kPngSignature[i];
    if (png) return CursorError::kPng;
  }
  if (size < kInfoHeader) return CursorError::kBadEntry;
  const uint32_t header = file.U32(offset);
  const int32_t width = static_cast<int32_t>(file.U32(offset + 4));
  const int32_t both_heights = static_cast<int32_t>(file.U32(offset + 8));
  const uint16_t planes = file.U16(offset + 12);
  const uint16_t bits = file.U16(offset + 14);
  const uint32_t compression = file.U32(offset + 16);
  const uint32_t colours_used = file.U32(offset + 32);
  if (header != kInfoHeader || planes != 1 || compression != 0) return CursorError::kBadHeader;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return CursorError::kBadHeader;
  // The height counts the colour image and the AND mask below it.
  if (width < 1 || width > kCursorMaxSide || both_heights < 2 || both_heights % 2 != 0 ||
      both_heights / 2 > kCursorMaxSide)
    return CursorError::kBadSize;
  const int height = both_heights / 2;
  uint64_t colours = 0;
  if (bits <= 8) {
    const uint64_t most = uint64_t{1} << bits;
    if (colours_used > most) return CursorError::kBadPalette;
    colours = colours_used ? colours_used : most;
  } else if (colours_used != 0) {
    return CursorError::kBadPalette;  // readers disagree on whether such a palette is there
  }
  const uint64_t need = kInfoHeader + colours * 4 + Stride(width, bits) * height +
                        Stride(width, 1) * height;
  if (need > size) return CursorError::kShortImage;
  image.offset = offset;
  image.size = size;
  image.width = width;
  image.height = height;
  image.bit_count = bits;
  return CursorError::kNone;
}

}  // namespace

CursorError ValidateCursor(std::span<const uint8_t> bytes, int wanted, CursorImage& out) {
  out = {};
  const ByteView file(bytes);
  if (!file.Has(0, kFileHeader)) return CursorError::kTruncated;
  if (file.U16(0) != 0 || file.U16(2) != 2) return CursorError::kNotACursor;
  const uint16_t count = file.U16(4);
  if (count == 0 || count > kCursorMaxEntries) return CursorError::kBadCount;
  if (!file.Has(kFileHeader, uint64_t{count} * kDirEntry)) return CursorError::kTruncated;

  CursorImage best;
  bool have = false;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t at = kFileHeader + size_t{i} * kDirEntry;
    const uint32_t size = file.U32(at + 8);
    const uint32_t offset = file.U32(at + 12);
    // The image may not overlap the header and directory it is described in.
    if (offset < kFileHeader + size_t{count} * kDirEntry || !file.Has(offset, size))
      return CursorError::kBadEntry;
    CursorImage image;
    if (const CursorError e = CheckImage(file, offset, size, image); e != CursorError::kNone)
      return e;
    image.hot_x = file.U16(at + 4);
    image.hot_y = file.U16(at + 6);
    const auto distance = [wanted](const CursorImage& c) {
      return std::abs(c.width - wanted) + std::abs(c.height - wanted);
    };
    if (!have || distance(image) < distance(best) ||
        (distance(image) == distance(best) && image.bit_count > best.bit_count)) {
      best = image;
      have = true;
    }
  }
  out = best;
  return CursorError::kNone;
}

}  // namespace skin
