/*
 * Checks the bitmap decoder by writing files with WriteBmp, decoding them and comparing pixels
 * with colours given as 0xRRGGBB, top row first. PaletteCases supplies whole pictures to three
 * tests: plain decoding, the truncation sweep and decoding into a caller's buffer. Refusals come
 * from a recipe that breaks a rule or from a valid file with a field overwritten or its end cut
 * off, and several tests also require that the image then holds no pixels. For a caller's buffer
 * CheckBmp has to run first, since it fills the plan that gives the buffer its size and that
 * DecodeBmpInto works from.
 */
#include "skinplugin/skin/bmp_image.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/skin/bmp_fixture.h"

namespace skin {
namespace {

using fixture::BmpRecipe;
using fixture::WriteBmp;

// Swaps red and blue, because ReadPixel returns red in the low byte: 0x010203 becomes 0x030201.
// Green stays where it is.
ColourValue Cv(uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

const std::vector<uint32_t> kPalette16 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                                          0x808080, 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x123456,
                                          0x654321, 0xFFFFFF};

std::vector<uint32_t> Palette(size_t n) {
  std::vector<uint32_t> p;
  // Past the 16 fixed colours the entries are computed, so a wrong index shows as a wrong colour:
  // entry 16 is 0x103057. The mask keeps large entries within 24 bits, as entry 255 would be
  // 0x1020202 and becomes 0x020202.
  for (size_t i = 0; i < n; ++i) p.push_back(i < kPalette16.size() ? kPalette16[i] : uint32_t(i * 0x010305 + 7) & 0xFFFFFF);
  return p;
}

// A 5 x 3 picture of palette indices: odd width, so every row is padded.
std::vector<uint32_t> Indices(int bits) {
  std::vector<uint32_t> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  // At 8 bits the indices are spread up to 14 * 17 = 238, well past the 16 fixed colours. At 4
  // bits they stay as they are, and at 1 bit they alternate between 0 and 1.
  for (uint32_t& i : v) i = bits == 8 ? i * 17 : i % (1u << bits);
  return v;
}

struct DecodeCase {
  std::string note;
  BmpRecipe recipe;
  std::vector<uint32_t> expected_rgb;  // top row first
};

void ExpectPixels(const BmpImage& image, int width, int height, const std::vector<uint32_t>& rgb,
                  const std::string& note) {
  // The sizes come first because the loops below index by them. A failed ASSERT leaves only this
  // helper, so the calling test goes on with its next case.
  ASSERT_EQ(image.width, width) << note;
  ASSERT_EQ(image.height, height) << note;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      EXPECT_EQ(image.ReadPixel(x, y), Cv(rgb[y * width + x])) << note << " at " << x << "," << y;
}

std::vector<DecodeCase> PaletteCases() {
  std::vector<DecodeCase> cases;
  for (uint32_t header : {12u, 40u, 108u, 124u}) {
    for (uint16_t bits : {uint16_t(1), uint16_t(4), uint16_t(8)}) {
      for (bool top_down : {false, true}) {
        if (header == 12 && top_down) continue;  // the core header has no sign for it
        BmpRecipe s{.header_size = header, .width = 5, .height = 3, .top_down = top_down, .bits = bits};
        // The palette is full for the depth while colours_used stays 0, so these cases also need a
        // zero count to mean the whole table.
        s.palette = Palette(size_t(1) << bits);
        s.pixels = Indices(bits);
        std::vector<uint32_t> expected;
        // The expected colours follow the recipe's order, top row first, whichever way the file
        // stores its rows. A bottom-up file and its top-down twin must therefore decode to the
        // same picture.
        for (uint32_t i : s.pixels) expected.push_back(s.palette[i]);
        cases.push_back({"header " + std::to_string(header) + ", " + std::to_string(bits) + " bit" +
                             (top_down ? ", top-down" : ""),
                         s, expected});
      }
    }
  }
  const std::vector<uint32_t> rgb = {0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x7F7F7F, 0x102030, 0x000000,
                                     0xABCDEF, 0xFEDCBA, 0x00FF00, 0xFF0000, 0x0000FF, 0x123456, 0x654321};
  for (uint32_t header : {12u, 40u, 56u, 124u})
    for (bool top_down : {false, true}) {
      if (header == 12 && top_down) continue;
      cases.push_back({"header " + std::to_string(header) + ", 24 bit" + (top_down ? ", top-down" : ""),
                       {.header_size = header, .width = 5, .height = 3, .top_down = top_down, .bits = 24, .pixels = rgb},
                       rgb});
    }
  return cases;
}

TEST(DecodeBmp, PalettedAndTrueColour) {
  for (const DecodeCase& c : PaletteCases()) {
    const std::vector<uint8_t> file = WriteBmp(c.recipe);
    BmpImage image;
    ASSERT_EQ(DecodeBmp(file, image), BmpError::kNone) << c.note;
    ExpectPixels(image, c.recipe.width, c.recipe.height, c.expected_rgb, c.note);
  }
}

// Raw 16 and 32 bit values against the colours they stand for, 3 x 2 pictures.
TEST(DecodeBmp, SixteenAndThirtyTwoBit) {
  // Narrow channels are scaled so that their full value becomes 255. Five-bit 16 in 0x4210 gives
  // 16 * 255 / 31 = 131.6, so 132 or 0x84; six-bit 32 in 0x0400 gives 129.5, so 130 or 0x82;
  // four-bit 8 gives 0x88. A plain left shift would give 128 for the first and leave white at 248.
  // Bits outside the masks count for nothing, so 0x8000 and 0xF000 are black.
  const DecodeCase cases[] = {
      {"16 bit, 555 by default",
       {.width = 3, .height = 2, .bits = 16, .pixels = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x4210, 0x8000}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848484, 0x000000}},
      {"16 bit, V5 header without bit fields ignores its masks",
       {.header_size = 124, .width = 3, .height = 2, .bits = 16, .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x4210, 0x0000}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848484, 0x000000}},
      {"16 bit, 565 bit fields after the header",
       {.width = 3, .height = 2, .bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0400, 0x0000}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x008200, 0x000000}},
      {"16 bit, 565 bit fields in a V4 header, top-down",
       {.header_size = 108, .width = 3, .height = 2, .top_down = true, .bits = 16, .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0400, 0x0000}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x008200, 0x000000}},
      {"16 bit, 444 bit fields in a 52-byte header",
       {.header_size = 52, .width = 3, .height = 2, .bits = 16, .compression = 3, .masks = {0x0F00, 0x00F0, 0x000F},
        .pixels = {0x0F00, 0x00F0, 0x000F, 0x0FFF, 0x0888, 0xF000}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x888888, 0x000000}},
      {"32 bit, BGRX; the fourth byte is ignored",
       {.width = 3, .height = 2, .bits = 32, .pixels = {0xFFFF0000, 0x0000FF00, 0x000000FF, 0x00123456, 0x80ABCDEF, 0}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x000000}},
      {"32 bit, bit fields in RGBX order",
       {.width = 3, .height = 2, .bits = 32, .compression = 3, .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
        .pixels = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00563412, 0, 0xFFFFFFFF}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF}},
      {"32 bit, 10-bit channels in a V5 header",
       {.header_size = 124, .width = 3, .height = 2, .bits = 32, .compression = 3,
        .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
        .pixels = {0x3FF00000, 0x000FFC00, 0x000003FF, 0x20080200, 0, 0x3FFFFFFF}},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x000000, 0xFFFFFF}},
  };
  for (const DecodeCase& c : cases) {
    BmpImage image;
    ASSERT_EQ(DecodeBmp(WriteBmp(c.recipe), image), BmpError::kNone) << c.note;
    ExpectPixels(image, c.recipe.width, c.recipe.height, c.expected_rgb, c.note);
  }
}

