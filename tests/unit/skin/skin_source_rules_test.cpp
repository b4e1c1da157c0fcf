/*
 * Checks three small rules with tables of plain values: which paths count as skins, how a digit
 * sheet divides into cells, and when a sheet is tall enough to have a knob. The rows sit on both
 * sides of each switch point.
 */
#include "skinplugin/skin/skin_source_rules.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// Whether the path is a folder is passed in as a flag, so the made-up paths need not exist on
// disk.
TEST(IsTrueSkins, Table) {
  struct Case {
    const char* path;
    bool folder;
    bool expected;
    const char* note;
  };
  const Case cases[] = {
      {"C:\\skins\\Classic.WSZ", false, true, ".WSZ without a file"},
      {"C:\\skins\\Classic.Zip", false, true, ".Zip without a file"},
      {"skins\\a.wsz", false, true, "relative path"},
      {"C:\\skins\\Classic", true, true, "existing folder"},
      {"C:\\skins\\Folder.bmp", true, true, "a folder whatever its name"},
      {"C:\\skins\\main.bmp", false, false, ".bmp"},
      {"C:\\skins\\Classic", false, false, "no extension, not a folder"},
      {"C:\\skins\\a.wsz.bak", false, false, "extension is the last one"},
      {"C:\\skins\\azip", false, false, "no dot"},
      {".zip", false, true, "the extension alone"},
      {"", false, false, "empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTrueSkins(c.path, c.folder), c.expected) << c.note;
}

// The width is divided by 11 cells up to 106 and by 12 from 107 on, dropping the remainder: 106 /
// 11 gives 9, but 107 / 12 gives 8. A width of 5 gives 0, which callers must expect.
TEST(NumbersDigitSize, Table) {
  struct Case {
    int width, height, digit_width, digit_height;
    const char* note;
  };
  const Case cases[] = {
      {99, 13, 9, 13, "numbers.bmp: 11 cells"},
      {108, 13, 9, 13, "nums_ex.bmp: 12 cells"},
      {108, 9, 9, 9, "the embedded nums_ex"},
      {106, 13, 9, 13, "106 wide: 11 cells"},
      {107, 13, 8, 13, "107 wide: 12 cells"},
      {120, 10, 10, 10, "wider nums_ex"},
      {5, 1, 0, 1, "narrower than a cell"},
  };
  for (const Case& c : cases) {
    const DigitSize d = NumbersDigitSize(c.width, c.height);
    EXPECT_EQ(d.width, c.digit_width) << c.note;
    EXPECT_EQ(d.height, c.digit_height) << c.note;
  }
}

// The switch lies between 424 and 425 rows.
TEST(KnobPresent, Table) {
  struct Case {
    int height;
    bool present;
  };
  for (const Case& c : {Case{418, false}, Case{423, false}, Case{424, false}, Case{425, true}, Case{433, true}})
    EXPECT_EQ(KnobPresent(c.height), c.present) << c.height;
}

}  // namespace
}  // namespace skin
