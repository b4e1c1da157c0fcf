#include "skinplugin/equaliser/eq_model.h"

#include <gtest/gtest.h>

namespace equaliser {
namespace {

TEST(EqSlider, ThumbAndGainMapTheBarsEndsAndMiddle) {
  struct Case {
    int32_t tenths;
    int top;
    int picture;
  } cases[] = {
      {120, 0, 27},    // +12 dB: thumb at the top, the last bar picture
      {0, 25, 14},     // 0 dB: the middle
      {-120, 50, 0},   // -12 dB: the bottom, the first picture
      {60, 13, 20},    // +6 dB: 12.5 rounds away from the middle
      {-60, 38, 7},
      {500, 0, 27},    // out of range values are held at the ends
      {-500, 50, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThumbTop(c.tenths), c.top) << c.tenths;
    EXPECT_EQ(BarPicture(c.tenths), c.picture) << c.tenths;
  }
}

TEST(EqSlider, EveryThumbPlaceGivesAGainThatComesBackToIt) {
  EXPECT_EQ(GainAtThumbTop(0), 120);
  EXPECT_EQ(GainAtThumbTop(25), 0);
  EXPECT_EQ(GainAtThumbTop(50), -120);
  EXPECT_EQ(GainAtThumbTop(1), 115);  // 24 dB over 50 pixels: 0.48 dB a pixel
  EXPECT_EQ(GainAtThumbTop(-7), 120);
  EXPECT_EQ(GainAtThumbTop(80), -120);
  for (int top = 0; top <= 50; ++top) EXPECT_EQ(ThumbTop(GainAtThumbTop(top)), top) << top;
}

TEST(EqSlider, PressDragAndWheel) {
  // A press centres the 11-pixel thumb on the pointer.
  EXPECT_EQ(GainAtPointer(5), 120);
  EXPECT_EQ(GainAtPointer(0), 120);
  EXPECT_EQ(GainAtPointer(30), 0);
  EXPECT_EQ(GainAtPointer(62), -120);
  // A drag from the middle to above the bar's top.
  EXPECT_EQ(GainAfterDrag(25, -40), 120);
  EXPECT_EQ(GainAfterDrag(25, 5), -24);
  // One notch is 1 dB; the ends hold.
  EXPECT_EQ(GainAfterWheel(0, 120), 10);
  EXPECT_EQ(GainAfterWheel(0, -240), -20);
  EXPECT_EQ(GainAfterWheel(115, 120), 120);
  EXPECT_EQ(GainAfterWheel(-115, -120), -120);
}

TEST(EqGraph, RowsFollowTheBands) {
  EXPECT_EQ(GainRow(120), 0);
  EXPECT_EQ(GainRow(0), 9);
  EXPECT_EQ(GainRow(-120), 18);
  EXPECT_EQ(GainRow(60), 4);  // 4.5 rows up rounds to 5 rows up

  Gains flat{};
  for (int row : GraphRows(flat)) EXPECT_EQ(row, 9);

  Gains all_up{};
  for (int i = 1; i < kGainCount; ++i) all_up[i] = 120;
  for (int row : GraphRows(all_up)) EXPECT_EQ(row, 0);

  Gains ends{};
  ends[0] = -120;  // the preamp has its own line, not the curve
  ends[1] = 120;
  ends[10] = -120;
  const auto rows = GraphRows(ends);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[112], 18);
  EXPECT_EQ(rows[56], 9);  // between bands 5 and 6, both at 0 dB
  for (int row : rows) {
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 18);
  }
}

}  // namespace
}  // namespace equaliser
