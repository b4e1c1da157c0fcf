/*
 * Builds a bitmap file in memory from front to back: file header, info header, masks, palette,
 * pixel data. WriteBmp works out the pixel offset and the data first, because the file header
 * states both the offset and the total size. The data is either the recipe's RLE stream or the
 * rows from PackRows. Header size and depth go in unchecked, so tests can also write files a
 * decoder must refuse, and the Poke functions overwrite fields of a finished file.
 */
#include "tests/unit/skin/bmp_fixture.h"

namespace fixture {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<uint8_t> PackRows(const BmpRecipe& s) {
  // Rows are rounded up to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
  // bytes, one of them padding. The zero fill below supplies that padding and lets the 1 and 4 bit
  // cases OR their bits in.
  const size_t stride = (size_t(s.width) * s.bits + 31) / 32 * 4;
  std::vector<uint8_t> out(stride * s.height, 0);
  for (int32_t row = 0; row < s.height; ++row) {
    // Rows are stored bottom-up unless the file says top-down.
    const int32_t y = s.top_down ? row : s.height - 1 - row;
    uint8_t* dst = out.data() + size_t(row) * stride;
    for (int32_t x = 0; x < s.width; ++x) {
      const uint32_t v = s.pixels.at(size_t(y) * s.width + x);
      switch (s.bits) {
        // The leftmost pixel takes the highest bit, or the high half of the byte at 4 bits.
        case 1: dst[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
        case 4: dst[x / 2] |= uint8_t((v & 0xF) << (x % 2 ? 0 : 4)); break;
        case 8: dst[x] = uint8_t(v); break;
        case 16: dst[2 * x] = uint8_t(v), dst[2 * x + 1] = uint8_t(v >> 8); break;
        case 24: dst[3 * x] = uint8_t(v), dst[3 * x + 1] = uint8_t(v >> 8), dst[3 * x + 2] = uint8_t(v >> 16); break;
        case 32:
          for (int i = 0; i < 4; ++i) dst[4 * x + i] = uint8_t(v >> (8 * i));
          break;
      }
    }
  }
  return out;
}

}  // namespace

void Poke16(std::vector<uint8_t>& file, size_t at, uint16_t v) {
  file.at(at) = uint8_t(v);
  file.at(at + 1) = uint8_t(v >> 8);
}

void Poke32(std::vector<uint8_t>& file, size_t at, uint32_t v) {
  Poke16(file, at, uint16_t(v));
  Poke16(file, at + 2, uint16_t(v >> 16));
}

std::vector<uint8_t> WriteBmp(const BmpRecipe& s) {
  const bool core = s.header_size == 12;
  // A 40-byte header has no room for the masks, so they follow it and push the pixels back by 12
  // bytes.
  const bool masks_after_header = s.header_size == 40 && s.compression == 3;
  const size_t entry = core ? 3 : 4;
  const size_t pixel_offset = 14 + s.header_size + (masks_after_header ? 12 : 0) + s.palette.size() * entry;
  const std::vector<uint8_t> data = (s.compression == 1 || s.compression == 2) ? s.rle : PackRows(s);

  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, uint32_t(pixel_offset + data.size()));
  Put32(out, 0);
  Put32(out, uint32_t(pixel_offset));
  Put32(out, s.header_size);
  if (core) {
    Put16(out, uint16_t(s.width));
    // This height has no sign, so a core recipe must leave top_down false; PackRows would
    // otherwise turn the rows over without the header telling.
    Put16(out, uint16_t(s.height));
    Put16(out, 1);
    Put16(out, s.bits);
  } else {
    Put32(out, uint32_t(s.width));
    Put32(out, uint32_t(s.top_down ? -s.height : s.height));
    Put16(out, 1);
    Put16(out, s.bits);
    Put32(out, s.compression);
    Put32(out, uint32_t(data.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, s.colours_used);
    Put32(out, 0);
    // Later headers: the three masks, then alpha mask, colour space and the rest left zero.
    if (s.header_size > 40) {
      for (uint32_t m : s.masks) Put32(out, m);
      // The fields and masks so far make 52 header bytes, so a 52-byte header gains nothing here
      // and a 124-byte one gains 72.
      out.resize(14 + s.header_size, 0);
    }
  }
  if (masks_after_header)
    for (uint32_t m : s.masks) Put32(out, m);
  for (uint32_t c : s.palette) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
    out.push_back(uint8_t(c >> 16));
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace fixture
