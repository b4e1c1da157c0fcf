// The classic keys: which key does what, and where a five-second seek lands.
#include "skinplugin/mainwindow/classic_keys.h"

#include <gtest/gtest.h>

namespace {
using namespace main_logic;

TEST(ClassicKeys, EachKeyAndItsAction) {
  struct Case {
    uint32_t vk;
    bool ctrl, alt;
    KeyAction want;
  };
  const Case cases[] = {
      {0x5A, false, false, KeyAction::Previous},  // Z
      {0x58, false, false, KeyAction::Play},      // X
      {0x43, false, false, KeyAction::Pause},     // C
      {0x56, false, false, KeyAction::Stop},      // V
      {0x42, false, false, KeyAction::Next},      // B
      {0x25, false, false, KeyAction::SeekBack},  // VK_LEFT
      {0x27, false, false, KeyAction::SeekForward},
      {0x26, false, false, KeyAction::VolumeUp},
      {0x28, false, false, KeyAction::VolumeDown},
      {0x58, true, false, KeyAction::None},   // Ctrl+X belongs to others
      {0x42, false, true, KeyAction::None},   // Alt+B too
      {0x41, false, false, KeyAction::None},  // A
      {0x20, false, false, KeyAction::None},  // the space bar is not one of these
      {0x7A, false, false, KeyAction::None},  // F11, whose code is a lower-case 'z'
  };
  for (const Case& c : cases) EXPECT_EQ(ClassicKey(c.vk, c.ctrl, c.alt), c.want) << c.vk;
}

// Five seconds in the decoder's units: 5000 of ours (milliseconds) on a 3:45 song of 225,000;
// 5 of a decoder counting in seconds; 5 when the length text says nothing.
TEST(ClassicKeys, FiveSecondsInTheDecodersUnits) {
  EXPECT_EQ(SeekStepUnits(225000, 225, 5), 5000);
  EXPECT_EQ(SeekStepUnits(225000, 225, -5), -5000);
  EXPECT_EQ(SeekStepUnits(225, 225, 5), 5);
  EXPECT_EQ(SeekStepUnits(600, 0, 5), 5);
  EXPECT_EQ(SeekStepUnits(0, 225, 5), 5);
  EXPECT_EQ(SeekStepUnits(2147483647, 1, 5), 2147483647);
}

TEST(ClassicKeys, SeeksStayInsideTheTrack) {
  EXPECT_EQ(SeekTarget(60, 200, kSeekStepSeconds), 65);
  EXPECT_EQ(SeekTarget(60, 200, -kSeekStepSeconds), 55);
  EXPECT_EQ(SeekTarget(3, 200, -5), 0);
  EXPECT_EQ(SeekTarget(198, 200, 5), 200);
  EXPECT_EQ(SeekTarget(2147483646, 2147483647, 5), 2147483647);
  EXPECT_EQ(SeekTarget(10, 0, 5), 0);  // a stream without a length
}

}  // namespace
