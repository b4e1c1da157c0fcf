/*
 * Checks the skin's layout tables against themselves and one another, without opening a picture:
 * names are unique, rectangles lie inside their sheet or window, and looks have the size of the
 * controls they fill. Tables with different row types are first flattened into NamedRect lists, so
 * the same loops over Inside and Overlap can serve them. Rectangles are half-open: right and
 * bottom name the first column and row outside. Further tests feed worked examples to the lookup,
 * hit-test, slider, clipping and digit functions. The tests share no changing state, so their
 * order does not matter.
 */
#include "skinplugin/skin/skin_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace skin::layout;

// The common form of a table row. The name is copied along so that a failure message can tell
// which row broke a rule.
struct NamedRect {
  std::string name;
  Rect rect;
};

// N is deduced from the array, so a row added to a table is covered without a change here. Row i
// of the table stays entry i of the result.
template <class Row, std::size_t N>
std::vector<NamedRect> Rects(const std::array<Row, N>& rows) {
  std::vector<NamedRect> out;
  for (const Row& r : rows) out.push_back({r.name, r.rect});
  return out;
}

// For tables whose rows hold a position and size in `at` instead of a rectangle. The order is
// kept, which ControlsDoNotOverlapOneAnother needs when it compares list indices with control ids.
template <class Row, std::size_t N>
std::vector<NamedRect> Placements(const std::array<Row, N>& rows) {
  std::vector<NamedRect> out;
  for (const Row& r : rows) out.push_back({r.name, r.at.AsRect()});
  return out;
}

// Right and bottom may equal the sheet's size because they are exclusive: {0, 0, 10, 10} fits a 10
// by 10 sheet exactly.
bool Inside(Rect r, Size s) {
  return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height;
}

