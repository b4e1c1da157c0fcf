/*
 * Decodes a bitmap in two stages: CheckBmp parses the headers into a plan and proves that
 * uncompressed pixel data is all there, then DecodeBmpInto writes the pixels from that plan. The
 * plain row decoder does no bounds checks, so the plan must come from a successful CheckBmp on the
 * same bytes. The length of RLE data is not known in advance, so its decoder checks as it reads.
 * DecodeBmp runs both stages and hands the image over only when both succeed.
 */
#include "skinplugin/skin/bmp_image.h"
#include "skinplugin/skin/byte_view.h"

#include <algorithm>
#include <bit>

namespace skin {
namespace {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

using Bytes = ByteView;

uint32_t Bgra(uint8_t r, uint8_t g, uint8_t b) { return kOpaqueBlack | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;

  // `max` is the mask moved down to bit 0, and so the channel's largest value: 0x03E0 gives shift
  // 5 and max 31.
  static Channel From(uint32_t mask) {
    Channel c;
    c.mask = mask;
    // countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined, so a zero mask leaves
    // early with max 0.
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    return c;
  }
  // Adding one to an unbroken run of ones clears it: 31 & 32 is 0, while the gapped 5 & 6 is 4. A
  // full 32-bit mask wraps to 0 and passes, as does an empty one.
  bool Contiguous() const { return (max & (max + 1)) == 0; }
  uint8_t Of(uint32_t pixel) const {
    if (max == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    // Channels of 8 bits or more keep their top eight, which also avoids overflow in the product
    // below. Narrower ones are scaled with rounding: 16 of 31 becomes (16 * 255 + 15) / 31 = 132.
    if (max >= 255) return uint8_t(v >> (std::bit_width(max) - 8));
    return uint8_t((v * 255 + max / 2) / max);
  }
};

using Header = BmpPlan;

bool AllowedBits(const Header& h, bool core) {
  switch (h.compression) {
    case kBiRgb:
      return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 24 ||
             (!core && (h.bits == 16 || h.bits == 32));
    case kBiRle8: return h.bits == 8;
    case kBiRle4: return h.bits == 4;
    case kBiBitFields: return h.bits == 16 || h.bits == 32;
  }
  return false;
}

BmpError ReadHeader(const Bytes& f, Header& h) {
  // The four bytes past the file header are the info header's own size, which decides the layout
  // of the rest.
  if (!f.Has(0, kFileHeaderSize + 4)) return BmpError::kTruncated;
  if (f.U8(0) != 'B' || f.U8(1) != 'M') return BmpError::kBadSignature;
  const uint32_t size = f.U32(kFileHeaderSize);
  if (size != 12 && size != 40 && size != 52 && size != 56 && size != 108 && size != 124)
    return BmpError::kBadHeaderSize;
  if (!f.Has(kFileHeaderSize, size)) return BmpError::kTruncated;
  const size_t at = kFileHeaderSize;
  const bool core = size == 12;
  size_t header_end = at + size;
  if (core) {
    // The core header has 16-bit sides and no compression field, so `compression` stays 0,
    // uncompressed.
    h.width = f.U16(at + 4);
    h.height = f.U16(at + 6);
    h.bits = f.U16(at + 10);
    h.palette_entry = 3;
  } else {
    h.width = int32_t(f.U32(at + 4));
    // Widened to 64 bits before it is negated, because -2147483648 has no positive 32-bit
    // counterpart; that height then fails the side limit.
    const int64_t height = int32_t(f.U32(at + 8));
    h.top_down = height < 0;
    h.height = height < 0 ? -height : height;
    h.bits = f.U16(at + 14);
    h.compression = f.U32(at + 16);
    h.colours_used = f.U32(at + 32);
  }
  if (h.width <= 0 || h.height == 0 || h.width > kBmpMaxSide || h.height > kBmpMaxSide)
    return BmpError::kBadDimensions;
  if (h.compression > kBiBitFields) return BmpError::kUnsupportedCompression;
  if (!AllowedBits(h, core)) return BmpError::kBadBitCount;
  // Windows draws compressed bitmaps bottom-up only.
  if (h.top_down && (h.compression == kBiRle8 || h.compression == kBiRle4)) return BmpError::kUnsupportedCompression;
  if (h.compression == kBiBitFields) {
    // The masks follow a plain info header, and are part of the later headers.
    const size_t masks_at = size == 40 ? header_end : at + 40;
    // Both cases put the masks at offset 54. The 40-byte header does not count them in its size,
    // so here the palette start has to move on to 66.
    if (size == 40) header_end += 12;
    if (!f.Has(masks_at, 12)) return BmpError::kTruncated;
    for (int i = 0; i < 3; ++i) h.masks[i] = f.U32(masks_at + 4 * i);
  } else if (h.bits == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (h.bits == 32) {
    h.masks[0] = 0x00FF0000, h.masks[1] = 0x0000FF00, h.masks[2] = 0x000000FF;
  }
  if (h.bits == 16 || h.bits == 32) {
    const uint32_t limit = h.bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    uint32_t seen = 0;
    for (uint32_t m : h.masks) {
      // Each mask must fit the pixel size, share no bit with an earlier one and be a single run. A
      // zero mask passes, and its channel then reads as 0.
      if ((m & ~limit) || (seen & m) || !Channel::From(m).Contiguous()) return BmpError::kBadBitFields;
      seen |= m;
    }
  }
  h.palette_start = header_end;
  return BmpError::kNone;
}

// Palette entries past the count or past the end of the file read as black.
std::vector<uint32_t> ReadPalette(const Bytes& f, const Header& h) {
  if (h.bits > 8) return {};
  // Sized by bit depth, whatever the file declares, so no pixel index can fall outside: 4 bits
  // give 16 entries even when only 10 are stored.
  std::vector<uint32_t> palette(size_t(1) << h.bits, kOpaqueBlack);
  size_t count = palette.size();
  if (h.colours_used != 0 && h.colours_used < count) count = h.colours_used;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t at = h.palette_start + uint64_t(i) * h.palette_entry;
    if (!f.Has(at, h.palette_entry)) break;
    palette[i] = Bgra(f.U8(at + 2), f.U8(at + 1), f.U8(at));
  }
  return palette;
}

void DecodeRows(const Bytes& f, size_t data, const Header& h, const std::vector<uint32_t>& palette, uint32_t* out) {
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
  // bytes. CheckBmp uses the same formula, so the two must change together.
  const uint64_t stride = (uint64_t(h.width) * h.bits + 31) / 32 * 4;
  const Channel r = Channel::From(h.masks[0]), g = Channel::From(h.masks[1]), b = Channel::From(h.masks[2]);
  for (int64_t row = 0; row < h.height; ++row) {
    // `y` counts from the top in either orientation, so a height crop keeps the top of the
    // picture: in a bottom-up file of 10 rows, row 0 lands on y = 9.
    const int64_t y = h.top_down ? row : h.height - 1 - row;
    if (y >= h.keep_height) continue;
    const uint8_t* src = f.At(static_cast<size_t>(data + row * stride));
    uint32_t* dst = out + y * h.keep_width;
    for (int64_t x = 0; x < h.keep_width; ++x) {
      switch (h.bits) {
        // The leftmost pixel is in the highest bits: x = 1 reads bit 6 of the first byte here, and
        // the low nibble in the 4-bit case.
        case 1: dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
        case 8: dst[x] = palette[src[x]]; break;
        case 24: dst[x] = Bgra(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
        case 16: {
          const uint32_t p = src[2 * x] | src[2 * x + 1] << 8;
          dst[x] = Bgra(r.Of(p), g.Of(p), b.Of(p));
          break;
        }
        case 32: {
          const uint32_t p = uint32_t(src[4 * x]) | uint32_t(src[4 * x + 1]) << 8 | uint32_t(src[4 * x + 2]) << 16 |
                             uint32_t(src[4 * x + 3]) << 24;
          dst[x] = Bgra(r.Of(p), g.Of(p), b.Of(p));
          break;
        }
      }
    }
  }
}

// RLE8 / RLE4, always bottom-up. Pixels the data skips (delta, short rows) stay black.
// Data that ends before the last row is reached is a damaged file; a missing end marker
// after the last row has started is forgiven, as many writers leave it out.
BmpError DecodeRle(const Bytes& f, size_t pos, const Header& h, const std::vector<uint32_t>& palette, uint32_t* out) {
  const bool four = h.compression == kBiRle4;
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  // A pixel outside the kept part is dropped, but x still advances so that later ones land in the
  // right column. x stops at the width, so an overlong run never spills into the next row.
  auto put = [&](uint8_t index) {
    const int64_t top_row = h.height - 1 - y;
    if (x < h.keep_width && y < h.height && top_row < h.keep_height)
      out[top_row * h.keep_width + x] = palette[index];
    x = std::min<int64_t>(x + 1, h.width);
  };
  const size_t end = f.size();
  while (y < h.height) {
    if (pos + 2 > end) return y == h.height - 1 ? BmpError::kNone : BmpError::kBadRle;
    const uint8_t count = f.U8(pos), value = f.U8(pos + 1);
    pos += 2;
    if (count > 0) {
      // In RLE4 a run alternates the two nibbles: count 3 with value 0x5A writes 5, A, 5.
      for (int i = 0; i < count && x < h.width; ++i) put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    switch (value) {
      case 0: x = 0, ++y; break;  // end of line
      case 1: return BmpError::kNone;  // end of bitmap
      case 2:  // delta
        if (pos + 2 > end) return BmpError::kBadRle;
        x = std::min<int64_t>(x + f.U8(pos), h.width);
        // The move may carry y past the top row, which ends the loop as a complete picture.
        y += f.U8(pos + 1);
        pos += 2;
        break;
      default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
        // Five 4-bit pixels take 3 bytes plus 1 of padding. Only the data bytes are checked: if
        // the padding is absent, `pos` passes the end and the test at the top of the loop catches
        // it.
        const size_t bytes = four ? (value + 1) / 2 : value;
        if (!f.Has(pos, bytes)) return BmpError::kBadRle;
        for (int i = 0; i < value; ++i) {
          const uint8_t byte = f.U8(pos + (four ? i / 2 : i));
          put(four ? ((i & 1) ? byte & 0xF : byte >> 4) : byte);
        }
        pos += bytes + (bytes & 1);
        break;
      }
    }
  }
  return BmpError::kNone;
}

}  // namespace

ColourValue BmpImage::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return kInvalidColour;
  const uint32_t p = pixels[size_t(y) * width + x];
  // Swaps red and blue and drops alpha: stored 0xFF112233 gives 0x00332211. The top byte is 0, so
  // no real pixel can equal kInvalidColour.
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
}

BmpError CheckBmp(std::span<const uint8_t> file, BmpPlan& plan, const BmpFit& fit) {
  plan = BmpPlan{};
  const Bytes f(file);
  Header h;
  if (BmpError e = ReadHeader(f, h); e != BmpError::kNone) return e;
  // ReadHeader has proved the first 18 bytes present, so this read needs no check of its own.
  const uint32_t data = f.U32(10);
  if (data < h.palette_start || data > f.size()) return BmpError::kBadPixelOffset;
  const bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
  if (!rle) {
    const uint64_t stride = (uint64_t(h.width) * h.bits + 31) / 32 * 4;
    // Both sides are at most 4096 by now, so the product cannot overflow.
    if (!f.Has(data, stride * h.height)) return BmpError::kTruncated;
  }
  // Cropping comes before the limit test: a width of 600 against a maximum of 500 becomes 500 if
  // cropped and is refused if not. The pixel limit still uses the full declared size.
  h.keep_width = fit.crop_width ? std::min<int64_t>(h.width, fit.max_width) : h.width;
  h.keep_height = fit.crop_height ? std::min<int64_t>(h.height, fit.max_height) : h.height;
  if (h.keep_width > fit.max_width || h.keep_height > fit.max_height || h.keep_width <= 0 ||
      h.keep_height <= 0 || uint64_t(h.width) * uint64_t(h.height) > fit.max_pixels)
    return BmpError::kOverLimit;
  h.data = data;
  plan = h;
  return BmpError::kNone;
}

BmpError DecodeBmpInto(std::span<const uint8_t> file, const BmpPlan& h, uint32_t* pixels) {
  const Bytes f(file);
  const std::vector<uint32_t> palette = ReadPalette(f, h);
  if (h.rle()) {
    // Pixels the data skips stay black; plain rows write every pixel, so need no fill.
    std::fill_n(pixels, size_t(h.keep_width * h.keep_height), kOpaqueBlack);
    return DecodeRle(f, h.data, h, palette, pixels);
  }
  DecodeRows(f, h.data, h, palette, pixels);
  return BmpError::kNone;
}

BmpError DecodeBmp(std::span<const uint8_t> file, BmpImage& out, const BmpFit& fit) {
  out = BmpImage{};
  BmpPlan plan;
  if (BmpError e = CheckBmp(file, plan, fit); e != BmpError::kNone) return e;
  // Decoding goes into a local image, so a kBadRle halfway leaves `out` empty.
  BmpImage image;
  image.width = int(plan.keep_width);
  image.height = int(plan.keep_height);
  image.pixels.resize(size_t(plan.keep_width * plan.keep_height));
  if (BmpError e = DecodeBmpInto(file, plan, image.pixels.data()); e != BmpError::kNone) return e;
  out = std::move(image);
  return BmpError::kNone;
}

}  // namespace skin
