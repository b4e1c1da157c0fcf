/*
 * Pins the pixel geometry of the equaliser: where each picture lies on the main and shade sheets,
 * and where controls and sliders lie in the window. Exact places go through SameRect, which
 * reports the rectangle it got when one differs. The last test walks the piece and place tables
 * themselves and checks bounds, so an entry without an exact expectation still has to fit. Right
 * and bottom are exclusive, so a width is right minus left.
 */
#include "skinplugin/equaliser/eq_sprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace equaliser::sprites {
namespace {

::testing::AssertionResult SameRect(const Rect& got, Rect want) {
  if (got.left == want.left && got.top == want.top && got.right == want.right &&
      got.bottom == want.bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << got.left << ", " << got.top << ", " << got.right
                                       << ", " << got.bottom << "}";
}

// The classic eqmain.bmp places, as the public descriptions of the skin format give them
// (x, y, width, height turned into left, top, right, bottom).
TEST(EqSprites, MainSheetPiecesSitAtTheClassicPlaces) {
  struct Case {
    MainId id;
    Rect want;
  } cases[] = {
      {BACKGROUND, {0, 0, 275, 116}},        {TITLE_ACTIVE, {0, 134, 275, 148}},
      {TITLE_INACTIVE, {0, 149, 275, 163}},  {CLOSE_PRESSED, {0, 125, 9, 134}},
      {ON_OFF, {10, 119, 36, 131}},          {ON_OFF_PRESSED, {128, 119, 154, 131}},
      {ON_ON, {69, 119, 95, 131}},           {ON_ON_PRESSED, {187, 119, 213, 131}},
      {AUTO_OFF, {36, 119, 68, 131}},        {AUTO_OFF_PRESSED, {154, 119, 186, 131}},
      {AUTO_ON, {95, 119, 127, 131}},        {AUTO_ON_PRESSED, {213, 119, 245, 131}},
      {THUMB, {0, 164, 11, 175}},            {THUMB_PRESSED, {0, 176, 11, 187}},
      {PRESETS, {224, 164, 268, 176}},       {PRESETS_PRESSED, {224, 176, 268, 188}},
      {GRAPH, {0, 294, 113, 313}},           {GRAPH_COLOURS, {115, 294, 116, 313}},
      {PREAMP_LINE, {0, 314, 113, 315}},
  };
  // A row count other than MAIN_COUNT stops the build. Only the number is checked: listing one id
  // twice and leaving out another would still compile.
  static_assert(std::size(cases) == MAIN_COUNT);
  // The failure text takes the name from kMainPieces by id, so that table has to stay in the order
  // of MainId.
  for (const Case& c : cases) EXPECT_TRUE(SameRect(RectOf(c.id), c.want)) << kMainPieces[c.id].name;
}

// Picture n has its left edge at 13 + 15 * (n % 14) and its top at 164 + 65 * (n / 14). Picture 27
// is column 13 of the second row: 13 + 195 = 208 and 164 + 65 = 229.
TEST(EqSprites, BarPicturesAreFourteenToARowFifteenApart) {
  EXPECT_TRUE(SameRect(BarPicture(0), {13, 164, 27, 227}));
  EXPECT_TRUE(SameRect(BarPicture(1), {28, 164, 42, 227}));
  EXPECT_TRUE(SameRect(BarPicture(13), {208, 164, 222, 227}));
  EXPECT_TRUE(SameRect(BarPicture(14), {13, 229, 27, 292}));
  EXPECT_TRUE(SameRect(BarPicture(27), {208, 229, 222, 292}));
}

TEST(EqSprites, ShadeSheetAndWindowPlaces) {
  EXPECT_TRUE(SameRect(RectOf(SHADE_ACTIVE), {0, 0, 275, 14}));
  EXPECT_TRUE(SameRect(RectOf(SHADE_INACTIVE), {0, 15, 275, 29}));
  EXPECT_TRUE(SameRect(RectOf(UNSHADE_PRESSED), {1, 38, 10, 47}));
  EXPECT_TRUE(SameRect(RectOf(SHADE_PRESSED), {1, 47, 10, 56}));
  EXPECT_TRUE(SameRect(RectOf(SHADE_CLOSE), {11, 38, 20, 47}));
  EXPECT_TRUE(SameRect(RectOf(SHADE_CLOSE_PRESSED), {11, 47, 20, 56}));
  EXPECT_TRUE(SameRect(PlaceOf(ON_BUTTON), {14, 18, 40, 30}));
  EXPECT_TRUE(SameRect(PlaceOf(AUTO_BUTTON), {40, 18, 72, 30}));
  EXPECT_TRUE(SameRect(PlaceOf(PRESETS_BUTTON), {217, 18, 261, 30}));
  EXPECT_TRUE(SameRect(PlaceOf(GRAPH_AREA), {86, 17, 199, 36}));
  EXPECT_TRUE(SameRect(PlaceOf(SHADE_BUTTON), {254, 3, 263, 12}));
  EXPECT_TRUE(SameRect(PlaceOf(CLOSE_BUTTON), {264, 3, 273, 12}));
  // The preamp stands apart from the bands. Band n starts at 78 + 18 * (n - 1), which puts band 10
  // at 240.
  EXPECT_TRUE(SameRect(SliderPlace(0), {21, 38, 35, 101}));   // preamp
  EXPECT_TRUE(SameRect(SliderPlace(1), {78, 38, 92, 101}));   // 60 Hz
  EXPECT_TRUE(SameRect(SliderPlace(10), {240, 38, 254, 101}));  // 16 kHz
}

TEST(EqSprites, EveryPieceLiesInItsSheetAndEveryPlaceInTheWindow) {
  std::set<std::string> names;
  for (const MainPiece& p : kMainPieces) {
    EXPECT_TRUE(names.insert(p.name).second) << p.name;
    EXPECT_GE(p.rect.left, 0);
    EXPECT_LE(p.rect.right, kMainSheet.width) << p.name;
    EXPECT_LE(p.rect.bottom, kMainSheet.height) << p.name;
  }
  for (int n = 0; n < kBarPictures; ++n) EXPECT_LE(BarPicture(n).bottom, kMainSheet.height);
  for (const ExPiece& p : kExPieces) {
    EXPECT_LE(p.rect.right, kExSheet.width) << p.name;
    EXPECT_LE(p.rect.bottom, kExSheet.height) << p.name;
  }
  for (const Spot& s : kPlaces) {
    EXPECT_LE(s.at.AsRect().right, kWindow.width) << s.name;
    EXPECT_LE(s.at.AsRect().bottom, kWindow.height) << s.name;
  }
  EXPECT_LE(SliderPlace(10).right, kWindow.width);
  // The thumb picture is 11 pixels high (164 to 175), so the full travel plus that height must
  // still end inside the bar.
  EXPECT_LE(kThumbTravel + 11, kBar.height);
}

}  // namespace
}  // namespace equaliser::sprites