// The strict comparisons let neighbours touch: {0, 0, 9, 9} and {9, 0, 18, 9} share an edge but no
// pixel, since 9 < 9 is false.
bool Overlap(Rect a, Rect b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// `sheet` labels the messages and also selects the exemptions in the overlap test, so renaming a
// label there means changing both places.
struct SheetTable {
  const char* sheet;
  Size size;
  std::vector<NamedRect> pieces;
};

// A sheet with a piece table gets the three SheetTables tests only if it is listed here. Sheets
// whose cells are computed, such as volume and numbers, have tests of their own further down.
std::vector<SheetTable> AllSheetTables() {
  return {
      {"titlebar", SheetOf(SHEET_TITLEBAR).size, Rects(titlebar::kPieces)},
      {"cbuttons", SheetOf(SHEET_CBUTTONS).size, Rects(cbuttons::kPieces)},
      {"shufrep", SheetOf(SHEET_SHUFREP).size, Rects(shufrep::kPieces)},
      {"posbar", SheetOf(SHEET_POSBAR).size, Rects(posbar::kPieces)},
      {"playpaus", SheetOf(SHEET_PLAYPAUS).size, Rects(playpaus::kPieces)},
      {"monoster", SheetOf(SHEET_MONOSTER).size, Rects(monoster::kPieces)},
      {"pledit", SheetOf(SHEET_PLEDIT).size, Rects(pledit::kPieces)},
  };
}

TEST(SheetTables, NamesAreUniqueWithinEachSheet) {
  for (const auto& t : AllSheetTables()) {
    // The set starts empty for each table, so two sheets may use the same piece name.
    std::set<std::string> seen;
    for (const auto& p : t.pieces) {
      EXPECT_TRUE(seen.insert(p.name).second) << t.sheet << ": " << p.name;
    }
  }
}

TEST(SheetTables, EveryPieceIsNonEmptyAndInsideTheBuiltInSheet) {
  for (const auto& t : AllSheetTables()) {
    for (const auto& p : t.pieces) {
      // Inside would accept a rectangle of zero width or height, so emptiness needs its own check.
      EXPECT_FALSE(p.rect.Empty()) << t.sheet << ": " << p.name;
      EXPECT_TRUE(Inside(p.rect, t.size)) << t.sheet << ": " << p.name;
    }
  }
}

// The painter draws each piece on its own; two pieces sharing pixels would fight over them.
// The format itself shares two rows: the eject pair's and the two 14-row shaded titles'.
TEST(SheetTables, PiecesDoNotOverlapExceptTheFormatsSharedRows) {
  for (const auto& t : AllSheetTables()) {
    for (std::size_t i = 0; i < t.pieces.size(); ++i) {
      // Starting at i + 1 visits each pair once and makes `a` the row listed first. The exemptions
      // below name their pieces in that order, so swapping the two rows in the table would make
      // the test fail.
      for (std::size_t j = i + 1; j < t.pieces.size(); ++j) {
        const auto& a = t.pieces[i];
        const auto& b = t.pieces[j];
        if (!Overlap(a.rect, b.rect)) continue;
        // Only a share of exactly one row is excused: a bottom of 16 over a top of 15 gives 1,
        // while a top of 14 would give 2 and fail.
        const bool eject_pair = std::string(t.sheet) == "cbuttons" && a.name == "open" &&
                                b.name == "open pressed" && a.rect.bottom - b.rect.top == 1;
        const bool shaded_titles = std::string(t.sheet) == "titlebar" &&
                                   a.name == "shaded title active" &&
                                   b.name == "shaded title inactive" &&
                                   a.rect.bottom - b.rect.top == 1;
        EXPECT_TRUE(eject_pair || shaded_titles) << t.sheet << ": " << a.name << " overlaps " << b.name;
      }
    }
  }
}

TEST(Sheets, FileAndResourceNamesAreUniqueIgnoringCase) {
  // Both loops fill the same two sets, so an extra may not take a sheet's file or resource name
  // either.
  std::set<std::string> files, resources;
  auto lower = [](std::string s) {
    // The cast to unsigned char is required because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const auto& s : kSheets) {
    EXPECT_TRUE(files.insert(lower(s.file)).second) << s.file;
    EXPECT_TRUE(resources.insert(lower(s.resource)).second) << s.resource;
    EXPECT_GT(s.size.width, 0);
    EXPECT_GT(s.size.height, 0);
  }
  for (const auto& e : kExtras) {
    EXPECT_TRUE(files.insert(lower(e.file)).second) << e.file;
    EXPECT_TRUE(resources.insert(lower(e.resource)).second) << e.resource;
  }
}

TEST(Sheets, LookupsIgnoreCaseAndRejectUnknownNames) {
  struct Case {
    const char* name;
    SheetId by_file;  // SHEET_COUNT: not found
    SheetId by_resource;
  };
  // File names match only with their extension and resource names only without it, so the found
  // rows have one hit and one miss. The cut-off "pledit.bm" and the empty name match neither way.
  const Case cases[] = {
      {"MAIN.BMP", SHEET_MAIN, SHEET_COUNT},
      {"Nums_Ex.bmp", SHEET_NUMBERS, SHEET_COUNT},
      {"NUMS_EX", SHEET_COUNT, SHEET_NUMBERS},
      {"pledit", SHEET_COUNT, SHEET_PLEDIT},
      {"pledit.bm", SHEET_COUNT, SHEET_COUNT},
      {"", SHEET_COUNT, SHEET_COUNT},
  };
  for (const auto& c : cases) {
    const Sheet* f = FindSheetByFile(c.name);
    const Sheet* r = FindSheetByResource(c.name);
    // A failed lookup returns null. Turning that into SHEET_COUNT lets one comparison cover both
    // found and unknown names, and avoids reading through the null pointer.
    EXPECT_EQ(f ? f->id : SHEET_COUNT, c.by_file) << c.name;
    EXPECT_EQ(r ? r->id : SHEET_COUNT, c.by_resource) << c.name;
  }
}

TEST(MainWindow, EveryPlacementLiesInsideTheWindow) {
  for (const auto& p : Placements(mainwin::kSpots)) {
    EXPECT_FALSE(p.rect.Empty()) << p.name;
    EXPECT_TRUE(Inside(p.rect, mainwin::kNormalSize)) << p.name;
  }
  // Digit places are computed from the digit's size by TimeDigit, so they get a loop of their own.
  for (int i = 0; i < mainwin::kTimeDigits; ++i) {
    EXPECT_TRUE(Inside(mainwin::TimeDigit(i, {9, 13}).AsRect(), mainwin::kNormalSize)) << i;
  }
}

// Controls other than the title bar (which the caption buttons sit on) never cover each other,
// but for the format's own shared column: shuffle's last (x 210) lies under repeat.
TEST(MainWindow, ControlsDoNotOverlapOneAnother) {
  // The indices are compared with mainwin ids below, so kSpots must list its rows in the order of
  // that enum.
  const auto spots = Placements(mainwin::kSpots);
  for (std::size_t i = 0; i < spots.size(); ++i) {
    for (std::size_t j = i + 1; j < spots.size(); ++j) {
      // This skips the pairs in which the caption is the earlier row. A control listed before the
      // caption would still be checked against it.
      if (i == mainwin::CAPTION) continue;
      // With i < j this branch is reached only while REPEAT is listed before SHUFFLE. Pinning both
      // edges holds the shared strip to one column: 211 - 210 = 1.
      if (i == mainwin::REPEAT && j == mainwin::SHUFFLE) {
        EXPECT_EQ(spots[i].rect.left, 210);
        EXPECT_EQ(spots[j].rect.right, 211);
        continue;
      }
      EXPECT_FALSE(Overlap(spots[i].rect, spots[j].rect))
          << spots[i].name << " overlaps " << spots[j].name;
    }
  }
}

TEST(MainWindow, TimeDigitsRunLeftToRightWithoutTouching) {
  for (Size digit : {Size{9, 9}, Size{9, 13}, Size{11, 16}}) {
    for (int i = 1; i < mainwin::kTimeDigits; ++i) {
      const Rect prev = mainwin::TimeDigit(i - 1, digit).AsRect();
      const Rect cur = mainwin::TimeDigit(i, digit).AsRect();
      // Less-than, not less-or-equal, demands a free column between digits. A digit covering
      // columns 48 to 56 has right 57, so the next must start at 58 or later.
      EXPECT_LT(prev.right, cur.left) << digit.width << " digit " << i;
    }
  }
}

// Buttons are drawn into their own client rectangles: each look must be the control's size, so
// nothing is stretched. The eject piece is the one the format makes a row taller.
TEST(MainWindow, ButtonLooksMatchTheirControlsSize) {
  struct Case {
    mainwin::Id control;
    Rect look;
  };
  using namespace cbuttons;
  // The transport buttons appear in both looks, except that open's normal look is handled after
  // the loop. Toggles, title bar pieces and lamps are sampled by one or two looks.
  const Case cases[] = {
      {mainwin::PREV, RectOf(PREV_NORMAL)},   {mainwin::PREV, RectOf(PREV_PRESSED)},
      {mainwin::PLAY, RectOf(PLAY_NORMAL)},   {mainwin::PLAY, RectOf(PLAY_PRESSED)},
      {mainwin::PAUSE, RectOf(PAUSE_NORMAL)}, {mainwin::PAUSE, RectOf(PAUSE_PRESSED)},
      {mainwin::STOP, RectOf(STOP_NORMAL)},   {mainwin::STOP, RectOf(STOP_PRESSED)},
      {mainwin::NEXT, RectOf(NEXT_NORMAL)},   {mainwin::NEXT, RectOf(NEXT_PRESSED)},
      {mainwin::OPEN, RectOf(OPEN_PRESSED)},
      {mainwin::PL, shufrep::RectOf(shufrep::PL_ON)},
      {mainwin::PL, shufrep::RectOf(shufrep::PL_OFF_PRESSED)},
      {mainwin::EQ, shufrep::RectOf(shufrep::EQ_OFF)},
      {mainwin::REPEAT, shufrep::RectOf(shufrep::REPEAT_ON_PRESSED)},
      {mainwin::SHUFFLE, shufrep::RectOf(shufrep::SHUFFLE_OFF)},
      {mainwin::MENU_BUTTON, titlebar::RectOf(titlebar::MENU_PRESSED)},
      {mainwin::MIN_BUTTON, titlebar::RectOf(titlebar::MIN_NORMAL)},
      {mainwin::SHADE_BUTTON, titlebar::RectOf(titlebar::SHADE_PRESSED)},
      {mainwin::CLOSE_BUTTON, titlebar::RectOf(titlebar::CLOSE_NORMAL)},
      {mainwin::CAPTION, titlebar::RectOf(titlebar::TITLE_INACTIVE)},
      {mainwin::POSBAR, posbar::RectOf(posbar::BACKGROUND)},
      {mainwin::MONO, monoster::RectOf(monoster::MONO_DARK)},
      {mainwin::STEREO, monoster::RectOf(monoster::STEREO_LIT)},
  };
  for (const auto& c : cases) {
    const Placement at = mainwin::PlacementOf(c.control);
    EXPECT_EQ(c.look.Width(), at.width) << mainwin::kSpots[c.control].name;
    EXPECT_EQ(c.look.Height(), at.height) << mainwin::kSpots[c.control].name;
  }
  // The eject piece is as tall as its place: 16 rows, like the pressed one.
  EXPECT_EQ(cbuttons::RectOf(cbuttons::OPEN_NORMAL).Height(), 16);
  // Ties the literal 16 above to the control's own height, so neither the piece nor its place can
  // change alone.
  EXPECT_EQ(cbuttons::RectOf(cbuttons::OPEN_NORMAL).Height(),
            mainwin::PlacementOf(mainwin::OPEN).height);
}

TEST(ToggleLooks, StateAndPressPickFourLooksOfTheSameButton) {
  using namespace shufrep;
  // Only the unpressed "on" id of each button is given; Look must find the other three from it.
  for (Id first : {EQ_ON, PL_ON, REPEAT_ON, SHUFFLE_ON}) {
    const std::string first_name = kPieces[first].name;
    // Cuts the name before " on", so "repeat on" would give "repeat". The piece names are
    // therefore part of what this test relies on.
    const std::string button = first_name.substr(0, first_name.find(" on"));
    const Id looks[] = {Look(first, true, false), Look(first, true, true),
                        Look(first, false, false), Look(first, false, true)};
    EXPECT_EQ(looks[0], first);
    // A set drops duplicates, so a size of 4 means that no two combinations of state and press
    // lead to the same piece.
    EXPECT_EQ(std::set<Id>(std::begin(looks), std::end(looks)).size(), 4u);
    for (Id id : looks) {
      // Calling rfind with position 0 can match only at the start, which makes it a prefix test: a
      // result of 0 means the piece belongs to this button.
      EXPECT_EQ(std::string(kPieces[id].name).rfind(button, 0), 0u) << kPieces[id].name;
      // Comparing two booleans checks both directions: the pressed looks must say "pressed" and
      // the others must not. The next check does the same for " on".
      EXPECT_EQ(std::string(kPieces[id].name).find("pressed") != std::string::npos,
                id == looks[1] || id == looks[3]);
      EXPECT_EQ(std::string(kPieces[id].name).find(" on") != std::string::npos,
                id == looks[0] || id == looks[1]);
    }
  }
}

TEST(ShadeMode, PlacementsAndHitAreasLieInsideTheStrip) {
  for (const auto& p : Placements(shade::kSpots)) {
    EXPECT_TRUE(Inside(p.rect, shade::kSize)) << p.name;
  }
  // Hit areas are also checked for emptiness, since an area without pixels could never be clicked.
  for (const auto& h : shade::kHits) {
    EXPECT_FALSE(h.rect.Empty()) << h.name;
    EXPECT_TRUE(Inside(h.rect, shade::kSize)) << h.name;
  }
}

TEST(ShadeMode, HitAtFindsTheAreaWithRightAndBottomEdgesExcluded) {
  struct Case {
    Point p;
    shade::HitId expected;
    const char* note;
  };
  // HIT_COUNT stands for a miss. The first area covers x 167 to 175 and y 2 to 10, so x 176
  // already belongs to the next area, and (170, 11) to none.
  const Case cases[] = {
      {{167, 2}, shade::HIT_PREV, "top-left corner of the first area"},
      {{175, 10}, shade::HIT_PREV, "last pixel of the first area"},
      {{176, 2}, shade::HIT_PLAY, "next area starts where the first ends"},
      {{223, 10}, shade::HIT_OPEN, "last pixel of the last area"},
      {{224, 5}, shade::HIT_COUNT, "right edge of the last area"},
      {{170, 11}, shade::HIT_COUNT, "bottom edge"},
      {{166, 5}, shade::HIT_COUNT, "left of the first area"},
      {{190, 1}, shade::HIT_COUNT, "above the areas"},
  };
  for (const auto& c : cases) EXPECT_EQ(shade::HitAt(c.p), c.expected) << c.note;
}

// The shade knob pieces are drawn into the shaded bar at its height: they sit beside the bar's
// background and the three looks have one size.
TEST(ShadeMode, KnobPiecesShareTheKnobSize) {
  using namespace titlebar;
  for (Id id : {SHADED_KNOB_LEFT, SHADED_KNOB_MIDDLE, SHADED_KNOB_RIGHT}) {
    EXPECT_EQ(RectOf(id).Width(), shade::kKnobWidth) << kPieces[id].name;
    EXPECT_EQ(RectOf(id).top, RectOf(SHADED_POSBAR).top) << kPieces[id].name;
  }
  // The background piece must be as wide as the control it fills, and the shaded title must cover
  // the whole strip.
  EXPECT_EQ(RectOf(SHADED_POSBAR).Width(), shade::PlacementOf(shade::POSBAR).width);
  EXPECT_EQ(RectOf(SHADED_TITLE_ACTIVE).Width(), shade::kSize.width);
  EXPECT_EQ(RectOf(SHADED_TITLE_ACTIVE).Height(), shade::kSize.height);
}

TEST(Sliders, RowsAreFifteenApartAndClampToTheirRange) {
  struct Case {
    int n;
    int expected_top;
  };
  // Levels count from 1 and a row's top is 15 * (n - 1): level 2 gives 15 and level 28 gives 405.
  // Values outside the range take the nearest end, so -3 gives 0 and 29 gives 405.
  const Case volume[] = {{-3, 0}, {1, 0}, {2, 15}, {28, 405}, {29, 405}};
  for (const auto& c : volume) {
    const Rect r = slider::VolumeRow(c.n, 68);
    EXPECT_EQ(r.top, c.expected_top) << c.n;
    EXPECT_EQ(r.Height(), 13) << c.n;  // the drawn top of a 15-row cell
    EXPECT_EQ(r.Width(), 68) << c.n;
  }
  // Balance has one level fewer than volume: 15 * 26 = 390 is its last top, and 28 falls back to
  // it.
  const Case balance[] = {{0, 0}, {1, 0}, {27, 390}, {28, 390}};
  for (const auto& c : balance) {
    EXPECT_EQ(slider::BalanceRow(c.n).top, c.expected_top) << c.n;
    EXPECT_EQ(slider::BalanceRow(c.n).Height(), 13) << c.n;
  }
}

TEST(Sliders, BuiltInSheetsHoldTheirRowsButNoKnob) {
  const Size vol = SheetOf(SHEET_VOLUME).size;
  const Size bal = SheetOf(SHEET_BALANCE).size;
  // One loop serves both sheets up to the balance count; the volume sheet's last row is checked
  // separately below.
  for (int n = 1; n <= slider::kBalanceRows; ++n) {
    EXPECT_TRUE(Inside(slider::BalanceRow(n), bal)) << n;
    EXPECT_TRUE(Inside(slider::VolumeRow(n, vol.width), vol)) << n;
  }
  // The built-in sheet ends exactly with the last row's 13 drawn rows.
  const Rect last = ClipToSheet(slider::VolumeRow(slider::kVolumeRows, vol.width), vol);
  EXPECT_EQ(last.top, 405);
  EXPECT_EQ(last.Height(), 13);
  EXPECT_FALSE(slider::HasKnob(vol.height));
  EXPECT_FALSE(slider::HasKnob(bal.height));
  // HasKnob judges by the sheet's height alone: 433 rows are enough, 424 are not.
  EXPECT_TRUE(slider::HasKnob(433));
  EXPECT_FALSE(slider::HasKnob(424));
}

TEST(Sliders, KnobLiesBelowEveryBackgroundRowOfAFullSheet) {
  const Size classic_volume{68, 433};
  for (const auto& k : slider::kKnob) {
    // The level cells take 28 * 15 = 420 rows, so the knob may start at row 420 at the earliest.
    // In a sheet of 433 rows that leaves 13 for it.
    EXPECT_GE(k.rect.top, slider::kVolumeRows * slider::kRowPitch) << k.name;
    EXPECT_TRUE(Inside(k.rect, classic_volume)) << k.name;
    EXPECT_EQ(k.rect.Width(), mainwin::kSliderKnob.width) << k.name;
    EXPECT_EQ(k.rect.Height(), mainwin::kSliderKnob.height) << k.name;
  }
}

TEST(ClipToSheet, KeepsThePartInsideOrNothing) {
  struct Case {
    Rect in;
    Rect expected;
  };
  // The sheet is 10 by 10. A left of -1 is raised to 0 while the right edge stays at 8. A
  // rectangle starting at x 10 has no pixel inside and becomes all zeros, not a zero-width strip
  // at x 10.
  const Case cases[] = {
      {{-1, 0, 8, 9}, {0, 0, 8, 9}},
      {{5, 5, 20, 20}, {5, 5, 10, 10}},
      {{10, 0, 12, 5}, {0, 0, 0, 0}},
      {{2, 2, 4, 4}, {2, 2, 4, 4}},
  };
  for (const auto& c : cases) {
    const Rect r = ClipToSheet(c.in, {10, 10});
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST(Numbers, DigitSizeFollowsTheSheetWidth) {
  struct Case {
    Size sheet;
    Size digit;
    const char* note;
  };
  // The sheet's width decides between 11 and 12 cells, and the division drops the remainder: 106 /
  // 11 gives 9, but 107 / 12 gives 8. One more column can thus make the digits narrower. The
  // height is taken over unchanged.
  const Case cases[] = {
      {{108, 9}, {9, 9}, "built-in nums_ex"},
      {{99, 13}, {9, 13}, "numbers.bmp of 11 cells"},
      {{108, 13}, {9, 13}, "classic nums_ex"},
      {{106, 13}, {9, 13}, "narrower than nums_ex: 11 cells"},
      {{107, 13}, {8, 13}, "wide enough for 12 cells"},
  };
  for (const auto& c : cases) {
    const Size d = numbers::DigitSize(c.sheet);
    EXPECT_EQ(d.width, c.digit.width) << c.note;
    EXPECT_EQ(d.height, c.digit.height) << c.note;
  }
}

TEST(Numbers, EveryShownDigitIsCutFromInsideTheBuiltInSheet) {
  const Size sheet = SheetOf(SHEET_NUMBERS).size;
  const Size digit = numbers::DigitSize(sheet);
  for (int n = 0; n < numbers::kDigitCount; ++n) {
    EXPECT_TRUE(Inside(numbers::DigitRect(n, digit), sheet)) << n;
  }
  // A leading 0 is never shown, so the first digit's rectangle matters from 1 on.
  for (int n = 1; n < numbers::kDigitCount; ++n) {
    EXPECT_TRUE(Inside(numbers::FirstDigitRect(n, digit), sheet)) << n;
  }
  // The minus sign is a cell of the same strip, so DigitRect takes its index just as it takes a
  // digit.
  EXPECT_TRUE(Inside(numbers::DigitRect(numbers::kMinusCell, digit), sheet));
}

TEST(Text, SmallDigitsAndColourSampleLieInsideTheBuiltInSheets) {
  const Size text_sheet = SheetOf(SHEET_TEXT).size;
  for (int n = 0; n < 10; ++n) {
    const Rect r = text::SmallDigitRect(n);
    EXPECT_TRUE(Inside(r, text_sheet)) << n;
    EXPECT_EQ(r.Width(), text::kGlyph.width);
    EXPECT_EQ(r.Height(), text::kGlyph.height);
    EXPECT_EQ(r.Width(), shade::PlacementOf(shade::MIN1).width);
    EXPECT_EQ(r.Height(), shade::PlacementOf(shade::MIN1).height);
  }
  // A sample is a single point. Widening it to a 1 by 1 rectangle lets Inside judge it: x + 1 <=
  // width means the same as x < width.
  EXPECT_TRUE(Inside({text::kFontColourSample.x, text::kFontColourSample.y,
                      text::kFontColourSample.x + 1, text::kFontColourSample.y + 1},
                     text_sheet));
  EXPECT_TRUE(Inside({kPanelColourSampleMain.x, kPanelColourSampleMain.y,
                      kPanelColourSampleMain.x + 1, kPanelColourSampleMain.y + 1},
                     SheetOf(SHEET_MAIN).size));
}

TEST(Pledit, MenusListDistinctItemsWhosePressedLookIsBesideThem) {
  // Shared by all menus, so an item may not appear twice in one menu nor in two different ones.
  std::set<int> seen;
  for (const auto& m : pledit::kMenus) {
    // An assertion, so that the test stops before the loop below indexes m.item with a count above
    // the limit.
    ASSERT_LE(m.items, pledit::kMaxMenuItems);
    const Rect bar = pledit::RectOf(m.bar);
    for (int i = 0; i < m.items; ++i) {
      const pledit::Id id = m.item[i];
      EXPECT_TRUE(seen.insert(id).second) << pledit::kPieces[id].name;
      const Rect normal = pledit::RectOf(id);
      // The pressed look is found as the next id, so the enum must list it directly after its
      // normal look.
      const Rect pressed = pledit::RectOf(static_cast<pledit::Id>(id + 1));
      EXPECT_EQ(pressed.left - normal.left, pledit::kPressedOffset) << pledit::kPieces[id].name;
      EXPECT_EQ(pressed.top, normal.top);
      EXPECT_EQ(pressed.Height(), normal.Height());
      EXPECT_LE(normal.Height(), pledit::kMenuItemHeight);
      EXPECT_GE(normal.top, bar.top) << pledit::kPieces[id].name;
    }
  }
}

TEST(Cursors, NumbersFilesAndResourcesAreUnique) {
  std::set<int> numbers;
  std::set<std::string> files, resources;
  for (const auto& c : kCursors) {
    EXPECT_TRUE(numbers.insert(c.number).second) << c.number;
    EXPECT_TRUE(files.insert(c.file).second) << c.file;
    EXPECT_TRUE(resources.insert(c.resource).second) << c.resource;
    // Each resource is named after its file.
    EXPECT_EQ(std::string(c.file), std::string(c.resource) + ".cur");
  }
  // The set is sorted, so these are the lowest and highest numbers. As the numbers are all
  // different, CURSOR_COUNT of them between these ends leave no gap.
  EXPECT_EQ(*numbers.begin(), 5);
  EXPECT_EQ(*numbers.rbegin(), 5 + CURSOR_COUNT - 1);
}

TEST(Cursors, LookupsIgnoreCase) {
  // Asserting first keeps the next line from reading through a null pointer if the lookup fails.
  ASSERT_NE(FindCursorByFile("NORMAL.CUR"), nullptr);
  EXPECT_EQ(FindCursorByFile("NORMAL.CUR")->number, 8);
  ASSERT_NE(FindCursorByNumber(24), nullptr);
  EXPECT_EQ(std::string(FindCursorByNumber(24)->resource), "Wsnormal");
  EXPECT_EQ(FindCursorByFile("normal"), nullptr);
  EXPECT_EQ(FindCursorByNumber(4), nullptr);
  EXPECT_EQ(FindCursorByNumber(32), nullptr);
}

}  // namespace