TEST(DecodeBmp, IndicesPastTheUsedPaletteAreBlack) {
  // Index 200 lies past both entries in the file, so it has to come out black and not fail the
  // picture.
  BmpRecipe s{.width = 3, .height = 1, .bits = 8, .palette = {0x112233, 0x445566}, .colours_used = 2, .pixels = {1, 0, 200}};
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kNone);
  ExpectPixels(image, 3, 1, {0x445566, 0x112233, 0x000000}, "two colours used");
  // A full table in the file, of which the header says two are used: entry 200 is there and
  // bright, and still not a colour of this picture.
  BmpRecipe full = s;
  full.palette = Palette(256);
  // Were entry 200 black itself, the check below would pass even if the decoder used it.
  ASSERT_NE(full.palette[200], 0u);
  // The pixels now start after all 256 entries, so they must be found by the file's pixel offset,
  // not by counting two colours on from the header.
  ASSERT_EQ(DecodeBmp(WriteBmp(full), image), BmpError::kNone);
  ExpectPixels(image, 3, 1, {full.palette[1], full.palette[0], 0x000000}, "two of 256 used");
}

// Rows from the bottom: run, end of line, absolute run (padded), delta, end of bitmap.
// Pixels the data skips stay black.
TEST(DecodeBmp, Rle8) {
  BmpRecipe s{.width = 4, .height = 3, .bits = 8, .compression = 1, .palette = Palette(256)};
  s.rle = {
      4, 1, 0, 0,                 // bottom row: four of 1
      0, 3, 2, 3, 2, 0, 1, 1, 0, 0,  // absolute 2 3 2 (padded), one of 1
      0, 2, 2, 0, 2, 3,           // delta right 2, two of 3
      0, 1,                       // end of bitmap
  };
  const std::vector<uint32_t> p = s.palette;
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kNone);
  // The stream starts at the bottom and this list at the top, so the first run of four is the last
  // four values here. The delta moves by two columns and no rows, which leaves the top row's first
  // two pixels black.
  ExpectPixels(image, 4, 3, {0, 0, p[3], p[3], p[2], p[3], p[2], p[1], p[1], p[1], p[1], p[1]}, "RLE8");
}

