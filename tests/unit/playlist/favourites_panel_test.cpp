/*
 * Checks how the favourites panel divides the playlist's list area and how a pointer position
 * finds an item in it. PlaceFavourites computes the rectangles from the area, the open state and
 * the remembered width; FavouriteAt and FavouriteItem then work on that result.
 * PanelWidthForSplitter goes the other way, from a dragged splitter to a width.
 */
#include "skinplugin/playlist/favourites_panel.h"

#include <gtest/gtest.h>

namespace skin::layout {
// Declared in Rect's own namespace, because GoogleTest finds the comparison and PrintTo through
// argument-dependent lookup.
static bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace skin::layout

namespace playlist_logic {
namespace {

// The list area of a 275 x 178 window: (12, 20), 244 x 120.
constexpr Rect kArea{12, 20, 256, 140};

TEST(FavouritesPanel, OpenPanelPartsAsDesigned) {
  const FavouritesPlaces p = PlaceFavourites(kArea, true, 73);
  EXPECT_EQ(p.panel, (Rect{183, 20, 256, 140})) << "73 wide at the right";
  EXPECT_EQ(p.splitter, (Rect{180, 20, 183, 140})) << "3 wide before it";
  EXPECT_EQ(p.rows, (Rect{12, 20, 180, 140}));
  EXPECT_EQ(p.strip, (Rect{183, 20, 190, 140})) << "7 wide at the panel's left";
  EXPECT_EQ(p.title, (Rect{190, 20, 256, 35})) << "15 high";
  EXPECT_EQ(p.list, (Rect{194, 39, 256, 140})) << "4 in and 4 below the title";
}

TEST(FavouritesPanel, ClosedPanelIsItsStripOverTheRowsEdge) {
  const FavouritesPlaces p = PlaceFavourites(kArea, false, 73);
  EXPECT_EQ(p.rows, kArea);
  EXPECT_EQ(p.strip, (Rect{249, 20, 256, 140}));
  EXPECT_EQ(p.panel, p.strip);
  EXPECT_EQ(p.list.Width(), 0);
  EXPECT_EQ(p.splitter.Width(), 0);
}

TEST(FavouritesPanel, WidthsStayUsable) {
  // The lower limit is 60; the upper one, 221, leaves 244 - 221 - 3 = 20 pixels for the rows
  // beside the splitter.
  struct Case {
    int remembered, panel_width;
  } const cases[] = {{73, 73}, {10, 60}, {60, 60}, {200, 200}, {500, 221}};
  for (const Case& c : cases)
    EXPECT_EQ(PlaceFavourites(kArea, true, c.remembered).panel.Width(), c.panel_width)
        << c.remembered;
  struct Drag {
    int x, width;
  } const drags[] = {{180, 73}, {100, 153}, {250, 60}, {0, 221}};
  for (const Drag& d : drags) EXPECT_EQ(PanelWidthForSplitter(kArea, d.x), d.width) << d.x;
}

TEST(FavouritesPanel, ItemsUnderThePointer) {
  const FavouritesPlaces p = PlaceFavourites(kArea, true, 73);
  struct Case {
    // Rows are 13 high from y = 39, and the bottom edge is exclusive: 139 still hits row 7, which
    // is cut off at 140.
    int y, first, count, item;
  } const cases[] = {{39, 0, 5, 0}, {51, 0, 5, 0}, {52, 0, 5, 1}, {38, 0, 5, -1},
                     {39 + 13 * 4, 0, 5, 4}, {39 + 13 * 5, 0, 5, -1}, {39, 2, 5, 2},
                     {139, 0, 100, 7}, {140, 0, 100, -1}};
  for (const Case& c : cases) EXPECT_EQ(FavouriteAt(p, c.y, 13, c.first, c.count), c.item) << c.y;
  EXPECT_EQ(FavouriteItem(p, 1, 13, 0), (Rect{194, 52, 256, 65}));
}

}  // namespace
}  // namespace playlist_logic
