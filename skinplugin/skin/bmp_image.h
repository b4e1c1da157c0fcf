// Checking and decoding a Windows bitmap file (.bmp) from a skin folder.
//
// Skin files are outside data. DecodeBmp reads every layout real skins use (OS/2 core header,
// info headers V1 to V5; 1, 4, 8 bit palettes, RLE4 and RLE8; 16 bit 555 or bit fields; 24 and
// 32 bit; bottom-up and top-down) into one 32-bit top-down pixel buffer that a DIB section can
// take as is. Anything it cannot read safely is refused, and the caller falls back to the
// embedded bitmap. Sizes and offsets are checked before use; no read goes past the bytes given.
//
// Ownership: BmpImage owns its pixels. Thread: pure functions; an image is a plain value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace skin {

inline constexpr int kBmpMaxSide = 4096;  // wider or taller bitmaps are refused

// A colour value: red in the lowest byte, then green, then blue (as GetPixel answers).
using ColourValue = uint32_t;
inline constexpr ColourValue kInvalidColour = 0xFFFFFFFF;  // as GetPixel outside a bitmap

struct BmpImage {
  int width = 0;
  int height = 0;
  // Row 0 is the top row. Each pixel 0xAARRGGBB: in memory B, G, R, A, the layout of a 32-bit
  // top-down DIB. Alpha is always 0xFF (skins have none; BitBlt ignores it).
  std::vector<uint32_t> pixels;

  // The colour at (x, y) from the top-left corner; kInvalidColour outside the image.
  ColourValue ReadPixel(int x, int y) const;
};

enum class BmpError {
  kNone,
  kTruncated,          // file too short for its headers, palette or pixel data
  kBadSignature,       // not "BM"
  kBadHeaderSize,      // not 12, 40, 52, 56, 108 or 124
  kBadDimensions,      // zero or negative width, zero height, or beyond kBmpMaxSide
  kBadBitCount,        // bits per pixel not allowed for the compression
  kUnsupportedCompression,
  kBadBitFields,       // masks not contiguous or overlapping
  kBadPixelOffset,     // pixel data starts inside the headers or past the end
  kBadRle,             // compressed data runs out before the picture is complete
  kOverLimit,          // a sound bitmap, but larger than the caller's BmpFit
};

// What the caller can use: a bitmap larger than this is refused before any pixel is decoded,
// except along an axis marked to crop: there only the first max_width columns (max_height
// rows, from the top) are kept and read. max_pixels counts every pixel the file declares, so
// that a sheet cut to its drawn part still costs what it claims.
struct BmpFit {
  int max_width = kBmpMaxSide;
  int max_height = kBmpMaxSide;
  uint64_t max_pixels = uint64_t{kBmpMaxSide} * kBmpMaxSide;
  bool crop_width = false;
  bool crop_height = false;
};

// On success returns kNone and fills out; otherwise out is left empty. kOverLimit is only
// given for a bitmap whose headers are otherwise sound.
BmpError DecodeBmp(std::span<const uint8_t> file, BmpImage& out, const BmpFit& fit = {});

// The same in two steps, for a caller that decodes into pixels of its own (a DIB section's
// bits) and so spares a buffer and a copy: CheckBmp answers every error DecodeBmp answers
// except kBadRle, in the same order; DecodeBmpInto then writes every one of the
// width * height pixels and can only answer kBadRle.
struct BmpPlan {
  int64_t width = 0;
  int64_t height = 0;  // rows, always positive
  // The top-left part decoded: the whole picture unless the fit cropped it.
  int64_t keep_width = 0;
  int64_t keep_height = 0;
  bool top_down = false;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  size_t palette_start = 0;
  size_t palette_entry = 4;  // bytes per palette entry: 3 in the OS/2 core format
  uint32_t masks[3] = {0, 0, 0};
  uint32_t data = 0;  // where the pixel data starts

  bool rle() const { return compression == 1 || compression == 2; }  // the only kind that can fail
};
BmpError CheckBmp(std::span<const uint8_t> file, BmpPlan& plan, const BmpFit& fit = {});
// file: the bytes CheckBmp passed; pixels: plan.keep_width * plan.keep_height, top-down.
BmpError DecodeBmpInto(std::span<const uint8_t> file, const BmpPlan& plan, uint32_t* pixels);

}  // namespace skin