// A delta in the middle of a row moves on from where the row had got to.
TEST(DecodeBmp, RleDeltaFromTheMiddleOfARow) {
  BmpRecipe s{.width = 6, .height = 2, .bits = 8, .compression = 1, .palette = Palette(256)};
  s.rle = {
      2, 1,        // bottom row: two of 1
      0, 2, 2, 1,  // delta two right and one up: to x 4 of the top row
      2, 3,        // two of 3
      0, 1,        // end of bitmap
  };
  const std::vector<uint32_t> p = s.palette;
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kNone);
  // The row had reached x 2, so the delta lands on 2 + 2 = 4. Counted from the left edge it would
  // land on x 2, and the colours would show there.
  ExpectPixels(image, 6, 2, {0, 0, 0, 0, p[3], p[3], p[1], p[1], 0, 0, 0, 0}, "delta at x 2");
}

TEST(DecodeBmp, Rle4) {
  BmpRecipe s{.width = 5, .height = 3, .bits = 4, .compression = 2, .palette = Palette(16)};
  s.rle = {
      5, 0x12, 0, 0,                       // bottom row: 1 2 1 2 1, end of line
      0, 2, 0, 1,                          // delta up one row: the middle row stays black
      0, 5, 0x89, 0xAB, 0xB0, 0,           // absolute 8 9 10 11 11, three bytes padded to four
  };  // no end marker after the last row has started: forgiven
  const std::vector<uint32_t> p = s.palette;
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kNone);
  // A run's byte holds two indices used in turn, high half first, so five pixels of 0x12 are 1 2 1
  // 2 1. In the absolute run the low half of 0xB0 is filler, as only five indices are asked for.
  ExpectPixels(image, 5, 3,
               {p[8], p[9], p[10], p[11], p[11], 0, 0, 0, 0, 0, p[1], p[2], p[1], p[2], p[1]}, "RLE4");
}

TEST(DecodeBmp, RleRunsPastTheRowAreClipped) {
  // A run of nine meets a row of two: two pixels are written and the other seven dropped, neither
  // carried into another row nor treated as an error.
  BmpRecipe s{.width = 2, .height = 1, .bits = 8, .compression = 1, .palette = Palette(256), .rle = {9, 5, 0, 1}};
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kNone);
  ExpectPixels(image, 2, 1, {s.palette[5], s.palette[5]}, "clipped");
}

TEST(DecodeBmp, RleEndingBeforeTheLastRowIsRefused) {
  // The first row is complete, then the stream stops after a lone count byte on the middle row,
  // with the top row never reached. That sets it apart from a missing end marker on the last row,
  // which is accepted.
  BmpRecipe s{.width = 2, .height = 3, .bits = 8, .compression = 1, .palette = Palette(256), .rle = {2, 5, 0, 0, 2}};
  BmpImage image;
  EXPECT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kBadRle);
  // Three absolute bytes are announced and only two follow.
  s.rle = {2, 5, 0, 0, 0, 3, 1, 2};  // absolute run cut short
  EXPECT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kBadRle);
  s.rle = {0, 2, 1};  // delta cut short
  EXPECT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kBadRle);
  EXPECT_TRUE(image.pixels.empty());
}

