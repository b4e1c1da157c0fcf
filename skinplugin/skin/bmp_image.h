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

// What the caller can use: a bitmap larger than this is refused before any pixel is decoded.
struct BmpFit {
  int max_width = kBmpMaxSide;
  int max_height = kBmpMaxSide;
  uint64_t max_pixels = uint64_t{kBmpMaxSide} * kBmpMaxSide;
};

// On success returns kNone and fills out; otherwise out is left empty. kOverLimit is only
// given for a bitmap whose headers are otherwise sound.
BmpError DecodeBmp(std::span<const uint8_t> file, BmpImage& out, const BmpFit& fit = {});

}  // namespace skin
