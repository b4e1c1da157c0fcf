// Sheet size limits and the skin's pixel budget: classic sheets and padded ones pass, a sheet
// that declares thousands of pixels a side does not, main.bmp keeps the window usable.
#include <gtest/gtest.h>

#include "skinplugin/skin/bmp_image.h"
#include "skinplugin/skin/sheet_budget.h"
#include "tests/unit/skin/bmp_fixture.h"

namespace skin {
namespace {

namespace layout = skin::layout;

// Taken (perhaps cut to its drawn part) rather than refused, before the skin's budget.
bool Fits(layout::SheetId id, int w, int h) {
  const SheetLimit l = LimitOf(id);
  return w >= l.min_width && (w <= l.max_width || l.crop_width) &&
         (h <= l.max_height || l.crop_height);
}

TEST(SheetLimits, Table) {
  struct Case {
    layout::SheetId sheet;
    int width, height;
    bool fits;
    const char* note;
  };
  const Case cases[] = {
      {layout::SHEET_MAIN, 275, 116, true, "classic main.bmp"},
      {layout::SHEET_MAIN, 274, 116, false, "narrower than the classic window"},
      {layout::SHEET_MAIN, 1, 116, false, "a 1-pixel window no one can use"},
      {layout::SHEET_MAIN, 1100, 600, true, "the widest taken"},
      {layout::SHEET_MAIN, 1101, 116, false, "wider"},
      {layout::SHEET_MAIN, 275, 900, true, "taller: only 116 rows are drawn"},
      {layout::SHEET_MAIN, 4096, 4096, false, "the amplification skin"},
      {layout::SHEET_TITLEBAR, 344, 87, true, "classic titlebar.bmp"},
      {layout::SHEET_TITLEBAR, 689, 87, true, "wider: cut"},
      {layout::SHEET_CBUTTONS, 136, 36, true, "classic cbuttons.bmp"},
      {layout::SHEET_VOLUME, 68, 433, true, "volume.bmp with knobs"},
      {layout::SHEET_VOLUME, 68, 866, true, "twice as tall: cut"},
      {layout::SHEET_VOLUME, 136, 433, true, "a bar twice as wide"},
      {layout::SHEET_VOLUME, 137, 433, false, "a bar past twice the width"},
      {layout::SHEET_BALANCE, 47, 423, true, "balance.bmp without knobs"},
      {layout::SHEET_NUMBERS, 99, 13, true, "numbers.bmp"},
      {layout::SHEET_NUMBERS, 108, 13, true, "nums_ex.bmp"},
      {layout::SHEET_NUMBERS, 4096, 13, false, "digits 341 pixels wide"},
      {layout::SHEET_NUMBERS, 108, 27, false, "digits 27 rows high"},
      {layout::SHEET_PLAYPAUS, 42, 9, true, "playpaus.bmp"},
      {layout::SHEET_PLAYPAUS, 84, 9, true, "wider: cut"},
      {layout::SHEET_PLAYPAUS, 42, 19, false, "a lamp 19 rows high"},
      {layout::SHEET_MONOSTER, 58, 24, true, "monoster.bmp"},
      {layout::SHEET_TEXT, 155, 18, true, "text.bmp"},
      {layout::SHEET_TEXT, 155, 74, true, "text.bmp of 155 x 74, as many real skins ship"},
      {layout::SHEET_POSBAR, 307, 10, true, "posbar.bmp"},
      {layout::SHEET_SHUFREP, 92, 85, true, "shufrep.bmp"},
      {layout::SHEET_PLEDIT, 280, 186, true, "pledit.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fits(c.sheet, c.width, c.height), c.fits) << c.note;
  // What is cut keeps the part the pieces are drawn from: the classic sheet.
  const SheetLimit text = LimitOf(layout::SHEET_TEXT);
  EXPECT_EQ(text.max_width, 155);
  EXPECT_EQ(text.max_height, 18);
  EXPECT_EQ(LimitOf(layout::SHEET_MAIN).max_height, 116);
  EXPECT_EQ(LimitOf(layout::SHEET_VOLUME).max_height, 433);
}

// A sheet cut along an axis: only its top-left part is decoded, bottom-up or top-down, plain
// or run-length; the budget still counts what the file declares.
TEST(DecodeBmpFit, CutsAlongTheAxesItMayCut) {
  for (const bool top_down : {false, true}) {
    fixture::BmpRecipe r{.width = 5, .height = 4, .top_down = top_down, .bits = 24};
    for (int i = 0; i < 20; ++i) r.pixels.push_back(0x010000u * (i % 5) + 0x000100u * (i / 5));
    BmpImage image;
    ASSERT_EQ(DecodeBmp(fixture::WriteBmp(r), image, {3, 2, 20, true, true}), BmpError::kNone);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(image.ReadPixel(x, y), 0x01u * x + 0x0100u * y) << x << "," << y;
    EXPECT_EQ(DecodeBmp(fixture::WriteBmp(r), image, {3, 2, 19, true, true}), BmpError::kOverLimit)
        << "20 pixels declared";
    EXPECT_EQ(DecodeBmp(fixture::WriteBmp(r), image, {3, 4, 20, false, true}), BmpError::kOverLimit)
        << "too wide where width may not be cut";
  }
  // Run-length: rows of 4 pixels, palette index = row from the top + 1.
  fixture::BmpRecipe rle{.width = 4, .height = 3, .bits = 8, .compression = 1,
                         .palette = {0, 0x0000AA, 0x0000BB, 0x0000CC},
                         .rle = {4, 3, 0, 0, 4, 2, 0, 0, 4, 1, 0, 1}};
  BmpImage image;
  ASSERT_EQ(DecodeBmp(fixture::WriteBmp(rle), image, {2, 1, 12, true, true}), BmpError::kNone);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 1);
  EXPECT_EQ(image.ReadPixel(0, 0), 0xAA0000u) << "the top row (colour values are red lowest)";
  EXPECT_EQ(image.ReadPixel(1, 0), 0xAA0000u);
}

TEST(PixelBudget, TakesUntilTheTotalIsSpent) {
  PixelBudget budget;  // 32 MB of 4-byte pixels
  EXPECT_EQ(budget.left(), uint64_t{32} << 20);
  EXPECT_TRUE(budget.Take(1100, 600));
  EXPECT_EQ(budget.left(), (uint64_t{32} << 20) - 1100 * 600 * 4);
  EXPECT_TRUE(budget.Take(2048, 1024 + 512));  // 12 MB
  EXPECT_FALSE(budget.Take(2048, 2304)) << "18 MB more would pass 32 MB";
  const uint64_t left = budget.left();
  EXPECT_EQ(left, (uint64_t{32} << 20) - 1100 * 600 * 4 - (uint64_t{12} << 20))
      << "a refused sheet takes nothing";
  EXPECT_FALSE(budget.Take(0, 10));
  EXPECT_FALSE(budget.Take(10, -1));

  PixelBudget small(400);  // exactly 100 pixels
  EXPECT_TRUE(small.Take(10, 10));
  EXPECT_FALSE(small.Take(1, 1));
}

// The decoder refuses what the caller cannot use before it decodes a pixel; a sound bitmap
// within the fit decodes as usual.
TEST(DecodeBmpFit, RefusesPastTheFitBeforeDecoding) {
  struct Case {
    int width, height;
    BmpFit fit;
    BmpError expected;
    const char* note;
  };
  const Case cases[] = {
      {20, 10, {20, 10, 200}, BmpError::kNone, "exactly the fit"},
      {21, 10, {20, 10, 1000}, BmpError::kOverLimit, "one column wider"},
      {20, 11, {20, 10, 1000}, BmpError::kOverLimit, "one row taller"},
      {20, 10, {100, 100, 199}, BmpError::kOverLimit, "one pixel past the budget"},
      {20, 10, {}, BmpError::kNone, "no fit given"},
  };
  for (const Case& c : cases) {
    fixture::BmpRecipe r{.width = c.width, .height = c.height, .bits = 8,
                         .palette = {0x102030, 0x405060}};
    r.pixels.assign(size_t(c.width) * c.height, 1);
    BmpImage image;
    EXPECT_EQ(DecodeBmp(fixture::WriteBmp(r), image, c.fit), c.expected) << c.note;
    EXPECT_EQ(image.pixels.empty(), c.expected != BmpError::kNone) << c.note;
  }
  // A 4096 x 4096 RLE bitmap of a few bytes, as in the amplification skin.
  fixture::BmpRecipe bomb{.width = 4096, .height = 4096, .bits = 8, .compression = 1,
                          .palette = {0, 0xFFFFFF}, .rle = {0, 1}};
  BmpImage image;
  EXPECT_EQ(DecodeBmp(fixture::WriteBmp(bomb), image, {1100, 600, 1 << 20}), BmpError::kOverLimit);
  EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
}  // namespace skin