struct BadHeaderCase {
  const char* note;
  size_t at;           // byte to spoil
  uint32_t value;
  int width;           // 2 or 4 bytes
  BmpError expected;
};

// One valid 24-bit file with one header field spoiled per row.
TEST(DecodeBmp, BadHeadersAreRefused) {
  namespace at = fixture::bmp_at;
  // The good file has 78 bytes: 54 of headers, then two rows of 9 bytes padded to 12. The results
  // follow from that: an offset of 20 lies inside the headers, one of 60 leaves 18 of the 24 bytes
  // needed, and four rows would need 48. A 124-byte header would end at 138. The most negative
  // height has a row of its own because its positive counterpart does not fit in 32 signed bits.
  const BadHeaderCase cases[] = {
      {"signature", 0, 'B' | 'N' << 8, 2, BmpError::kBadSignature},
      {"header size 41", at::kHeaderSize, 41, 4, BmpError::kBadHeaderSize},
      {"OS/2 2.x header", at::kHeaderSize, 64, 4, BmpError::kBadHeaderSize},
      {"header larger than the file", at::kHeaderSize, 124, 4, BmpError::kTruncated},
      {"zero width", at::kWidth, 0, 4, BmpError::kBadDimensions},
      {"negative width", at::kWidth, uint32_t(-5), 4, BmpError::kBadDimensions},
      {"absurd width", at::kWidth, kBmpMaxSide + 1, 4, BmpError::kBadDimensions},
      {"zero height", at::kHeight, 0, 4, BmpError::kBadDimensions},
      {"absurd height", at::kHeight, uint32_t(-(kBmpMaxSide + 1)), 4, BmpError::kBadDimensions},
      {"most negative height", at::kHeight, 0x80000000u, 4, BmpError::kBadDimensions},
      {"2 bits", at::kBits, 2, 2, BmpError::kBadBitCount},
      {"0 bits", at::kBits, 0, 2, BmpError::kBadBitCount},
      {"RLE8 at 24 bits", at::kCompression, 1, 4, BmpError::kBadBitCount},
      {"bit fields at 24 bits", at::kCompression, 3, 4, BmpError::kBadBitCount},
      {"JPEG", at::kCompression, 4, 4, BmpError::kUnsupportedCompression},
      {"PNG", at::kCompression, 5, 4, BmpError::kUnsupportedCompression},
      {"pixels inside the headers", at::kPixelOffset, 20, 4, BmpError::kBadPixelOffset},
      {"pixels past the end", at::kPixelOffset, 100000, 4, BmpError::kBadPixelOffset},
      {"pixels run past the end", at::kPixelOffset, 60, 4, BmpError::kTruncated},
      {"more rows than data", at::kHeight, 4, 4, BmpError::kTruncated},
      {"wider than the data", at::kWidth, 4000, 4, BmpError::kTruncated},
  };
  const std::vector<uint8_t> good = WriteBmp({.width = 3, .height = 2, .bits = 24, .pixels = {1, 2, 3, 4, 5, 6}});
  BmpImage image;
  // This also fills the image, so the first refusal below has to empty it again to pass.
  ASSERT_EQ(DecodeBmp(good, image), BmpError::kNone);
  for (const BadHeaderCase& c : cases) {
    // Each row starts from a fresh copy, so spoiled fields do not add up.
    std::vector<uint8_t> file = good;
    if (c.width == 2) fixture::Poke16(file, c.at, uint16_t(c.value));
    else fixture::Poke32(file, c.at, c.value);
    EXPECT_EQ(DecodeBmp(file, image), c.expected) << c.note;
    EXPECT_TRUE(image.pixels.empty()) << c.note;
  }
}

