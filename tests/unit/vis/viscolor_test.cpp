#include "skinplugin/vis/viscolor.h"

#include <gtest/gtest.h>

namespace {

// Written the way skins ship it: comments after the numbers, spaces after commas, a tab, CRLF,
// a line with a comment only, and the file ending early.
TEST(VisColours, HandWrittenFileWithCommentsAndMissingLines) {
  const char text[] =
      "0,0,0 // background\r\n"
      "24, 33, 41 // grid dots\r\n"
      "239,49,16\t// top of spectrum\r\n"
      "// no colour on this line\r\n"
      "300,12,7,\r\n"
      "  5 ,6, 7";
  const vis::Palette p = vis::ParseVisColours(text);
  const vis::Palette d = vis::DefaultPalette();
  EXPECT_EQ(p[0], 0x000000u);
  EXPECT_EQ(p[1], 0x182129u);
  EXPECT_EQ(p[2], 0xEF3110u);
  EXPECT_EQ(p[3], d[3]);          // the comment line keeps its place and the default
  EXPECT_EQ(p[4], 0xFF0C07u);     // 300 clamped to 255
  EXPECT_EQ(p[5], 0x050607u);
  for (int i = 6; i < vis::kVisColours; ++i) EXPECT_EQ(p[i], d[i]) << i;
}

TEST(VisColours, BomLoneCrAndEmptyFile) {
  const vis::Palette p = vis::ParseVisColours("\xEF\xBB\xBF" "1,2,3\r4,5,6\n\n10,11,12");
  EXPECT_EQ(p[0], 0x010203u);
  EXPECT_EQ(p[1], 0x040506u);
  EXPECT_EQ(p[2], vis::DefaultPalette()[2]);  // the blank line
  EXPECT_EQ(p[3], 0x0A0B0Cu);
  EXPECT_EQ(vis::ParseVisColours(""), vis::DefaultPalette());
  EXPECT_EQ(vis::ParseVisColours("1,2\n"), vis::DefaultPalette());  // two numbers: no colour
}

// Lines beyond the 24th are ignored; our defaults give a background darker than the bars.
TEST(VisColours, ExtraLinesIgnoredAndDefaultsDistinct) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::to_string(i) + "," + std::to_string(i) + ",9\n";
  const vis::Palette p = vis::ParseVisColours(text);
  EXPECT_EQ(p[23], 0x171709u);
  const vis::Palette d = vis::DefaultPalette();
  for (int i = 1; i < vis::kVisColours; ++i) EXPECT_NE(d[i], d[0]) << i;
}

}  // namespace
