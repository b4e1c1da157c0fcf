// The time read-out's remaining mode: the text it shows and where its minus sign comes from in
// the two kinds of numbers sheet skins ship.
#include "skinplugin/mainwindow/time_mode.h"

#include <gtest/gtest.h>

namespace {
using namespace main_logic;

TEST(TimeMode, RemainingTexts) {
  struct Case {
    int32_t position, length;
    const char* text;
  };
  const Case cases[] = {
      {0, 225, "003:45"},     {65, 225, "002:40"},   {225, 225, "000:00"},
      {300, 225, "000:00"},   {0, 6000, "100:00"},   {0, 0, "000:00"},
      {-5, 10, "000:15"},     {0, 2147483647, "35791394:07"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemainingTimeText(c.position, c.length), c.text) << c.position << "/" << c.length;
}

// Our decoder counts in milliseconds: the time left comes from its texts, whatever its units.
TEST(TimeMode, RemainingFromTheDecodersTexts) {
  const struct { const char* time; const char* length; const char* left; } rows[] = {
      {"001:05", "004:29", "003:24"}, {"000:00", "003:45", "003:45"},
      {"003:45", "003:45", "000:00"}, {"004:00", "003:45", "000:00"},
      {"000:00", "000:00", "000:00"}, {"059:59", "120:00", "060:01"},
      {"", "004:29", "004:29"},       {"001:05", "", "000:00"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(RemainingTimeFromTexts(r.time, r.length), r.left) << r.time << " of " << r.length;
}

TEST(TimeMode, KeyIsOnOnlyForOne) {
  EXPECT_FALSE(RemainingTimeKey(std::nullopt));
  EXPECT_FALSE(RemainingTimeKey(0));
  EXPECT_TRUE(RemainingTimeKey(1));
  EXPECT_FALSE(RemainingTimeKey(2));
}

TEST(TimeMode, MinusOfNumsExIsItsTwelfthCellInTheFirstDigitsPlace) {
  // nums_ex.bmp: 12 cells of 9 x 13 (108 wide); the minus is cell 11 at x 99.
  const MinusLook m = NormalMinus(108, {9, 13});
  EXPECT_EQ(m.source.left, 99);
  EXPECT_EQ(m.source.top, 0);
  EXPECT_EQ(m.source.right, 108);
  EXPECT_EQ(m.source.bottom, 13);
  EXPECT_EQ(m.place.left, 36);
  EXPECT_EQ(m.place.top, 26);
  EXPECT_EQ(m.place.right, 45);
  EXPECT_EQ(m.place.bottom, 39);
}

TEST(TimeMode, MinusOfNumbersBmpIsTheBarOfItsTwo) {
  // numbers.bmp: 11 cells of 9 x 13 (99 wide); the 5 x 1 bar at (20, 6), drawn at (38, 32).
  const MinusLook m = NormalMinus(99, {9, 13});
  EXPECT_EQ(m.source.left, 20);
  EXPECT_EQ(m.source.top, 6);
  EXPECT_EQ(m.source.right, 25);
  EXPECT_EQ(m.source.bottom, 7);
  EXPECT_EQ(m.place.left, 38);
  EXPECT_EQ(m.place.top, 32);
  EXPECT_EQ(m.place.right, 43);
  EXPECT_EQ(m.place.bottom, 33);
}

TEST(TimeMode, ShadeMinusIsTextBmpsDash) {
  const MinusLook m = ShadeMinus({130, 4, 135, 10});
  EXPECT_EQ(m.source.left, 75);
  EXPECT_EQ(m.source.top, 6);
  EXPECT_EQ(m.source.right, 80);
  EXPECT_EQ(m.source.bottom, 12);
  EXPECT_EQ(m.place.left, 130);
  EXPECT_EQ(m.place.right, 135);
}

}  // namespace