TEST(DecodeBmp, BadBitFieldsAreRefused) {
  struct MaskCase {
    const char* note;
    uint16_t bits;
    uint32_t masks[3];
  };
  // Each row breaks one rule and keeps the others, so a case cannot pass for the wrong reason.
  // 0xF0F0 has a hole at bits 8 to 11 but shares no bit with its neighbours; 0xF800 and 0x0FE0 are
  // unbroken but share bit 11; 0x1F0000 is unbroken but starts at bit 16, outside a 16-bit pixel.
  const MaskCase cases[] = {
      {"gap in a mask", 16, {0xF0F0, 0x0F00, 0x000F}},
      {"masks overlap", 16, {0xF800, 0x0FE0, 0x001F}},
      {"mask beyond 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}},
      {"gap in a 32-bit mask", 32, {0xFF00FF00, 0x00FF0000, 0x000000FF}},
  };
  for (const MaskCase& c : cases) {
    BmpRecipe s{.width = 1, .height = 1, .bits = c.bits, .compression = 3, .pixels = {0}};
    std::copy(std::begin(c.masks), std::end(c.masks), s.masks);
    BmpImage image;
    EXPECT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kBadBitFields) << c.note;
  }
}

TEST(DecodeBmp, CompressedTopDownAndOddCoreDepthsAreRefused) {
  BmpImage image;
  // The stream is a valid one for a single row, so only the negative height is left to refuse.
  BmpRecipe rle{.width = 2, .height = 1, .top_down = true, .bits = 8, .compression = 1, .palette = Palette(256), .rle = {0, 1}};
  EXPECT_EQ(DecodeBmp(WriteBmp(rle), image), BmpError::kUnsupportedCompression);
  BmpRecipe core16{.header_size = 12, .width = 1, .height = 1, .bits = 16, .pixels = {0}};
  EXPECT_EQ(DecodeBmp(WriteBmp(core16), image), BmpError::kBadBitCount);
}

TEST(DecodeBmp, LargestSideIsAccepted) {
  // The limit is inclusive: this side passes, and one more is refused in the header table. One bit
  // per pixel keeps the file small.
  BmpRecipe s{.width = kBmpMaxSide, .height = 1, .bits = 1, .palette = {0, 0xFFFFFF}};
  s.pixels.assign(kBmpMaxSide, 1);
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp(s), image), BmpError::kNone);
  // The last pixel is the one a row cut short would lose.
  EXPECT_EQ(image.ReadPixel(kBmpMaxSide - 1, 0), Cv(0xFFFFFF));
}

// A short palette (the file ends inside it) reads the missing entries as black rather than
// reading past the end; an RLE picture that is all skip needs no pixel bytes at all.
TEST(DecodeBmp, PaletteCutByTheEndOfTheFile) {
  // No colour count is given, so the header implies 256 entries where the file has only one.
  BmpRecipe s{.width = 1, .height = 1, .bits = 8, .compression = 1, .palette = {0x112233}, .rle = {}};
  std::vector<uint8_t> file = WriteBmp(s);
  file.resize(file.size() - 2);  // half of the only entry
  // The file shrank from 58 to 56 bytes, so its old offset of 58 would be past the end and be
  // refused before the palette mattered. An offset equal to the file size is accepted here, with
  // no data behind it.
  fixture::Poke32(file, fixture::bmp_at::kPixelOffset, uint32_t(file.size()));
  BmpImage image;
  EXPECT_EQ(DecodeBmp(file, image), BmpError::kNone);  // one row, data ends on it
  EXPECT_EQ(image.ReadPixel(0, 0), Cv(0x000000));
}

TEST(DecodeBmp, EveryTruncationIsSafe) {
  std::vector<std::vector<uint8_t>> files;
  for (const DecodeCase& c : PaletteCases()) files.push_back(WriteBmp(c.recipe));
  BmpRecipe rle{.width = 4, .height = 2, .bits = 8, .compression = 1, .palette = Palette(256),
              .rle = {0, 3, 1, 2, 3, 0, 1, 4, 0, 0, 4, 9, 0, 1}};
  files.push_back(WriteBmp(rle));
  for (const std::vector<uint8_t>& file : files) {
    for (size_t n = 0; n < file.size(); ++n) {
      // A new image for each length means that pixels found after a refusal can only come from
      // that failed decode.
      BmpImage image;
      const BmpError e = DecodeBmp(std::span(file).first(n), image);
      // Only an RLE stream may lose its end marker; anything else cut short is refused.
      if (e == BmpError::kNone) EXPECT_GE(n, file.size() - 4);
      else EXPECT_TRUE(image.pixels.empty());
    }
  }
}

