/*
 * Pins down the playlist window's arithmetic and text rules with tables of inputs and expected
 * results; no window is opened. Window sizes are counted in tiles, {n across, m down}, and the
 * tests follow that count from a size or a drag to the pieces drawn and the areas that react to
 * the mouse. The rest covers what is read from a skin's colour text, how rows are written out,
 * where a stored window position is accepted and when a moved window snaps.
 */
#include "skinplugin/playlist/playlist_layout.h"

#include <gtest/gtest.h>

namespace skin::layout {
// Found by argument lookup from the checks below.
static bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// GoogleTest finds PrintTo through the type's namespace when a check fails, so a wrong rectangle
// is shown by its coordinates instead of its raw bytes.
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace skin::layout

namespace playlist_logic {
namespace {

// The sizes fit width = 131 + 48n and height = 94 + 28m, with at least 3 × 1 tiles, so 0 x 0 gives
// 275 x 122. The width does not simply grow with the input: 290 gives 323 while the wider 310
// gives 275. For the height, 142 still gives two tiles and 143 gives three.
TEST(Tiles, ALoadRoundsThePresentSizeToSkinSteps) {
  struct Case {
    int w, h, want_w, want_h;
  } cases[] = {
      {323, 158, 323, 178},  // a 323 x 178 window lowered by 20 before a reload keeps its size
      {310, 158, 275, 178},  // 300..322 give three tiles again
      {290, 158, 323, 178},
      {323, 178, 323, 206},  // not lowered first: one tile taller
      {275, 114, 275, 122},
      {246, 192, 275, 206},  // the designed 246 x 192: m = (192 - 114) div 28 + 2 = 4
      {0, 0, 275, 122},
      {371, 142, 371, 150},
      {371, 143, 371, 178},
  };
  for (const Case& c : cases) {
    const Size s = SizeOf(TilesForSize(c.w, c.h));
    EXPECT_EQ(s.width, c.want_w) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.want_h) << c.w << "x" << c.h;
  }
  EXPECT_EQ(TilesForSize(246, 192), (Tiles{3, 4}));
  EXPECT_EQ(SizeOf({4, 3}).width, 323);
  EXPECT_EQ(SizeOf({4, 3}).height, 178);
}

// Here the width is rounded down: 322 stays at three tiles, 323 is the first to give four and 370
// still does. Small values stop at 3 × 1 tiles.
TEST(Tiles, AResizeDragStepsAt48AndTheOutlineIsTwoTaller) {
  struct Case {
    int dx, dy, want_w, want_h;
  } cases[] = {
      {322, 100, 275, 122}, {323, 100, 323, 122}, {370, 115, 323, 150},
      {100, 142, 275, 150}, {100, 143, 275, 178}, {100, 170, 275, 206},
  };
  for (const Case& c : cases) {
    const Tiles t = TilesForDrag(c.dx, c.dy);
    EXPECT_EQ(SizeOf(t).width, c.want_w) << c.dx;
    EXPECT_EQ(SizeOf(t).height, c.want_h) << c.dy;
    EXPECT_EQ(OutlineOf(t).height, c.want_h + 2);
  }
}

// A 323 × 178 window (4 × 3 tiles) pressed on its grip and moved by (dx, dy).
TEST(Tiles, AGripDragAddsTheNearestWholeStepToTheSizeAtThePress) {
  struct Case {
    int dx, dy, want_w, want_h;
  } const cases[] = {
      {0, 0, 323, 178},     {1, 1, 323, 178},     {-1, -1, 323, 178},   {23, 13, 323, 178},
      {-24, -14, 323, 178}, {24, 14, 371, 206},   {48, 28, 371, 206},   {-25, -15, 275, 150},
      {-48, -28, 275, 150}, {96, 56, 419, 234},   {71, 41, 371, 206},   {-500, -500, 275, 122},
  };
  // Half a step decides, 24 across and 14 down, and a tie goes upward: 24 adds a tile, -24 takes
  // none away and -25 does. This is (dx + 24) / 48 rounded down; plain integer division would turn
  // -1 / 48 into 0 and miss the step at -25. A drag of -500 stops at the smallest window.
  for (const Case& c : cases) {
    const Size s = SizeOf(TilesForGripDrag({4, 3}, c.dx, c.dy));
    EXPECT_EQ(s.width, c.want_w) << c.dx;
    EXPECT_EQ(s.height, c.want_h) << c.dy;
  }
}

// Gives the target of the nth blit of a piece, counted from 0. nth goes down only on a match,
// because && skips its right side otherwise. If there are too few, the result is a zero rectangle,
// which fails the comparison in the caller.
Rect Find(const std::vector<Blit>& blits, pledit::Id id, int nth = 0) {
  for (const Blit& b : blits) {
    if (b.piece == id && nth-- == 0) return b.to;
  }
  return {};
}
int CountOf(const std::vector<Blit>& blits, pledit::Id id) {
  int n = 0;
  for (const Blit& b : blits) n += b.piece == id;
  return n;
}

// Every blit of the face, in the skin format's own tile sizes: corners and bottom parts whole,
// tiles repeated at their width (25) or height (29) and the last one cut by what follows.
TEST(Face, PiecesGoWhereTheSkinExpectsThem) {
  struct Case {
    Tiles tiles;
    std::vector<std::pair<pledit::Id, Rect>> blits;  // in drawing order
  };
  // The title, 100 wide, is centred with the half pixel dropped: (275 - 100) / 2 = 87. The fillers
  // to its left run from 25 and the third is cut to 12. The bottom parts take 125 + 150 = 275, so
  // the narrowest window needs no bottom filler; at 323 the gap of 48 takes one of 25 and one of
  // 23.
  const Case cases[] = {
      {{3, 3},  // 275 x 178
       {{pledit::TOP_FILLER, {25, 0, 50, 20}},     {pledit::TOP_FILLER, {50, 0, 75, 20}},
        {pledit::TOP_FILLER, {75, 0, 87, 20}},     {pledit::TOP_FILLER, {187, 0, 212, 20}},
        {pledit::TOP_FILLER, {212, 0, 237, 20}},   {pledit::TOP_FILLER, {237, 0, 250, 20}},
        {pledit::TOP_LEFT, {0, 0, 25, 20}},        {pledit::TITLE, {87, 0, 187, 20}},
        {pledit::TOP_RIGHT, {250, 0, 275, 20}},    {pledit::LEFT_SIDE, {0, 20, 12, 49}},
        {pledit::LEFT_SIDE, {0, 49, 12, 78}},      {pledit::LEFT_SIDE, {0, 78, 12, 107}},
        {pledit::LEFT_SIDE, {0, 107, 12, 136}},    {pledit::LEFT_SIDE, {0, 136, 12, 140}},
        {pledit::RIGHT_SIDE, {255, 20, 275, 49}},  {pledit::RIGHT_SIDE, {255, 49, 275, 78}},
        {pledit::RIGHT_SIDE, {255, 78, 275, 107}}, {pledit::RIGHT_SIDE, {255, 107, 275, 136}},
        {pledit::RIGHT_SIDE, {255, 136, 275, 140}}, {pledit::BOTTOM_LEFT, {0, 140, 125, 178}},
        {pledit::BOTTOM_RIGHT, {125, 140, 275, 178}}}},
      {{4, 4},  // 323 x 206
       {{pledit::TOP_FILLER, {25, 0, 50, 20}},     {pledit::TOP_FILLER, {50, 0, 75, 20}},
        {pledit::TOP_FILLER, {75, 0, 100, 20}},    {pledit::TOP_FILLER, {100, 0, 111, 20}},
        {pledit::TOP_FILLER, {211, 0, 236, 20}},   {pledit::TOP_FILLER, {236, 0, 261, 20}},
        {pledit::TOP_FILLER, {261, 0, 286, 20}},   {pledit::TOP_FILLER, {286, 0, 298, 20}},
        {pledit::TOP_LEFT, {0, 0, 25, 20}},        {pledit::TITLE, {111, 0, 211, 20}},
        {pledit::TOP_RIGHT, {298, 0, 323, 20}},    {pledit::LEFT_SIDE, {0, 20, 12, 49}},
        {pledit::LEFT_SIDE, {0, 49, 12, 78}},      {pledit::LEFT_SIDE, {0, 78, 12, 107}},
        {pledit::LEFT_SIDE, {0, 107, 12, 136}},    {pledit::LEFT_SIDE, {0, 136, 12, 165}},
        {pledit::LEFT_SIDE, {0, 165, 12, 168}},    {pledit::RIGHT_SIDE, {303, 20, 323, 49}},
        {pledit::RIGHT_SIDE, {303, 49, 323, 78}},  {pledit::RIGHT_SIDE, {303, 78, 323, 107}},
        {pledit::RIGHT_SIDE, {303, 107, 323, 136}}, {pledit::RIGHT_SIDE, {303, 136, 323, 165}},
        {pledit::RIGHT_SIDE, {303, 165, 323, 168}}, {pledit::BOTTOM_FILLER, {125, 168, 150, 206}},
        {pledit::BOTTOM_FILLER, {150, 168, 173, 206}}, {pledit::BOTTOM_LEFT, {0, 168, 125, 206}},
        {pledit::BOTTOM_RIGHT, {173, 168, 323, 206}}}},
  };
  for (const Case& c : cases) {
    const std::vector<Blit> face = FacePieces(c.tiles);
    // The order is part of the result, since later blits paint over earlier ones. A wrong count
    // must end the test here, because the loop uses the same index on both lists.
    ASSERT_EQ(face.size(), c.blits.size()) << c.tiles.n << "x" << c.tiles.m;
    for (size_t i = 0; i < face.size(); ++i) {
      EXPECT_EQ(face[i].piece, c.blits[i].first) << i;
      EXPECT_EQ(face[i].to, c.blits[i].second) << i;
    }
  }
  const std::vector<Blit> inactive = InactiveCaptionPieces({4, 3});
  EXPECT_EQ(Find(inactive, pledit::TITLE_INACTIVE), (Rect{111, 0, 211, 20}));
  EXPECT_EQ(Find(inactive, pledit::TOP_LEFT_INACTIVE), (Rect{0, 0, 25, 20}));
  EXPECT_EQ(Find(inactive, pledit::TOP_RIGHT_INACTIVE), (Rect{298, 0, 323, 20}));
  EXPECT_EQ(Find(inactive, pledit::TOP_FILLER_INACTIVE, 3), (Rect{100, 0, 111, 20}));
}

TEST(Face, ShadeBar) {
  const std::vector<Blit> bar = ShadeBarPieces(323);
  EXPECT_EQ(Find(bar, pledit::SHADE_LEFT), (Rect{0, 0, 25, 14}));
  // The gap between the end pieces is 273 - 25 = 248; nine fillers cover only 225, so a tenth is
  // needed.
  EXPECT_EQ(CountOf(bar, pledit::SHADE_FILLER), 10);  // 25 .. 273 in 25s, the last 23 wide
  EXPECT_EQ(Find(bar, pledit::SHADE_FILLER), (Rect{25, 0, 50, 14}));
  EXPECT_EQ(Find(bar, pledit::SHADE_FILLER, 9), (Rect{250, 0, 273, 14}));
  EXPECT_EQ(Find(bar, pledit::SHADE_RIGHT), (Rect{273, 0, 323, 14}));
}

// Menus 0 to 3 hang on the left edge, 29 apart (13 + 3 × 29 = 100), while menu 4 keeps its
// distance from the right edge. Items are 18 high: panel 1 is 72 high and has four, panel 0 is 54
// high and has three. So 54 down is item 3 in menu 1 but past the end, -1, in menu 0. The item a
// menu opens on is its last.
TEST(HitAreas, GripButtonsAndMenus) {
  const Size w{323, 178};
  EXPECT_EQ(GripRect(w), (Rect{306, 160, 323, 178}));
  EXPECT_EQ(MenuButtonRect(0, w), (Rect{13, 147, 36, 165}));
  EXPECT_EQ(MenuButtonRect(3, w), (Rect{100, 147, 123, 165}));
  EXPECT_EQ(MenuButtonRect(4, w), (Rect{278, 147, 302, 165}));
  EXPECT_EQ(MenuPanel(0, w), (Rect{12, 112, 36, 166}));
  EXPECT_EQ(MenuPanel(1, w), (Rect{41, 94, 65, 166}));
  EXPECT_EQ(MenuPanel(4, w), (Rect{277, 112, 301, 166}));
  EXPECT_EQ(OpeningItem(1), 3);
  EXPECT_EQ(OpeningItem(0), 2);
  EXPECT_EQ(MenuItemAt(1, 54), 3);
  EXPECT_EQ(MenuItemAt(0, 54), -1);
  EXPECT_EQ(ListArea(w), (Rect{12, 20, 303, 140})) << "between the 12- and 20-wide sides";
  EXPECT_EQ(ScrollTrack(w), (Rect{308, 20, 316, 140}));
  EXPECT_EQ(CloseButton(w), (Rect{312, 3, 321, 12})) << "9 x 9, the format's buttons";
  EXPECT_EQ(ShadeButton(w), (Rect{303, 3, 312, 12}));
}

// One bad digit voids the whole pair: 1G gives 0, not 1. A single digit counts by its own value.
TEST(Colours, HexPairValue) {
  struct Case {
    const char* pair;
    int value;
  } cases[] = {{"FF", 255}, {"ff", 255}, {"0a", 10}, {"7", 7}, {"", 0}, {"ZZ", 0}, {"1G", 0},
               {"A0", 160}};
  for (const Case& c : cases) EXPECT_EQ(HexPairValue(c.pair), c.value) << c.pair;
}

// Red is in the lowest byte and blue in the third, the order of a Windows COLORREF.
constexpr uint32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

TEST(Colours, PleditTextAsSkinsWriteIt) {
  // Four different colours and a font name, so that a field left untouched can be told from one
  // that was read. The order is Normal, Current, NormalBG, SelectedBG, font.
  const PlaylistColours before{Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3), Rgb(4, 4, 4), "Old"};
  struct Case {
    const char* what;
    const char* text;
    PlaylistColours want;
  } cases[] = {
      {"built in", kBuiltInPleditText,
       {Rgb(0x33, 0xD5, 0xFF), Rgb(255, 255, 255), Rgb(0, 0x42, 0x5E), Rgb(0, 0x7B, 0xA8), "Tahoma"}},
      {"no Current: it takes Normal", "[Text]\nNormal=#FF0000\nNormalBG=#000000\nSelectedBG=#0000FF\n",
       {Rgb(255, 0, 0), Rgb(255, 0, 0), 0, Rgb(0, 0, 255), "Old"}},
      {"missing number sign, odd case, quotes, comments, second '='",
       "; made by hand\r\n[TEXT]\r\n// Normal=#000000\r\nnormal=33D5FF\r\nCURRENT = \"#FFFFFF\"\r\n"
       "NormalBg=#00425E=x\r\nselectedbg=#007BA8AA\r\nfont=\"Arial\"",
       {Rgb(0x33, 0xD5, 0xFF), Rgb(255, 255, 255), Rgb(0, 0x42, 0x5E), Rgb(0, 0x7B, 0xA8), "Arial"}},
      {"empty Current stops the reading", "[Text]\nNormal=#FF0000\nCurrent=\nNormalBG=#00FF00\nFont=X",
       {Rgb(255, 0, 0), Rgb(2, 2, 2), Rgb(3, 3, 3), Rgb(4, 4, 4), "Old"}},
      {"bad digits give 0 for that part", "[Text]\nNormal=#00FFZZ\nFont=",
       {Rgb(0, 255, 0), Rgb(0, 255, 0), Rgb(0, 255, 0), Rgb(0, 255, 0), "Old"}},
      {"too short", "[Text]\nNormal=#F\n", {Rgb(15, 0, 0), Rgb(15, 0, 0), Rgb(15, 0, 0), Rgb(15, 0, 0), "Old"}},
      {"other section only", "[Other]\nNormal=#FFFFFF\n", before},
      {"single quotes removed, mismatched ones kept as they stand",
       "[Text]\nNormal='#FF0000'\nFont=\"Verdana'\n",
       {Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(255, 0, 0), "\"Verdana'"}},
      {"byte order mark, tabs, a later section", "\xEF\xBB\xBF[Text]\n\tNormal\t=\t#0000FF\n[Other]\nCurrent=#FFFFFF\n",
       {Rgb(0, 0, 255), Rgb(0, 0, 255), Rgb(0, 0, 255), Rgb(0, 0, 255), "Old"}},
  };
  // Colours missing from the text take Normal, but after an empty Current the remaining ones keep
  // their earlier values instead. An absent or empty font also keeps the earlier one. Digits
  // beyond the sixth are ignored.
  for (const Case& c : cases) EXPECT_EQ(ReadPleditText(c.text, before), c.want) << c.what;
}

// Rows count from 0 and are shown from 1, right-aligned to one place more than the digits of the
// row count, so that all the numbers in a list line up.
TEST(Rows, NumbersAlignToTheRowCount) {
  struct Case {
    int32_t row, count;
    const char* text;
  } cases[] = {
      {0, 9, " 1. A"},    {8, 9, " 9. A"},    {0, 10, "  1. A"},  {9, 10, " 10. A"},
      {4, 120, "   5. A"}, {119, 120, " 120. A"},
  };
  for (const Case& c : cases) EXPECT_EQ(RowText(c.row, c.count, "A"), c.text);
  EXPECT_EQ(TimeText("010:05"), " 10:05");
  EXPECT_EQ(TimeText("1:05"), "1:05");
  EXPECT_EQ(TimeText(""), "");
}

// The keys begin with top, then left, while the point is x, then y. Top and left fall back
// separately: top 748 (768 - 20) is refused but left 5 stays. Left must exceed 20 - width, so 20
// fails when no width is stored. The default x is 512 - 137 = 375, each half rounded down by
// itself; halving 1024 - 275 would give 374. A size of 0 means none usable was stored.
TEST(Settings, StoredPlacesOutsideTheirRangesGiveTheDefaults) {
  const Size screen{1024, 768}, main{275, 116};
  struct Case {
    const char* what;
    ListFormKeys keys;
    Point at;
    Size size;
  } cases[] = {
      {"all in range", {100, 200, 323, 178, 80, 0}, {200, 100}, {323, 178}},
      {"top -10 and left screen width - 20", {-10, 1004, 275, 122, {}, {}}, {375, 384 - 232}, {275, 122}},
      {"top -9 and left 21 - width", {-9, 20 - 275 + 1, 275, 122, {}, {}}, {-254, -9}, {275, 122}},
      {"top screen height - 20", {748, 5, 275, 122, {}, {}}, {5, 152}, {275, 122}},
      {"sizes beyond the screen", {5, 25, 1025, 749, {}, {}}, {25, 5}, {0, 0}},
      {"left 20 with no width", {5, 20, {}, {}, {}, {}}, {375, 5}, {0, 0}},
      {"nothing stored", {}, {375, 152}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ListFormPlace p = PlaceFromKeys(c.keys, screen, main);
    EXPECT_EQ(p.at.x, c.at.x);
    EXPECT_EQ(p.at.y, c.at.y);
    EXPECT_EQ(p.size.width, c.size.width);
    EXPECT_EQ(p.size.height, c.size.height);
  }
  EXPECT_EQ(PlaceFromKeys({}, screen, main).scj_width, 73);
  EXPECT_TRUE(PlaceFromKeys({}, screen, main).scj_visible);
  EXPECT_FALSE(PlaceFromKeys({{}, {}, {}, {}, 90, 0}, screen, main).scj_visible);
}

// An edge snaps from 14 away but not from 15. Sides 1 to 4 are right of, left of, below and above
// the main window. In the second case the right edge goes to 100, so x = 100 - 275 = -175, and the
// bottoms meet at y = 216 - 178 = 38; the offset 62 is main's top less that y. Snapping to the
// work area moves the window without docking it.
TEST(Snap, ToTheMainWindowAndToTheWorkArea) {
  const Rect main{100, 100, 375, 216};
  const Rect work{0, 0, 1024, 740};
  struct Case {
    const char* what;
    Rect moved;
    Point at;
    int side;  // 0: not docked
    int offset;
  } cases[] = {
      {"left edge 10 from main's right, overlapping", {385, 110, 660, 288}, {375, 100}, 1, 0},
      {"right edge 14 from main's left, bottoms near", {-189, 50, 86, 228}, {-175, 38}, 2, 62},
      {"top 5 below main's bottom, lefts 9 apart", {109, 221, 384, 399}, {100, 216}, 3, 0},
      {"bottom just above main's top, lefts near", {90, -80, 365, 98}, {100, -78}, 4, 0},
      {"15 away: free", {390, 400, 665, 578}, {390, 400}, 0, 0},
      {"work area: left wins over right", {5, 400, 1019, 578}, {0, 400}, 0, 0},
      {"work area: bottom", {500, 560, 775, 738}, {500, 562}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SnapResult r = SnapPlaylist(c.moved, main, work);
    EXPECT_EQ(r.at.x, c.at.x);
    EXPECT_EQ(r.at.y, c.at.y);
    EXPECT_EQ(r.dock.has_value(), c.side != 0);
    if (r.dock) {
      EXPECT_EQ(r.dock->side, c.side);
      EXPECT_EQ(r.dock->offset, c.offset);
    }
  }
}

}  // namespace
}  // namespace playlist_logic
