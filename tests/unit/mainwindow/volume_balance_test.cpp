/*
 * Checks the conversions between a slider's knob offset in pixels and what it stands for: a volume
 * percentage, a balance side, a background row and the message for the shell. Both bars work over
 * their travel, the bar width less the knob width, which is 55 pixels for volume and 24 for
 * balance. Volume is tested in both directions, because a value set from outside is turned into an
 * offset and read back. Balance accepts three values when set, but classifies any offset the knob
 * is dragged to.
 */
#include "skinplugin/mainwindow/volume_balance.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/host_protocol.h"

namespace main_logic {
namespace {

// Classic volume bar (68 wide, 13-pixel knob) and balance bar (37 wide, 13-pixel knob).
constexpr SliderGeometry kVolume{68, 13};
// The travel is 37 - 13 = 24, so the centred knob stands at 12.
constexpr SliderGeometry kBalance{37, 13};

TEST(Volume, SetThenGetRoundTripsTheEndsExactlyAndNeverOvershoots) {
  EXPECT_EQ(VolumePercent(VolumeOffset(100, kVolume), kVolume), 100);
  EXPECT_EQ(VolumePercent(VolumeOffset(0, kVolume), kVolume), 0);
  int previous = -1;
  for (int v = 0; v <= 100; ++v) {
    // Reading back may lose a little but must not add: 99 lands on offset 54, which reads 98,
    // since offset 55 would already read 100.
    const int back = VolumePercent(VolumeOffset(v, kVolume), kVolume);
    EXPECT_LE(back, v);
    EXPECT_GE(back, v - 2) << v;  // 55 knob positions for 101 values
    EXPECT_GE(back, previous);
    previous = back;
  }
}

TEST(Volume, ShellStepsOutsideTheRangeKeepTheKnobInsideTheBar) {
  struct Row {
    int32_t v;
    int offset;
  };
  // The extreme values would overflow a 32-bit product with the travel, so they show that the
  // range is applied without wrapping.
  const Row rows[] = {{-5, 0}, {-8, 0}, {105, 55}, {109, 55},
                      {std::numeric_limits<int32_t>::min(), 0},
                      {std::numeric_limits<int32_t>::max(), 55}};
  for (const Row& r : rows) {
    const int d = VolumeOffset(r.v, kVolume);
    EXPECT_EQ(d, r.offset) << r.v;
    EXPECT_GE(VolumeRow(d, kVolume), 1);
    EXPECT_LE(VolumeRow(d, kVolume), kVolumeRows);
  }
}

TEST(Volume, PercentOfOffset) {
  struct Row {
    int d;
    int percent;
    const char* note;
  };
  const Row rows[] = {
      {0, 0, "left end"},
      {-3, 0, "left of the bar"},
      {1, 1, "100/55"},
      {27, 49, "2700/55 = 49.09"},
      {54, 98, "one short of the end is no longer shown as 100"},
      {55, 100, "right end"},
      {60, 100, "beyond the end"},
  };
  for (const Row& r : rows) EXPECT_EQ(VolumePercent(r.d, kVolume), r.percent) << r.note;
}

TEST(Volume, ValueSentToTheShellKeepsItsScale) {
  // 2069's value: 0 at offset 0, 100 at bar width - knob width, truncated quotient between.
  const int travel = kVolume.Travel();
  for (int d = 1; d < travel; ++d) {
    // Offsets 11, 22, 33 and 44 are exactly 20, 40, 60 and 80 percent; the small addend keeps a
    // floating quotient just below such a whole number from being truncated to one less.
    EXPECT_EQ(VolumePercent(d, kVolume), static_cast<int>(d / (travel / 100.0) + 1e-9)) << d;
  }
}

TEST(Volume, BackgroundRowByOffset) {
  struct Row {
    int d;
    int row;
  };
  // Offsets left of the bar stay on row 1, and the last two positions, 54 and 55, share row 28.
  const Row rows[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 1}, {27, 14}, {53, 27}, {54, 28}, {55, 28}};
  for (const Row& r : rows) EXPECT_EQ(VolumeRow(r.d, kVolume), r.row) << r.d;
}

TEST(Volume, StatusText) { EXPECT_EQ(VolumeStatusText(57), "音量：57%"); }

TEST(Balance, SetCentreOnAClassicBarPutsTheKnobAtTwelveOnRowOne) {
  const auto set = SetBalance(0, kBalance);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->offset, 12);
  EXPECT_EQ(set->row, 1);
  EXPECT_EQ(set->message, host::HM_BAL_MID);
  EXPECT_EQ(set->lparam, 0);
}

