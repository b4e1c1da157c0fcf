#include "skinplugin/equaliser/eq_docking.h"

#include <gtest/gtest.h>

namespace equaliser {
namespace {

constexpr Rect kWork{0, 0, 1024, 740};
constexpr Rect kMain{100, 100, 375, 216};

TEST(EqDocking, ADragNearTheMainWindowsBottomDocksBelowItAndFollows) {
  // Dropped 4 pixels below and 5 right of the main window's bottom-left corner.
  const EqMove m = MoveEqualiser({105, 220, 380, 336}, kMain, std::nullopt, kWork);
  EXPECT_EQ(m.at.x, 100);
  EXPECT_EQ(m.at.y, 216);
  EXPECT_EQ(m.dock.target, DockTarget::Main);
  EXPECT_EQ(m.dock.state.side, main_logic::kDockBelow);
  EXPECT_TRUE(m.dock.state.docked);
  // The main window moves to (300, 50): the equaliser goes with it.
  const auto at = FollowPosition(m.dock, {300, 50, 575, 166}, std::nullopt, {275, 116});
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x, 300);
  EXPECT_EQ(at->y, 166);
}

TEST(EqDocking, ThePlaylistWindowDocksWhenTheMainWindowIsOutOfReach) {
  const Rect list{100, 216, 375, 448};
  const EqMove m = MoveEqualiser({380, 300, 655, 416}, kMain, list, kWork);
  EXPECT_EQ(m.dock.target, DockTarget::Playlist);
  EXPECT_EQ(m.dock.state.side, main_logic::kDockRight);
  EXPECT_EQ(m.at.x, 375);
  // The playlist window hidden: nothing to follow.
  EXPECT_FALSE(FollowPosition(m.dock, kMain, std::nullopt, {275, 116}));
  const auto at = FollowPosition(m.dock, kMain, Rect{0, 500, 275, 732}, {275, 116});
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x, 275);
}

TEST(EqDocking, FarFromBothItSticksToTheWorkAreaAndIsFree) {
  const EqMove m = MoveEqualiser({600, 610, 875, 726}, kMain, std::nullopt, kWork);
  EXPECT_EQ(m.dock.target, DockTarget::None);
  EXPECT_FALSE(m.dock.state.docked);
  EXPECT_EQ(m.at.y, 740 - 116);  // within 14 pixels of the work area's bottom
  EXPECT_FALSE(FollowPosition(m.dock, kMain, std::nullopt, {275, 116}));
}

}  // namespace
}  // namespace equaliser
