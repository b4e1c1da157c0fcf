// Writes Windows bitmap files in memory for tests and fuzz seeds: every header size, bit depth
// and compression a skin may carry, from a picture given row by row (top row first).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixture {

struct BmpRecipe {
  uint32_t header_size = 40;  // 12 (OS/2 core), 40, 52, 56, 108, 124
  int32_t width = 0;
  int32_t height = 0;  // rows; stored negative when top_down
  bool top_down = false;
  uint16_t bits = 24;
  uint32_t compression = 0;     // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
  std::vector<uint32_t> palette;  // 0xRRGGBB, written as is (its length is the palette size)
  uint32_t colours_used = 0;      // the header field
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue (bit fields)
  // Without compression: one value per pixel, top row first: a palette index (1-8 bits),
  // the raw pixel (16 and 32 bits) or 0xRRGGBB (24 bits). With RLE: ignored.
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> rle;  // the compressed stream as is
};

std::vector<uint8_t> WriteBmp(const BmpRecipe& recipe);

// Byte offsets of header fields in a written file, for tests that spoil one.
namespace bmp_at {
inline constexpr size_t kPixelOffset = 10;
inline constexpr size_t kHeaderSize = 14;
inline constexpr size_t kWidth = 18;
inline constexpr size_t kHeight = 22;
inline constexpr size_t kBits = 28;
inline constexpr size_t kCompression = 30;
inline constexpr size_t kColoursUsed = 46;
}  // namespace bmp_at

void Poke16(std::vector<uint8_t>& file, size_t at, uint16_t v);
void Poke32(std::vector<uint8_t>& file, size_t at, uint32_t v);

}  // namespace fixture
