// Song hint placement: the taskbar's edge, the pointer's x, the window's place, width and shape.
// Screen 1280 x 1024 throughout.
#include "shell/desktop/hint_placement.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Every row is worked out for this one screen size, so changing either value makes the expected
// places below wrong.
constexpr int kSW = 1280;
constexpr int kSH = 1024;

// The edge comes from the rectangle and the screen width alone; the height is not passed in. A
// right side at or past 1280 counts as reaching across, so the 1300 wide bar is still the top one.
// The bar starting at x 10 lies along the bottom but fits no edge, so the previous value 2 comes
// back.
TEST(TaskbarEdge, FromTheTaskbarRectangle) {
  struct Row {
    Rect taskbar;
    int previous;
    int edge;
    const char* note;
  };
  const Row rows[] = {
      {{0, 994, 1280, 1024}, 0, kEdgeBottom, "bottom"},
      {{0, 0, 60, 1024}, 3, kEdgeLeft, "left"},
      {{0, 0, 1280, 30}, 0, kEdgeTop, "top"},
      {{1220, 0, 1280, 1024}, 0, kEdgeRight, "right"},
      {{0, 0, 1300, 30}, 0, kEdgeTop, "wider than the screen"},
      {{10, 994, 1280, 1024}, 2, 2, "none of the four: previous kept"},
      {{0, 0, 0, 0}, 3, kEdgeLeft, "Wine's hidden 0 x 0 taskbar reads as left"},
  };
  for (const Row& r : rows) EXPECT_EQ(TaskbarEdgeOf(r.taskbar, kSW, r.previous), r.edge) << r.note;
}

// Each edge with its notification area, widths recorded as 150 before and 176 after the main
// icon (56 wide bars: 30 and 56), for a hint 280 x 145.
TEST(HintPlacement, EachEdge) {
  struct Row {
    int edge;
    Rect area;
    TrayWidths widths;
    int x;
    Point place;
    TrayWidths widths_after;
    const char* note;
  };
  // The hint's left is the pointer's x on the left edge and x - 280 on the other three: 1144 gives
  // 864, 1224 gives 944. At the top the hint starts at the area's bottom, 28; at the bottom it
  // starts at 996 - 145 + 2 = 853.
  const Row rows[] = {
      {kEdgeBottom, {1100, 996, 1276, 1022}, {150, 176}, 1144, {864, 853}, {150, 176}, "bottom"},
      {kEdgeTop, {1100, 2, 1276, 28}, {150, 176}, 1144, {864, 28}, {150, 176}, "top"},
      {kEdgeLeft, {2, 900, 58, 1020}, {30, 56}, 26, {26, 765}, {30, 56}, "left"},
      {kEdgeRight, {1222, 900, 1278, 1020}, {30, 56}, 1224, {944, 765}, {30, 56}, "right"},
      // Other icons left since the main icon was added: the area is narrower.
      {kEdgeBottom, {1136, 996, 1276, 1022}, {150, 176}, 1180, {900, 853}, {124, 140},
       "bottom, narrower"},
      {kEdgeTop, {1136, 2, 1276, 28}, {150, 176}, 1180, {900, 28}, {124, 140}, "top, narrower"},
      {kEdgeLeft, {2, 900, 58, 960}, {30, 70}, 40, {40, 765}, {30, 70}, "left, narrower"},
      {kEdgeRight, {1222, 900, 1262, 1020}, {30, 56}, 1266, {986, 765}, {30, 56},
       "right, narrower"},
  };
  for (const Row& r : rows) {
    // HintPointerX may rewrite the widths it is given, so each row works on a copy: a bottom area
    // 140 wide turns {150, 176} into {124, 140}.
    TrayWidths w = r.widths;
    // The -7 is the x handed in. No row expects it, so a known edge that left x alone would show
    // up here.
    const int x = HintPointerX(r.edge, r.area.right - r.area.left, kSW, w, -7);
    EXPECT_EQ(x, r.x) << r.note;
    EXPECT_EQ(w.before, r.widths_after.before) << r.note;
    EXPECT_EQ(w.after, r.widths_after.after) << r.note;
    const Point p = HintPosition(r.edge, x, 280, 145, r.area, kSH);
    EXPECT_EQ(p.x, r.place.x) << r.note;
    EXPECT_EQ(p.y, r.place.y) << r.note;
  }
  TrayWidths w{150, 176};
  EXPECT_EQ(HintPointerX(9, 176, kSW, w, -7), -7) << "unknown edge keeps x";
}