// Decoding into the caller's pixels (a DIB section's, which hold whatever was there): every
// pixel is written, opaque, including those an RLE picture skips.
TEST(DecodeBmpInto, WritesEveryPixelOfTheCallersBuffer) {
  auto decode = [](const std::vector<uint8_t>& file, const std::string& note) {
    // The checks in here are EXPECT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    BmpPlan plan;
    EXPECT_EQ(CheckBmp(file, plan), BmpError::kNone) << note;
    // The filler's top byte is 0x12, while expected pixels have 0xFF there, so a pixel left
    // unwritten cannot match.
    std::vector<uint32_t> pixels(size_t(plan.width * plan.height), 0x12345678);
    EXPECT_EQ(DecodeBmpInto(file, plan, pixels.data()), BmpError::kNone) << note;
    return pixels;
  };
  // These pixels keep red above green and blue under an opaque top byte, so the expected colours
  // are used without Cv.
  auto opaque = [](std::vector<uint32_t> rgb) {
    for (uint32_t& p : rgb) p |= 0xFF000000;
    return rgb;
  };
  for (const DecodeCase& c : PaletteCases())
    EXPECT_EQ(decode(WriteBmp(c.recipe), c.note), opaque(c.expected_rgb)) << c.note;

  BmpRecipe rle{.width = 4, .height = 2, .bits = 8, .compression = 1, .palette = Palette(256)};
  rle.rle = {0, 2, 1, 1, 2, 5, 0, 1};  // delta one right and one up, two of 5, end of bitmap
  const uint32_t five = rle.palette[5];
  // Six of the eight pixels are skipped by the stream and must still become opaque black.
  EXPECT_EQ(decode(WriteBmp(rle), "RLE8 with skips"), opaque({0, five, five, 0, 0, 0, 0, 0}));

  BmpRecipe cut = rle;
  cut.rle = {2, 5};  // ends on the bottom row
  BmpPlan plan;
  ASSERT_EQ(CheckBmp(WriteBmp(cut), plan), BmpError::kNone);  // only decoding finds it
  std::vector<uint32_t> pixels(8);
  EXPECT_EQ(DecodeBmpInto(WriteBmp(cut), plan, pixels.data()), BmpError::kBadRle);
}

TEST(CheckBmp, RefusesWhatDecodeBmpRefuses) {
  const std::vector<uint8_t> good = WriteBmp({.width = 3, .height = 2, .bits = 24, .pixels = {1, 2, 3, 4, 5, 6}});
  BmpPlan plan;
  // The caller's limits can refuse a file that is otherwise valid, with an error of their own; the
  // same file passes under the default limits below.
  EXPECT_EQ(CheckBmp(good, plan, {2, 2, 100}), BmpError::kOverLimit);
  for (size_t n = 0; n < good.size(); ++n) {
    BmpImage image;
    // Both must give the same error for each length, not merely fail together. This holds for
    // uncompressed files; damage inside an RLE stream shows only on decoding.
    EXPECT_EQ(CheckBmp(std::span(good).first(n), plan), DecodeBmp(std::span(good).first(n), image)) << n;
  }
  // The loop ended on a refused prefix, so the plan is filled again before its size is read.
  ASSERT_EQ(CheckBmp(good, plan), BmpError::kNone);
  EXPECT_EQ(plan.width, 3);
  EXPECT_EQ(plan.height, 2);
}

TEST(BmpImage, ReadPixelOutsideIsInvalid) {
  BmpImage image;
  ASSERT_EQ(DecodeBmp(WriteBmp({.width = 2, .height = 2, .bits = 24, .pixels = {0x010203, 2, 3, 4}}), image),
            BmpError::kNone);
  EXPECT_EQ(image.ReadPixel(0, 0), 0x030201u);
  // The width and height themselves are already outside. Without a check on x, (2, 0) in
  // row-by-row storage would be index 2, the first pixel of the next row, and give a wrong colour
  // instead of an invalid one.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1000, 1000}})
    EXPECT_EQ(image.ReadPixel(x, y), kInvalidColour) << x << "," << y;
}

}  // namespace
}  // namespace skin