TEST(Balance, SetEndsUseTheOutermostRow) {
  const auto left = SetBalance(-1, kBalance);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->offset, 0);
  EXPECT_EQ(left->row, kBalanceRows);
  EXPECT_EQ(left->message, host::HM_BAL_LEFT);
  EXPECT_EQ(left->lparam, -1);
  const auto right = SetBalance(1, kBalance);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->offset, 24);
  EXPECT_EQ(right->row, kBalanceRows);
  EXPECT_EQ(right->message, host::HM_BAL_RIGHT);
  EXPECT_EQ(right->lparam, 1);
}

TEST(Balance, OtherValuesChangeNothing) {
  // The smallest int32_t has no positive counterpart, so a range check that negates the value
  // would fail on it.
  for (int32_t b : {5, 2, -2, std::numeric_limits<int32_t>::min()}) {
    EXPECT_FALSE(SetBalance(b, kBalance)) << b;
  }
}

// One pixel either side of 12 still counts as centre, so a slightly misplaced knob sends the
// centre message. The two sides are not mirror images: two pixels left of the centre is row 5, two
// pixels right is row 3. At -11 the class is None, with message 0 and row 1.
TEST(Balance, ClassesRowsAndMessagesByOffset) {
  struct Row {
    int d;
    BalanceClass cls;
    int row;
    uint32_t message;
    int32_t lparam;
  };
  // c = 12, rows step every 11/27 pixel.
  const Row rows[] = {
      {-11, BalanceClass::None, 1, 0, 0},
      {-10, BalanceClass::Left, 27, host::HM_BAL_LEFT, -1},
      {0, BalanceClass::Left, 27, host::HM_BAL_LEFT, -1},
      {9, BalanceClass::Left, 7, host::HM_BAL_LEFT, -1},
      {10, BalanceClass::Left, 5, host::HM_BAL_LEFT, -1},
      {11, BalanceClass::Centre, 1, host::HM_BAL_MID, 0},
      {12, BalanceClass::Centre, 1, host::HM_BAL_MID, 0},
      {13, BalanceClass::Centre, 1, host::HM_BAL_MID, 0},
      {14, BalanceClass::Right, 3, host::HM_BAL_RIGHT, 1},
      {24, BalanceClass::Right, 27, host::HM_BAL_RIGHT, 1},
  };
  for (const Row& r : rows) {
    const BalanceReading b = ClassifyBalance(r.d, kBalance);
    EXPECT_EQ(b.cls, r.cls) << r.d;
    EXPECT_EQ(b.row, r.row) << r.d;
    EXPECT_EQ(b.message, r.message) << r.d;
    EXPECT_EQ(b.lparam, r.lparam) << r.d;
  }
}

TEST(Balance, StatusTexts) {
  EXPECT_EQ(BalanceStatusText(BalanceClass::Centre), "声道：中心");
  EXPECT_EQ(BalanceStatusText(BalanceClass::Left), "声道：左");
  EXPECT_EQ(BalanceStatusText(BalanceClass::Right), "声道：右");
  EXPECT_EQ(BalanceStatusText(BalanceClass::None), "");
}

}  // namespace
}  // namespace main_logic
