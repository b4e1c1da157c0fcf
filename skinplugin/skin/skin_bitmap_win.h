// A skin sheet held as a 32-bit top-down DIB section, made from a decoded BMP.
//
// Ownership: a SkinBitmap owns its GDI bitmap (move-only; freed on destruction). Its pixels stay
// readable through ReadPixel for the colour samples the loader takes.
// Thread: UI thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <span>

#include "skinplugin/skin/bmp_image.h"

namespace skin {

class SkinBitmap {
 public:
  SkinBitmap() = default;
  SkinBitmap(SkinBitmap&& other) noexcept { *this = std::move(other); }
  SkinBitmap& operator=(SkinBitmap&& other) noexcept;
  SkinBitmap(const SkinBitmap&) = delete;
  SkinBitmap& operator=(const SkinBitmap&) = delete;
  ~SkinBitmap();

  // Null when the image is empty or GDI refuses the section.
  static SkinBitmap FromImage(const BmpImage& image);
  // A plain sheet of one colour (0x00RRGGBB as a DIB pixel): the last resort when even the
  // built-in copy of a sheet cannot be read.
  static SkinBitmap Filled(int width, int height, uint32_t dib_pixel);

  // Decodes a .bmp file; null when the decoder refuses it.
  static SkinBitmap Decode(std::span<const uint8_t> file);
  // Decodes a file CheckBmp passed straight into the new section's bits; null when the
  // decoder refuses the data (bad RLE; `decoded` tells) or GDI refuses the section.
  static SkinBitmap DecodeChecked(std::span<const uint8_t> file, const BmpPlan& plan,
                                  BmpError* decoded = nullptr);

  bool valid() const { return bitmap_ != nullptr; }
  HBITMAP handle() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Colour value (red lowest) at (x, y); kInvalidColour outside the sheet.
  ColourValue ReadPixel(int x, int y) const;

 private:
  static SkinBitmap Section(int width, int height, uint32_t*& bits);
  void Release();

  HBITMAP bitmap_ = nullptr;
  const uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace skin
