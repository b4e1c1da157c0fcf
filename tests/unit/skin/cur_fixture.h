// Writes cursor files (.cur) in memory for tests, fuzz seeds and benchmarks: one or more images
// of any size and bit depth, each a bitmap header, palette, colour (XOR) mask and AND mask, with
// every field open to spoiling.
#pragma once
#include <cstdint>
#include <vector>

namespace fixture {

struct CurImage {
  int32_t width = 32;
  int32_t height = 32;  // without the AND mask; the header stores twice this
  uint16_t bits = 1;
  uint16_t hot_x = 0;
  uint16_t hot_y = 0;
  uint32_t header_size = 40;
  uint16_t planes = 1;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  int32_t stored_height = 0;  // when not 0, written instead of 2 x height
  uint8_t seed = 1;           // varies the pixels
  bool png = false;           // a PNG signature in place of the bitmap header
};

struct CurRecipe {
  uint16_t reserved = 0;
  uint16_t type = 2;
  std::vector<CurImage> images{CurImage{}};
  int count_delta = 0;     // added to the stored entry count
  int64_t size_delta = 0;  // added to the first entry's stored byte count
  int64_t offset_delta = 0;  // added to the first entry's stored offset
};

std::vector<uint8_t> WriteCur(const CurRecipe& recipe);

// An animated cursor (RIFF "ACON") as real skins ship some under .cur names: a header chunk,
// a rate chunk, then the frames (whole .cur or .ico files) in a LIST "fram"; chunks padded to
// even lengths.
std::vector<uint8_t> WriteAni(const std::vector<std::vector<uint8_t>>& frames);

}  // namespace fixture
