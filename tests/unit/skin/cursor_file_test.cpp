// The cursor file check: sound cursors of every depth pass with the right image picked; every
// field a hostile file can spoil is refused before the system's loader would see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "skinplugin/skin/cursor_file.h"
#include "tests/unit/skin/cur_fixture.h"

namespace skin {
namespace {

using fixture::CurImage;
using fixture::CurRecipe;

// The sizes, depth and hot spot are spelled out beside the recipe rather than computed from it,
// since a recipe may hold several images and only one is picked.
struct SoundCase {
  const char* note;
  CurRecipe recipe;
  int width, height, bits;  // the image expected to be picked
  int hot_x, hot_y;
};

// The size asked for is 32 throughout, so the last two rows test the choice: first by distance
// from 32, then by bit depth when sizes tie. In the tie the 8-bit image sits between a 1-bit and a
// 4-bit one, so neither taking the first nor taking the last would pass. The differing hot_x
// values show which entry was taken.
TEST(ValidateCursor, SoundCursorsPassWithTheNearestImage) {
  const SoundCase cases[] = {
      {"32 x 32 monochrome, as most skins ship", {.images = {{.hot_x = 5, .hot_y = 9}}}, 32, 32,
       1, 5, 9},
      {"4 bit", {.images = {{.bits = 4}}}, 32, 32, 4, 0, 0},
      {"8 bit with 16 colours used", {.images = {{.bits = 8, .colours_used = 16}}}, 32, 32, 8, 0,
       0},
      {"16 bit", {.images = {{.bits = 16}}}, 32, 32, 16, 0, 0},
      {"24 bit", {.images = {{.bits = 24}}}, 32, 32, 24, 0, 0},
      {"32 bit with alpha", {.images = {{.bits = 32, .hot_x = 31, .hot_y = 31}}}, 32, 32, 32, 31,
       31},
      {"odd width 13 x 7: rows padded to 4 bytes", {.images = {{.width = 13, .height = 7}}}, 13,
       7, 1, 0, 0},
      {"1 x 1", {.images = {{.width = 1, .height = 1}}}, 1, 1, 1, 0, 0},
      {"256 x 256 (stored as 0 in the directory)",
       {.images = {{.width = 256, .height = 256, .bits = 4}}}, 256, 256, 4, 0, 0},
      {"48 then 32: the 32 is nearest",
       {.images = {{.width = 48, .height = 48, .hot_x = 1}, {.width = 32, .height = 32, .hot_x = 2}}},
       32, 32, 1, 2, 0},
      {"same size: more colours win",
       {.images = {{.bits = 1, .hot_x = 1}, {.bits = 8, .hot_x = 2}, {.bits = 4, .hot_x = 3}}},
       32, 32, 8, 2, 0},
  };
  for (const SoundCase& c : cases) {
    const std::vector<uint8_t> file = fixture::WriteCur(c.recipe);
    CursorImage image;
    // Stops at the first failure, because the checks below index the file with the offset this
    // call fills in.
    ASSERT_EQ(ValidateCursor(file, 32, image), CursorError::kNone) << c.note;
    EXPECT_EQ(image.width, c.width) << c.note;
    EXPECT_EQ(image.height, c.height) << c.note;
    EXPECT_EQ(image.bit_count, c.bits) << c.note;
    EXPECT_EQ(image.hot_x, c.hot_x) << c.note;
    EXPECT_EQ(image.hot_y, c.hot_y) << c.note;
    EXPECT_LE(image.offset + image.size, file.size()) << c.note;
    // 40 is the low byte of the header size, which Put32 writes first. An offset that pointed at
    // the directory or into the palette would normally show another value here.
    EXPECT_EQ(file[image.offset], 40) << c.note << ": the image starts at its bitmap header";
  }
}

struct BadCase {
  const char* note;
  CurRecipe recipe;
  CursorError expected;
};

// The recipes start from CurImage's sound defaults, so the expected code belongs to the spoiled
// field. A new row should likewise keep its other fields sound, or an earlier check may answer
// with a different code.
TEST(ValidateCursor, HostileHeadersAreRefused) {
  // The default file is 326 bytes: 22 of directory, then 40 of header, 8 of palette and two masks
  // of 128. A count of 31 needs 502 bytes of directory and is truncated, while a count of 6 needs
  // only 102, so it fits and fails on the entries instead. A size delta of 1 ends at 327, one past
  // the file; -300 leaves 4 bytes, less than a header; -8 leaves 296 of the 304 the image needs.
  const BadCase cases[] = {
      {"zero width (crashes the system's loader)", {.images = {{.width = 0}}},
       CursorError::kBadSize},
      {"zero height", {.images = {{.height = 0}}}, CursorError::kBadSize},
      {"negative width", {.images = {{.width = -32}}}, CursorError::kBadSize},
      {"top-down (negative height)", {.images = {{.stored_height = -64}}}, CursorError::kBadSize},
      {"odd stored height", {.images = {{.stored_height = 63}}}, CursorError::kBadSize},
      {"257 wide", {.images = {{.width = 257, .height = 32}}}, CursorError::kBadSize},
      {"257 high", {.images = {{.width = 32, .height = 257}}}, CursorError::kBadSize},
      {"huge width", {.images = {{.width = 0x7FFFFFFF, .height = 1}}}, CursorError::kBadSize},
      {"an icon file (type 1)", {.type = 1}, CursorError::kNotACursor},
      {"reserved word set", {.reserved = 1}, CursorError::kNotACursor},
      {"no entries", {.count_delta = -1}, CursorError::kBadCount},
      {"count past the end of the file", {.count_delta = 30}, CursorError::kTruncated},
      {"count past the directory: image bytes read as entries", {.count_delta = 5},
       CursorError::kBadEntry},
      {"65 entries", {.images = std::vector<CurImage>(65)}, CursorError::kBadCount},
      {"entry runs past the end", {.size_delta = 1}, CursorError::kBadEntry},
      {"entry at a huge offset", {.offset_delta = 0x7FFFFF00}, CursorError::kBadEntry},
      {"entry overlapping the directory", {.offset_delta = -10}, CursorError::kBadEntry},
      {"entry too short for a header", {.size_delta = -300}, CursorError::kBadEntry},
      {"masks cut short", {.size_delta = -8}, CursorError::kShortImage},
      {"PNG inside", {.images = {{.png = true}}}, CursorError::kPng},
      {"core header (12 bytes)", {.images = {{.header_size = 12}}}, CursorError::kBadHeader},
      {"V5 header (124 bytes)", {.images = {{.header_size = 124}}}, CursorError::kBadHeader},
      {"two planes", {.images = {{.planes = 2}}}, CursorError::kBadHeader},
      {"bit count 2", {.images = {{.bits = 2}}}, CursorError::kBadHeader},
      {"bit count 0", {.images = {{.bits = 0}}}, CursorError::kBadHeader},
      {"RLE8 compression", {.images = {{.bits = 8, .compression = 1}}}, CursorError::kBadHeader},
      {"bit fields", {.images = {{.bits = 32, .compression = 3}}}, CursorError::kBadHeader},
      {"palette larger than 8 bits allow", {.images = {{.bits = 8, .colours_used = 257}}},
       CursorError::kBadPalette},
      {"palette on a 24-bit image", {.images = {{.bits = 24, .colours_used = 2}}},
       CursorError::kBadPalette},
      {"a sound image then a zero-width one", {.images = {{}, {.width = 0}}},
       CursorError::kBadSize},
  };
  for (const BadCase& c : cases) {
    const std::vector<uint8_t> file = fixture::WriteCur(c.recipe);
    CursorImage image;
    EXPECT_EQ(ValidateCursor(file, 32, image), c.expected) << c.note;
    // Matters most for the last row, where a sound image comes before the zero-width one: the bad
    // entry must fail the whole file, and the earlier candidate must not be left in the result.
    EXPECT_EQ(image.size, 0u) << c.note << ": nothing picked";
  }
}

// The file is 958 bytes: 38 of directory, 744 for the 32 x 32 image and 176 for the 16 x 16 one.
// The smaller image comes last and is not the nearest to 32, so cuts in its bytes are refused only
// if entries that are not picked are checked too.
TEST(ValidateCursor, EveryTruncationIsRefused) {
  const std::vector<uint8_t> file = fixture::WriteCur({.images = {{.bits = 4}, {.width = 16, .height = 16}}});
  CursorImage image;
  // The whole file must pass first, or the refusals below would prove nothing about the cuts.
  ASSERT_EQ(ValidateCursor(file, 32, image), CursorError::kNone);
  for (size_t n = 0; n < file.size(); ++n) {
    const std::span<const uint8_t> cut(file.data(), n);
    EXPECT_NE(ValidateCursor(cut, 32, image), CursorError::kNone) << n;
  }
}

using fixture::WriteAni;

// The two frames differ in depth and hot spot, so the values read back tell which one was used.
TEST(ValidateAnimatedCursor, TakesTheFirstFrame) {
  // An odd-sized first frame (a cursor with one more byte) keeps the padding honest.
  std::vector<uint8_t> first = fixture::WriteCur({.images = {{.bits = 4, .hot_x = 3, .hot_y = 7}}});
  // Makes the frame 767 bytes, so WriteAni adds a pad byte after it. The extra byte lies past the
  // image that the frame's directory describes, and the frame must still pass.
  first.push_back(0xEE);
  const std::vector<uint8_t> second = fixture::WriteCur({.images = {{.bits = 1}}});
  const std::vector<uint8_t> ani = WriteAni({first, second});
  EXPECT_TRUE(IsAnimatedCursor(ani));
  CursorImage plain;
  EXPECT_EQ(ValidateCursor(ani, 32, plain), CursorError::kNotACursor) << "not a .cur inside";
  CursorImage image;
  ASSERT_EQ(ValidateAnimatedCursor(ani, 32, image), CursorError::kNone);
  EXPECT_EQ(image.bit_count, 4) << "the first frame, not the second";
  EXPECT_EQ(image.hot_x, 3);
  EXPECT_EQ(image.hot_y, 7);
  // The image's bytes are the first frame's, found in the whole file.
  CursorImage in_frame;
  ASSERT_EQ(ValidateCursor(first, 32, in_frame), CursorError::kNone);
  // Keeps the comparison below inside the file. The two offsets have different bases: the frame
  // starts at byte 92 of this container, so an image at 22 within the frame is at 114 in the whole
  // file.
  ASSERT_LE(image.offset + image.size, ani.size());
  EXPECT_TRUE(std::equal(first.begin() + in_frame.offset, first.begin() + in_frame.offset + in_frame.size,
                         ani.begin() + image.offset));

  // A frame stored as an icon (type 1): its hot spot is the top-left corner.
  const std::vector<uint8_t> icon = fixture::WriteCur({.type = 1, .images = {{.hot_x = 1, .hot_y = 32}}});
  // In an icon's directory the hot spot words hold planes and bit count, here 1 and 32, and must
  // not be read as a position. The image variable still holds 3 and 7 from the call above, so the
  // zeros have to be written by this one.
  ASSERT_EQ(ValidateAnimatedCursor(WriteAni({icon}), 32, image), CursorError::kNone);
  EXPECT_EQ(image.hot_x, 0);
  EXPECT_EQ(image.hot_y, 0);
}

// Only a refusal is asked for, not a particular code. In the first row a sound second frame
// follows the bad one, so the check may not fall through to a later frame.
TEST(ValidateAnimatedCursor, RefusesWhatHasNoUsableFirstFrame) {
  const std::vector<uint8_t> bad = fixture::WriteCur({.images = {{.width = 0}}});
  const std::vector<uint8_t> good = fixture::WriteCur({});
  struct Case {
    const char* note;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> cut = WriteAni({good});
  // The container is 414 bytes with its frame at 88 to 413. Cutting 40 ends it inside the frame's
  // AND mask, while the stored chunk sizes still claim the full length.
  cut.resize(cut.size() - 40);
  std::vector<uint8_t> not_acon = WriteAni({good});
  // Byte 8 is the first letter of the form type, after the RIFF tag and its size.
  not_acon[8] = 'W';
  const Case cases[] = {
      {"a zero-width first frame", WriteAni({bad, good})},
      {"no frames", WriteAni({})},
      {"cut inside its frame", cut},
      {"RIFF of another kind", not_acon},
      {"only the RIFF tag", {'R', 'I', 'F', 'F'}},
  };
  for (const Case& c : cases) {
    CursorImage image;
    EXPECT_NE(ValidateAnimatedCursor(c.file, 32, image), CursorError::kNone) << c.note;
  }
  EXPECT_FALSE(IsAnimatedCursor(not_acon));
  EXPECT_FALSE(IsAnimatedCursor(good));
}

}  // namespace
}  // namespace skin