TEST(HintWidth, GrowsForLongTexts) {
  struct Row {
    int name;
    int file;
    int width;
  };
  // A grown width is the text + 115. The name counts from 166 on but the file only from 181 on, so
  // the file's first step jumps from 280 to 181 + 115 = 296. In the last row the longer text
  // decides: 350 + 115 = 465.
  const Row rows[] = {
      {100, 100, 280}, {164, 100, 280}, {165, 100, 280},  // 95 + 165 = 260 = 280 - 20
      {166, 100, 281}, {300, 100, 415}, {100, 180, 280},  // 95 + 180 = 275, not > 275
      {100, 181, 296}, {300, 350, 465},
  };
  for (const Row& r : rows) EXPECT_EQ(HintWidth(r.name, r.file), r.width) << r.name << " " << r.file;
}

TEST(HintShape, PointerDownOrUp) {
  struct Row {
    int edge;
    int x;
    int left;
    int first_tops[4];  // Image1, Label1, close_button, Bevel1
    int label_tops[6];  // Label2..Label7
    Rect rounded;
    Point tri[3];
  };
  // Under a top taskbar the controls move down by 25 and the triangle is mirrored in the height: y
  // 119 becomes 145 - 119 = 26, and the tip goes from 145 to 0.
  const Row rows[] = {
      {kEdgeBottom, 1144, 864, {10, 13, 10, 30}, {46, 67, 88, 46, 66, 88}, {0, 4, 276, 120},
       {{240, 119}, {260, 119}, {265, 145}}},
      {kEdgeRight, 1224, 944, {10, 13, 10, 30}, {46, 67, 88, 46, 66, 88}, {0, 4, 276, 120},
       {{240, 119}, {260, 119}, {265, 145}}},
      {kEdgeLeft, 26, 26, {10, 13, 10, 30}, {46, 67, 88, 46, 66, 88}, {0, 4, 276, 120},
       {{15, 119}, {35, 119}, {42, 145}}},
      {kEdgeTop, 1144, 864, {35, 38, 35, 55}, {71, 92, 113, 71, 91, 113}, {0, 25, 276, 145},
       {{240, 26}, {260, 26}, {265, 0}}},
  };
  for (const Row& r : rows) {
    // An unknown edge gives no shape, as the last check shows, so the result is tested before it
    // is dereferenced.
    const auto s = ShapeOfHint(r.edge, 280, 145, r.x, r.left);
    ASSERT_TRUE(s) << r.edge;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->tops[i], r.first_tops[i]) << r.edge << " " << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->tops[4 + i], r.label_tops[i]) << r.edge << " " << i;
    EXPECT_EQ(s->rounded.left, r.rounded.left);
    EXPECT_EQ(s->rounded.top, r.rounded.top) << r.edge;
    EXPECT_EQ(s->rounded.right, r.rounded.right);
    EXPECT_EQ(s->rounded.bottom, r.rounded.bottom) << r.edge;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s->triangle[i].x, r.tri[i].x) << r.edge << " " << i;
      EXPECT_EQ(s->triangle[i].y, r.tri[i].y) << r.edge << " " << i;
    }
  }
  EXPECT_FALSE(ShapeOfHint(4, 280, 145, 0, 0));
}

TEST(HintResize, CloseButtonAndSeparatorFollowTheWidth) {
  struct Row {
    int width;
    int close_left;
    int bevel_width;
  };
  // Both follow the width at a fixed distance: 348 - 35 = 313 for the button and 348 - 81 = 267
  // for the separator.
  for (const Row& r : {Row{280, 245, 199}, Row{348, 313, 267}, Row{465, 430, 384}}) {
    EXPECT_EQ(CloseButtonLeft(r.width), r.close_left);
    EXPECT_EQ(BevelWidth(r.width), r.bevel_width);
  }
}

}  // namespace
}  // namespace desktop
