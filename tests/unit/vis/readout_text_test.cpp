/*
 * Checks the fixed-width texts of the bitrate and sample-rate readouts, and where a character's
 * glyph lies in the font bitmap.
 */
#include "skinplugin/vis/readout_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Readouts, KbpsInThreePlacesAndKhzInTwo) {
  // Up to 999 the number is padded on the left to three places; above that it is cut to whole
  // hundreds with an H, so 1411 gives 14H.
  struct K { int32_t kbps; const char* text; } kbps[] = {
      {128, "128"}, {64, " 64"}, {8, "  8"}, {320, "320"}, {999, "999"},
      {1411, "14H"}, {2116, "21H"}, {0, ""}, {-5, ""}};
  for (const K& k : kbps) EXPECT_EQ(vis::KbpsText(k.kbps), k.text) << k.kbps;
  // Whole kHz, cut to the first two digits: 192000 gives 192, then 19.
  struct R { int32_t rate; const char* text; } rates[] = {
      {44100, "44"}, {48000, "48"}, {8000, " 8"}, {11025, "11"}, {22050, "22"},
      {96000, "96"}, {192000, "19"}, {0, ""}};
  for (const R& r : rates) EXPECT_EQ(vis::KhzText(r.rate), r.text) << r.rate;
}

// text.bmp's 5 x 6 grid: digits on the second row, letters on the first.
TEST(Readouts, GlyphPlacesInTextBmp) {
  const skin::layout::Rect four = vis::GlyphRect('4');
  EXPECT_EQ(four.left, 20); EXPECT_EQ(four.top, 6); EXPECT_EQ(four.right, 25); EXPECT_EQ(four.bottom, 12);
  const skin::layout::Rect h = vis::GlyphRect('H');
  EXPECT_EQ(h.left, 35); EXPECT_EQ(h.top, 0); EXPECT_EQ(h.right, 40); EXPECT_EQ(h.bottom, 6);
  EXPECT_TRUE(vis::GlyphRect(' ').Empty());
}

}  // namespace
