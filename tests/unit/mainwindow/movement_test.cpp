/*
 * Checks dragging the main window, snapping it to the work area and the playlist window, docking
 * the two together, and the layout and hit areas of shade mode. MoveWithSnap takes a MoveInput and
 * the current DockState and returns the new positions with an updated state. While dragging it
 * only marks the state as snapped; EndDrag turns that into docked on release. The next drag must
 * be given that state for the playlist to be carried along. DragTo builds the common input, so
 * most rows name just the wanted corner.
 */
#include "skinplugin/mainwindow/movement.h"

#include <gtest/gtest.h>

#include "tests/unit/mainwindow/geometry_tie.h"

namespace main_logic {
namespace {

using test::Tie;

const Rect kWorkArea{0, 0, 1024, 738};
const Rect kPlaylist = RectAt(300, 300, 275, 232);  // right 575, bottom 532

// A drag of the 275 × 116 main window from (100, 100) that asks for left/top (nl, nt).
MoveInput DragTo(int nl, int nt, bool playlist_visible = true) {
  MoveInput in;
  in.main = RectAt(100, 100, 275, 116);
  in.playlist = kPlaylist;
  in.playlist_visible = playlist_visible;
  in.grab = {50, 5};
  // Pointer minus grab is the movement, so the window's left becomes 100 + (50 + nl - 100) - 50 =
  // nl, and the top works the same way.
  in.pointer = {50 + nl - 100, 5 + nt - 100};
  in.work_area = kWorkArea;
  return in;
}

TEST(MoveWithSnap, WorkAreaEdgesPullBackWithinFourteenPixels) {
  struct Row {
    int nl, nt;
    Point expected;
    const char* note;
  };
  // The distance of 14 is inclusive and counts on both sides of an edge. For the right edge the
  // window's left is 1024 - 275 = 749, so 759 is pulled back to 749.
  const Row rows[] = {
      {-10, 200, {0, 200}, "10 beyond the left edge: pulled back"},
      {-15, 200, {-15, 200}, "15 beyond: left there"},
      {14, 200, {0, 200}, "14 inside the left edge"},
      {15, 200, {15, 200}, "15 inside: free"},
      {1024 - 275 + 10, 200, {1024 - 275, 200}, "right edge"},
      {400, -10, {400, 0}, "top edge"},
      {400, 738 - 116 + 12, {400, 738 - 116}, "bottom edge"},
      {400, 738 - 116 + 15, {400, 738 - 116 + 15}, "15 below the bottom edge: left there"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The playlist is hidden here so that only the work area can attract the window.
    const MoveResult m = MoveWithSnap(DragTo(r.nl, r.nt, false), DockState{});
    EXPECT_EQ(Tie(m.main), Tie(r.expected));
    EXPECT_FALSE(m.dock.snapped);
    EXPECT_FALSE(m.playlist);
  }
}

TEST(MoveWithSnap, FourDockingSidesInOrder) {
  struct Row {
    int nl, nt;
    Point main;
    int32_t side, offset;
    const char* note;
  };
  // The side says where the playlist lies as seen from the main window, and the offset is the main
  // window's top or left minus the playlist's: 350 - 300 = 50. In the corner row the window's
  // bottom, 302, is also close to the playlist's top, but the side match wins and the top stays at
  // 186.
  const Row rows[] = {
      {35, 305, {25, 300}, kDockRight, 0, "left of the playlist, tops joined"},
      {35, 350, {25, 350}, kDockRight, 50, "left of the playlist, free vertically"},
      {570, 420, {575, 416}, kDockLeft, 116, "right of it, bottoms joined"},
      {310, 176, {300, 184}, kDockBelow, 0, "above it, lefts joined"},
      {350, 176, {350, 184}, kDockBelow, 50, "above it, free horizontally"},
      {290, 540, {300, 532}, kDockAbove, 0, "below it, lefts joined"},
      {200, 540, {200, 532}, kDockAbove, -100, "below it, free horizontally"},
      {30, 186, {25, 186}, kDockRight, -114, "corner: the side test comes first"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const MoveResult m = MoveWithSnap(DragTo(r.nl, r.nt), DockState{});
    EXPECT_EQ(Tie(m.main), Tie(r.main));
    EXPECT_EQ(m.dock.side, r.side);
    EXPECT_EQ(m.dock.offset, r.offset);
    EXPECT_TRUE(m.dock.snapped);
    // Snapping alone does not dock; that waits for EndDrag.
    EXPECT_FALSE(m.dock.docked);
  }
}

TEST(MoveWithSnap, NoSnapWithoutOverlapOrToAHiddenPlaylist) {
  // The right edge, 35 + 275 = 310, is within reach of the playlist's left at 300, but the two
  // windows share no rows, so nothing snaps.
  MoveResult m = MoveWithSnap(DragTo(35, 600), DockState{});  // below the playlist's bottom
  EXPECT_FALSE(m.dock.snapped);
  EXPECT_EQ(Tie(m.main), Tie(Point{35, 600}));
  m = MoveWithSnap(DragTo(35, 305, false), DockState{});
  EXPECT_FALSE(m.dock.snapped);
  EXPECT_EQ(Tie(m.main), Tie(Point{35, 305}));
}

TEST(MoveWithSnap, ReleaseDocksAndTheNextDragCarriesThePlaylistAtTheSameOffset) {
  MoveResult m = MoveWithSnap(DragTo(35, 350), DockState{});
  DockState dock = EndDrag(m.dock);
  ASSERT_TRUE(dock.docked);
  ASSERT_EQ(dock.side, kDockRight);

  MoveInput next = DragTo(0, 0);  // then moved by (+100, +40) from where it docked
  next.main = RectAt(25, 350, 275, 116);
  next.grab = {10, 10};
  next.pointer = {110, 50};
  // The main window moves to (25 + 100, 350 + 40) = (125, 390). The playlist goes to its right
  // edge, 125 + 275 = 400, and to 390 - 50 = 340, using the offset stored by the snap.
  m = MoveWithSnap(next, dock);
  EXPECT_EQ(Tie(m.main), Tie(Point{125, 390}));
  ASSERT_TRUE(m.playlist);
  EXPECT_EQ(Tie(*m.playlist), Tie(Point{400, 340}));
  EXPECT_EQ(m.playlist->y - m.main.y, kPlaylist.top - 350);
}

TEST(MoveWithSnap, DockedWindowsSnapToTheWorkAreaButNotToEachOther) {
  DockState dock{kDockBelow, 0, true, false};
  // Close enough to the playlist's left edge to snap if undocked, and 8 px past the left edge.
  MoveResult m = MoveWithSnap(DragTo(-8, 184), dock);
  EXPECT_FALSE(m.dock.snapped);
  EXPECT_EQ(Tie(m.main), Tie(Point{0, 184}));
  ASSERT_TRUE(m.playlist);
  // The playlist is placed from the main window's position after the snap, not from the -8 asked
  // for, so the two stay joined.
  EXPECT_EQ(Tie(*m.playlist), Tie(Point{0, 184 + 116}));
}

TEST(EndDrag, DocksOnlyWhenSnapped) {
  EXPECT_TRUE(EndDrag({kDockRight, 0, false, true}).docked);
  EXPECT_FALSE(EndDrag({kDockRight, 0, false, false}).docked);
  EXPECT_TRUE(EndDrag({kDockRight, 0, true, false}).docked);  // staying docked
}

TEST(DockedPlaylist, FollowsOnEachSide) {
  const Rect main = RectAt(100, 200, 275, 116);
  const Size playlist{300, 150};
  struct Row {
    int32_t side, offset;
    std::optional<Point> expected;
  };
  // The main window spans 100..375 by 200..316. The offset is subtracted along the shared edge, as
  // in 200 - 20 = 180 and 100 - (-3) = 103. On the left and above, the playlist's own size counts
  // too: 100 - 300 = -200 and 200 - 150 = 50. Side 0 means no docking side and gives no position.
  const Row rows[] = {
      {kDockRight, 20, Point{375, 180}},
      {kDockLeft, -5, Point{-200, 205}},
      {kDockBelow, 7, Point{93, 316}},
      {kDockAbove, -3, Point{103, 50}},
      {0, 0, std::nullopt},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Tie(DockedPlaylistPosition({r.side, r.offset, true, false}, main, playlist)),
              Tie(r.expected))
        << r.side;
  }
}

TEST(Shade, ToggleTwiceRestoresTheNormalLayout) {
  // The 9 x 13 digit size passed in has no effect in shade mode, where digits are 5 x 6.
  const MainLayout shade = LayoutFor(true, 275, 9, 13);
  EXPECT_EQ(Tie(shade.window), Tie(Size{275, 14}));
  EXPECT_EQ(Tie(shade.digits[0]), Tie(RectAt(129, 4, 5, 6)));
  EXPECT_EQ(Tie(shade.digits[4]), Tie(RectAt(152, 4, 5, 6)));
  EXPECT_EQ(Tie(shade.position_bar), Tie(RectAt(226, 4, 17, 7)));
  EXPECT_EQ(Tie(shade.position_knob), Tie(Size{3, 7}));
  EXPECT_EQ(Tie(shade.caption), Tie(RectAt(0, 0, 275, 14)));
  EXPECT_EQ(shade.caption_cursor, 24);

  // A width of 300 shows that the window follows the argument while the caption keeps its 274
  // pixels.
  const MainLayout normal = LayoutFor(false, 300, 9, 13);
  EXPECT_EQ(Tie(normal.window), Tie(Size{300, 116}));
  const int lefts[] = {36, 48, 60, 78, 90};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Tie(normal.digits[i]), Tie(RectAt(lefts[i], 26, 9, 13))) << i;
  }
  EXPECT_EQ(Tie(normal.position_bar), Tie(RectAt(16, 72, 248, 9)));
  EXPECT_EQ(Tie(normal.position_knob), Tie(Size{28, 9}));
  EXPECT_EQ(Tie(normal.caption), Tie(RectAt(0, 0, 274, 13)));
  EXPECT_EQ(normal.caption_cursor, 19);
}

TEST(Shade, ShadeButtonResnapsForTheNewHeight) {
  // Shaded near the bottom of the work area: the 13-pixel strip sticks to it, and a docked
  // playlist window below moves up under it.
  MoveInput in;
  in.main = RectAt(300, 720, 275, 13);
  in.playlist = RectAt(300, 836, 275, 232);
  in.playlist_visible = true;
  // Equal points mean no movement, so the call only snaps again. The window's bottom, 733, is 5
  // short of 738, which moves its top to 725, and the playlist follows to 725 + 13 = 738.
  in.grab = in.pointer = {260, 6};
  in.work_area = kWorkArea;
  const MoveResult m = MoveWithSnap(in, {kDockBelow, 0, true, false});
  EXPECT_EQ(Tie(m.main), Tie(Point{300, 725}));
  ASSERT_TRUE(m.playlist);
  EXPECT_EQ(Tie(*m.playlist), Tie(Point{300, 738}));
}

TEST(Shade, HitAreas) {
  struct Row {
    Point p;
    std::optional<Button> button;
  };
  // The buttons cover y 2..10 and end at x = 223. Prev stops at 175 and Play begins at 176, with
  // no gap between them.
  const Row rows[] = {
      {{167, 2}, Button::Prev},  {{175, 10}, Button::Prev}, {{176, 2}, Button::Play},
      {{185, 5}, Button::Pause}, {{195, 5}, Button::Stop},  {{213, 5}, Button::Next},
      {{223, 10}, Button::Open}, {{224, 5}, std::nullopt},  {{170, 11}, std::nullopt},
      {{166, 5}, std::nullopt},  {{190, 1}, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(ShadeHitArea(r.p), r.button) << r.p.x << "," << r.p.y;
}

}  // namespace
}  // namespace main_logic
