/*
 * Builds bitmap, icon and cursor files in memory by appending bytes, and reads the bitmaps back.
 * Numbers are written byte by byte, so the files are little-endian on any machine. Icons and
 * cursors share one path: the images are encoded first, because the directory in front of them
 * must state their sizes and offsets.
 */
#include "resources/painter/formats.h"

namespace painter {
namespace {

// The low byte goes first, so 0x1234 becomes 34 12; bits above the sixteenth are dropped.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void PutInfoHeader(Bytes& b, int width, int height, int bits, uint32_t image_size) {
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);  // BI_RGB
  Put32(b, image_size);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
}

// The DIB of one icon or cursor image: header with doubled height, BGRA rows bottom-up, then
// the AND mask (1 = transparent), rows padded to 32 bits.
Bytes IconDib(const Image& img) {
  const int w = img.width(), h = img.height();
  // One bit per pixel, rounded up to whole groups of 4 bytes: a width of 32 takes 4 bytes, 33
  // takes 8.
  const int mask_stride = ((w + 31) / 32) * 4;
  Bytes b;
  // The height counts the colour rows and the mask rows together, so a 32-pixel image states 64.
  PutInfoHeader(b, w, h * 2, 32, static_cast<uint32_t>(w * h * 4 + mask_stride * h));
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgba c = img.At(x, y);
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
      b.push_back(c.a);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(static_cast<size_t>(mask_stride), 0);
    for (int x = 0; x < w; ++x) {
      // The highest bit is the leftmost pixel: x = 10 sets 0x20 in byte 1. The mask has no half
      // tones, so alpha is cut at 128.
      if (img.At(x, y).a < 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// ICONDIR and its entries; kind 1 is an icon, 2 a cursor (whose planes and bit count carry the
// hotspot instead).
Bytes IconFile(int kind, const std::vector<Image>& images, int hot_x, int hot_y) {
  Bytes out;
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(kind));
  Put16(out, static_cast<uint32_t>(images.size()));
  std::vector<Bytes> dibs;
  for (const Image& img : images) dibs.push_back(IconDib(img));
  // The data begins after the 6-byte header and 16 bytes per entry; for two images that is 38.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].width() & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<uint8_t>(images[i].height() & 0xFF));
    out.push_back(0);
    out.push_back(0);
    if (kind == 1) {
      Put16(out, 1);
      Put16(out, 32);
    } else {
      Put16(out, static_cast<uint32_t>(hot_x));
      Put16(out, static_cast<uint32_t>(hot_y));
    }
    Put32(out, static_cast<uint32_t>(dibs[i].size()));
    Put32(out, offset);
    // Offsets grow in the order in which the images are appended below, so both loops must keep
    // the same order.
    offset += static_cast<uint32_t>(dibs[i].size());
  }
  for (const Bytes& d : dibs) out.insert(out.end(), d.begin(), d.end());
  return out;
}

}  // namespace

Bytes EncodeBmp24(const Image& img) {
  const int w = img.width(), h = img.height();
  // Rows are padded to a multiple of 4 bytes: 5 pixels make 15 bytes, stored as 16.
  const int stride = ((w * 3 + 3) / 4) * 4;
  const uint32_t image_size = static_cast<uint32_t>(stride * h);
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 14 + 40 + image_size);
  Put32(b, 0);
  Put32(b, 14 + 40);
  PutInfoHeader(b, w, h, 24, image_size);
  for (int y = h - 1; y >= 0; --y) {
    const size_t row_start = b.size();
    for (int x = 0; x < w; ++x) {
      const Rgba c = img.At(x, y);
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    while (b.size() - row_start < static_cast<size_t>(stride)) b.push_back(0);
  }
  return b;
}

Image DecodeBmp24(const Bytes& file) {
  // These readers do not check bounds. The size test below must come before their first use; the
  // header fields they read end at byte 33.
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(file[at] | file[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return {};
  const uint32_t offset = u32(10);
  const int32_t width = static_cast<int32_t>(u32(18));
  const int32_t raw_height = static_cast<int32_t>(u32(22));
  if (u32(14) < 40 || u16(28) != 24 || u32(30) != 0) return {};
  // The limits are tested before the height is negated, as the lowest int32 has no positive
  // counterpart. They also bound the size of the image allocated below.
  if (width <= 0 || width > 16384 || raw_height == 0 || raw_height < -16384 ||
      raw_height > 16384) {
    return {};
  }
  // A negative height marks rows stored from the top down.
  const bool bottom_up = raw_height > 0;
  const int height = bottom_up ? raw_height : -raw_height;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  // The offset is compared first, since the unsigned subtraction would wrap otherwise. Dividing
  // the remaining bytes by the stride gives the number of whole rows present.
  if (offset > file.size() || (file.size() - offset) / stride < static_cast<size_t>(height)) {
    return {};
  }
  Image img(width, height);
  for (int row = 0; row < height; ++row) {
    const size_t at = offset + stride * row;
    const int y = bottom_up ? height - 1 - row : row;
    for (int x = 0; x < width; ++x) {
      // The file holds blue, green, red; the order is turned round and the pixel made opaque.
      img.Set(x, y, {file[at + 3 * x + 2], file[at + 3 * x + 1], file[at + 3 * x], 255});
    }
  }
  return img;
}

Bytes EncodeIco(const std::vector<Image>& images) { return IconFile(1, images, 0, 0); }

Bytes EncodeCur(const Image& img, int hot_x, int hot_y) {
  return IconFile(2, {img}, hot_x, hot_y);
}

}  // namespace painter
