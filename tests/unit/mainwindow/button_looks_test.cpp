/*
 * Checks which piece of which skin sheet LookOf picks for a main window button, given its on and
 * pressed states. One test runs through the Button values with both states and checks rules that
 * hold for them all; the other compares chosen buttons with exact rectangles. Rectangles are
 * compared through Tie.
 */
#include "skinplugin/mainwindow/button_looks.h"

#include <gtest/gtest.h>

#include "tests/unit/mainwindow/geometry_tie.h"

namespace main_logic {
namespace {

namespace layout = skin::layout;
using test::Tie;

// The loop below casts 0 up to this number back to Button, so the values must run without gaps and
// COUNT must stay last.
constexpr int kButtons = static_cast<int>(Button::COUNT);

TEST(ButtonLooks, EveryLookLiesInsideItsBuiltInSheetAndPressedDiffersFromNormal) {
  for (int i = 0; i < kButtons; ++i) {
    const Button b = static_cast<Button>(i);
    for (bool on : {false, true}) {
      SCOPED_TRACE(testing::Message() << "button " << i << (on ? " on" : " off"));
      const ButtonLook normal = LookOf(b, on, false);
      const ButtonLook pressed = LookOf(b, on, true);
      const layout::Size sheet = layout::SheetOf(normal.sheet).size;
      for (const Rect& r : {normal.piece, pressed.piece}) {
        EXPECT_FALSE(r.Empty());
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= sheet.width &&
                    r.bottom <= sheet.height);
      }
      // Both looks must share a sheet, since the bounds above are taken from the normal look's
      // sheet alone.
      EXPECT_EQ(pressed.sheet, normal.sheet);
      EXPECT_NE(Tie(pressed.piece), Tie(normal.piece));
      // Toggles change look with their state; the others do not have one.
      if (IsToggle(b)) {
        EXPECT_NE(Tie(LookOf(b, !on, false).piece), Tie(normal.piece));
      } else {
        // A button that is no toggle has to ignore the on flag, so a caller may pass either value.
        EXPECT_EQ(Tie(LookOf(b, !on, false).piece), Tie(normal.piece));
      }
    }
  }
}

TEST(ButtonLooks, PiecesFromTheSkinFormat) {
  struct Row {
    Button button;
    bool on, pressed;
    layout::SheetId sheet;
    Rect piece;
  };
  const Row rows[] = {
      {Button::Next, false, false, layout::SHEET_CBUTTONS, {92, 0, 114, 18}},
      {Button::Open, false, true, layout::SHEET_CBUTTONS, {114, 16, 136, 32}},
      {Button::Shuffle, false, true, layout::SHEET_SHUFREP, {28, 15, 75, 30}},
      {Button::Repeat, true, false, layout::SHEET_SHUFREP, {0, 30, 28, 45}},
      {Button::Playlist, true, true, layout::SHEET_SHUFREP, {69, 73, 92, 85}},
      {Button::Shade, false, true, layout::SHEET_TITLEBAR, {9, 18, 18, 27}},
      {Button::Close, false, false, layout::SHEET_TITLEBAR, {18, 0, 27, 9}},
  };
  for (const Row& r : rows) {
    const ButtonLook look = LookOf(r.button, r.on, r.pressed);
    EXPECT_EQ(look.sheet, r.sheet);
    EXPECT_EQ(Tie(look.piece), Tie(r.piece));
  }
}

}  // namespace
}  // namespace main_logic
