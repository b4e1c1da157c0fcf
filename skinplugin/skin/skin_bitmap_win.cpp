/*
 * Turns BMP data or a single colour into a GDI bitmap whose pixels can also be read directly. The
 * factories all go through Section, which creates the DIB section and hands back its writable bits
 * for the caller to fill; null bits mean that it failed and the returned object is not valid. The
 * bits belong to the bitmap and vanish with it, so a move hands over both together.
 */
#include "skinplugin/skin/skin_bitmap_win.h"

#include <cstring>
#include <vector>

namespace skin {

SkinBitmap& SkinBitmap::operator=(SkinBitmap&& other) noexcept {
  if (this != &other) {
    Release();
    bitmap_ = other.bitmap_;
    bits_ = other.bits_;
    width_ = other.width_;
    height_ = other.height_;
    // The source must forget the handle, or both destructors would delete the same bitmap.
    other.bitmap_ = nullptr;
    other.bits_ = nullptr;
    other.width_ = other.height_ = 0;
  }
  return *this;
}

SkinBitmap::~SkinBitmap() { Release(); }

void SkinBitmap::Release() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
}

SkinBitmap SkinBitmap::Section(int width, int height, uint32_t*& bits) {
  SkinBitmap b;
  bits = nullptr;
  if (width <= 0 || height <= 0) return b;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the decoder delivers rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* raw = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
  if (!section || !raw) {
    if (section) DeleteObject(section);
    return b;
  }
  b.bitmap_ = section;
  b.bits_ = static_cast<const uint32_t*>(raw);
  b.width_ = width;
  b.height_ = height;
  bits = static_cast<uint32_t*>(raw);
  return b;
}

SkinBitmap SkinBitmap::FromImage(const BmpImage& image) {
  // The pixel count must match exactly: the copy below takes its length from the vector, while the
  // section is sized from width and height.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return {};
  uint32_t* bits = nullptr;
  SkinBitmap b = Section(image.width, image.height, bits);
  if (bits) std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
  GdiFlush();
  return b;
}

SkinBitmap SkinBitmap::Filled(int width, int height, uint32_t dib_pixel) {
  uint32_t* bits = nullptr;
  SkinBitmap b = Section(width, height, bits);
  if (bits) {
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) bits[i] = dib_pixel;
  }
  return b;
}

SkinBitmap SkinBitmap::Decode(std::span<const uint8_t> file) {
  BmpPlan plan;
  if (CheckBmp(file, plan) != BmpError::kNone) return {};
  return DecodeChecked(file, plan);
}

// A null result with `decoded` at kNone means that GDI refused the section; any other value means
// that the data was bad.
SkinBitmap SkinBitmap::DecodeChecked(std::span<const uint8_t> file, const BmpPlan& plan,
                                     BmpError* decoded) {
  if (decoded) *decoded = BmpError::kNone;
  uint32_t* bits = nullptr;
  SkinBitmap b = Section(static_cast<int>(plan.keep_width), static_cast<int>(plan.keep_height), bits);
  if (!bits) {
    // Without a section the data is still judged, so that the caller can tell the two apart.
    if (decoded && plan.rle()) {
      std::vector<uint32_t> scratch(static_cast<size_t>(plan.keep_width * plan.keep_height));
      *decoded = DecodeBmpInto(file, plan, scratch.data());
    }
    return {};
  }
  const BmpError e = DecodeBmpInto(file, plan, bits);
  if (decoded) *decoded = e;
  // Returning here destroys `b`, so a half-decoded sheet never gets out.
  if (e != BmpError::kNone) return {};
  GdiFlush();
  return b;
}

ColourValue SkinBitmap::ReadPixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
  // Rows of 32-bit pixels have no padding, so the index is plain: in a sheet 275 wide, (3, 2) is
  // pixel 553.
  const uint32_t p = bits_[static_cast<size_t>(y) * width_ + x];
  const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  // Red and blue change places: the DIB pixel 0x00112233 comes back as 0x00332211.
  return r | (g << 8) | (b << 16);
}

}  // namespace skin
