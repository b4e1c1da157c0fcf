/*
 * Checks how stored settings become the state of the main window when it is first shown: its
 * position, the playlist's position, the volume knob offset, shade mode and docking. Each test
 * takes the same base from Input, overrides a few keys and compares what FirstShowing returns. A
 * missing key is an empty IniValue, which is distinct from a stored 0. Keys are judged one by one,
 * so a rejected value falls back without affecting unrelated ones.
 */
#include "skinplugin/mainwindow/mainform_config.h"

#include <gtest/gtest.h>

#include "tests/unit/mainwindow/geometry_tie.h"

namespace main_logic {
namespace {

using test::Tie;

// Screen 1024 × 768, main window 275 × 116 where the loader left it, playlist at (10, 20).
FirstShowInput Input() {
  FirstShowInput in;
  in.file_exists = true;
  in.screen = {1024, 768};
  in.main_bounds = RectAt(2048, 1536, 275, 116);
  in.playlist = {10, 20};
  in.volume = {68, 13};
  // The order is side, offset, docked, snapped. The offset of 5 makes it visible when a key leaves
  // the state untouched.
  in.dock = {kDockRight, 5, false, false};
  return in;
}

TEST(CreationKeys, MissingMeansPlaylistOpenAndShuffleOff) {
  struct Row {
    IniValue value;
    bool playlist_open, shuffle;
  };
  // Any positive value means on, while 0 and negative values mean off; only a missing key differs
  // between the two settings. The 999 in the messages below just marks a missing key.
  const Row rows[] = {{std::nullopt, true, false}, {0, false, false}, {1, true, true},
                      {2, true, true},             {-1, false, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(PlaylistOpenKey(r.value), r.playlist_open) << r.value.value_or(999);
    EXPECT_EQ(ShuffleKey(r.value), r.shuffle) << r.value.value_or(999);
  }
}

TEST(FirstShowing, TopAndLeftAcceptanceAndCentring) {
  // The top is placed two window heights above the middle of the screen, not at a true centre.
  constexpr int kCentredTop = 768 / 2 - 2 * 116;   // 152
  constexpr int kCentredLeft = 1024 / 2 - 275 / 2;  // 375
  struct Row {
    IniValue top, left;
    Point main, playlist;
    const char* note;
  };
  // The two axes are handled separately. A rejected top moves the playlist's top to 152 + 116 =
  // 268 but keeps its left at 10, and a rejected left moves only the playlist's left to 375.
  const Row rows[] = {
      {std::nullopt, std::nullopt, {kCentredLeft, kCentredTop}, {kCentredLeft, kCentredTop + 116},
       "missing: centred, playlist under it"},
      {-10, 40, {40, kCentredTop}, {10, kCentredTop + 116}, "top -10 rejected"},
      {-9, 40, {40, -9}, {10, 20}, "top -9 used"},
      {747, 40, {40, 747}, {10, 20}, "top = screen height - 21 used"},
      {748, 40, {40, kCentredTop}, {10, kCentredTop + 116}, "top = screen height - 20 rejected"},
      {100, 1004, {kCentredLeft, 100}, {kCentredLeft, 20}, "left = screen width - 20 rejected"},
      {100, 1003, {1003, 100}, {10, 20}, "left = screen width - 21 used"},
      {100, -254, {-254, 100}, {10, 20}, "left = 21 - width used"},
      {100, -255, {kCentredLeft, 100}, {kCentredLeft, 20}, "left = 20 - width rejected"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    FirstShowInput in = Input();
    in.main.top = r.top;
    in.main.left = r.left;
    const FirstShowResult out = FirstShowing(in);
    EXPECT_EQ(Tie(out.main), Tie(r.main));
    EXPECT_EQ(Tie(out.playlist), Tie(r.playlist));
  }
}

TEST(FirstShowing, VolumeWithinTheKnobsTravel) {
  struct Row {
    IniValue vol;
    std::optional<int> offset;
  };
  // The travel is 68 - 13 = 55, so 55 is the last offset accepted. Values outside are dropped, not
  // clamped.
  const Row rows[] = {{std::nullopt, std::nullopt}, {-1, std::nullopt}, {0, 0},
                      {55, 55},                     {56, std::nullopt}};
  for (const Row& r : rows) {
    FirstShowInput in = Input();
    in.main.vol = r.vol;
    EXPECT_EQ(FirstShowing(in).volume_offset, r.offset) << r.vol.value_or(999);
  }
}

TEST(FirstShowing, ShadeFromIsMinBar) {
  struct Row {
    IniValue is_min_bar;
    bool shade;
  };
  const Row rows[] = {{std::nullopt, false}, {0, false}, {1, true}, {3, true}, {-1, false}};
  for (const Row& r : rows) {
    FirstShowInput in = Input();
    in.main.is_min_bar = r.is_min_bar;
    EXPECT_EQ(FirstShowing(in).shade, r.shade);
  }
}

TEST(FirstShowing, DockingKeys) {
  struct Row {
    WinmapKeys keys;
    bool docked_before;
    DockState expected;
    const char* note;
  };
  // Sides 1 to 4 are valid, and a rejected side still lets the offset through, as with {5, -30}.
  // For is_wz, 1 docks, 0 undocks and 2 keeps the earlier state, which is why docked_before
  // varies.
  const Row rows[] = {
      {{}, false, {kDockRight, 5, false, false}, "missing keys change nothing"},
      {{4, 17, 1}, false, {kDockAbove, 17, true, false}, "all three applied"},
      {{std::nullopt, std::nullopt, 2}, true, {kDockRight, 5, true, false}, "is_wz 2 keeps docked"},
      {{std::nullopt, std::nullopt, 2}, false, {kDockRight, 5, false, false},
       "is_wz 2 keeps undocked"},
      {{std::nullopt, std::nullopt, 0}, true, {kDockRight, 5, false, false}, "is_wz 0 undocks"},
      {{0, std::nullopt, std::nullopt}, false, {kDockRight, 5, false, false}, "wz_id 0 rejected"},
      {{5, -30, std::nullopt}, false, {kDockRight, -30, false, false}, "wz_id 5 rejected"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    FirstShowInput in = Input();
    in.winmap = r.keys;
    in.dock.docked = r.docked_before;
    EXPECT_EQ(FirstShowing(in).dock, r.expected);
  }
}

TEST(FirstShowing, ABadVolumeDoesNotCostTheShadeAndDockingKeys) {
  FirstShowInput in = Input();
  // Well beyond the travel of 55, so the offset stays empty while the later keys are still
  // applied.
  in.main.vol = 400;
  in.main.is_min_bar = 1;
  in.winmap = {2, 9, 1};
  const FirstShowResult out = FirstShowing(in);
  EXPECT_FALSE(out.volume_offset);
  EXPECT_TRUE(out.shade);
  EXPECT_EQ(out.dock, (DockState{kDockLeft, 9, true, false}));
}

TEST(FirstShowing, NoFileDocksThePlaylistBelowTheCentredWindow) {
  FirstShowInput in = Input();
  in.file_exists = false;
  in.winmap = {1, 40, 0};  // cannot be read without a file; ignored all the same
  const FirstShowResult out = FirstShowing(in);
  EXPECT_EQ(Tie(out.main), Tie(Point{375, 152}));
  EXPECT_EQ(Tie(out.playlist), Tie(Point{375, 268}));
  // A file without position keys gives the same two positions but leaves the dock state alone;
  // only the missing file forces docking below with offset 0.
  EXPECT_EQ(out.dock, (DockState{kDockBelow, 0, true, false}));
}

}  // namespace
}  // namespace main_logic
