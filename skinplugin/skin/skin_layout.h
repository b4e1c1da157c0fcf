// Where every piece of a classic skin sits: one table of named source rectangles per skin sheet,
// the main window's control placements, and the cursor table. The loader and the drawing code of
// Vexillo cut pieces by these enums; the painter in resources/ draws the built-in skin at exactly
// these rectangles, so the two can never disagree.
//
// Platform-free constants; nothing here owns memory and every function is pure, so any thread may
// use it.
//
// Rect is (left, top, right, bottom) in the sheet's pixels, right and bottom exclusive.
// Placement is (left, top, width, height) in main-window client pixels.
// Rectangles are the skin format's own and are not checked against a loaded bitmap's size (a skin
// may ship smaller sheets); ClipToSheet() is the safe way to copy from one.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace skin::layout {

struct Size {
  int width;
  int height;
};

struct Point {
  int x;
  int y;
};

struct Rect {
  int left;
  int top;
  int right;
  int bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
};

struct Placement {
  int left;
  int top;
  int width;
  int height;
  constexpr Rect AsRect() const { return {left, top, left + width, top + height}; }
};

// One named rectangle of a sheet; `id` repeats the row's index so a table out of order is caught
// at compile time.
template <class Id>
struct Piece {
  Id id;
  const char* name;
  Rect rect;
};

template <class Id>
struct Spot {
  Id id;
  const char* name;
  Placement at;
};

template <class Row, std::size_t N>
constexpr bool RowsInEnumOrder(const std::array<Row, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].id) != i) return false;
  }
  return true;
}

// The part of `r` that lies inside a sheet of `size` (empty when none does).
constexpr Rect ClipToSheet(Rect r, Size size) {
  Rect c{r.left < 0 ? 0 : r.left, r.top < 0 ? 0 : r.top,
         r.right > size.width ? size.width : r.right,
         r.bottom > size.height ? size.height : r.bottom};
  if (c.Empty()) return {0, 0, 0, 0};
  return c;
}

// ---------------------------------------------------------------------------------------------
// Sheets: the skin files, the resource names of the built-in copies (type "result_skins"), and
// the built-in copies' sizes.

inline constexpr const char kSkinResourceType[] = "result_skins";

enum SheetId {
  SHEET_MAIN,
  SHEET_TITLEBAR,
  SHEET_CBUTTONS,
  SHEET_SHUFREP,
  SHEET_POSBAR,
  SHEET_VOLUME,
  SHEET_BALANCE,
  SHEET_NUMBERS,
  SHEET_PLAYPAUS,
  SHEET_MONOSTER,
  SHEET_TEXT,
  SHEET_PLEDIT,
  SHEET_COUNT
};

struct Sheet {
  SheetId id;
  const char* file;      // name in a skin folder
  const char* resource;  // built-in copy
  Size size;             // size of the built-in copy
};

inline constexpr std::array<Sheet, SHEET_COUNT> kSheets{{
    {SHEET_MAIN, "main.bmp", "Main", {275, 116}},
    {SHEET_TITLEBAR, "titlebar.bmp", "Titlebar", {344, 87}},
    {SHEET_CBUTTONS, "cbuttons.bmp", "Cbuttons", {136, 36}},
    {SHEET_SHUFREP, "shufrep.bmp", "Shufrep", {92, 85}},
    {SHEET_POSBAR, "posbar.bmp", "Posbar", {307, 10}},
    // The built-in volume and balance sheets are shorter than kKnobMinHeight: no visible knob.
    {SHEET_VOLUME, "volume.bmp", "Volume", {68, 418}},
    {SHEET_BALANCE, "balance.bmp", "Balance", {47, 423}},
    // Skins ship either nums_ex.bmp or the older numbers.bmp (kNumbersFallbackFile).
    {SHEET_NUMBERS, "nums_ex.bmp", "nums_ex", {108, 9}},
    {SHEET_PLAYPAUS, "playpaus.bmp", "Playpaus", {42, 9}},
    {SHEET_MONOSTER, "monoster.bmp", "Monoster", {58, 24}},
    {SHEET_TEXT, "text.bmp", "Text", {155, 18}},
    {SHEET_PLEDIT, "pledit.bmp", "Pledit", {280, 190}},
}};
static_assert(RowsInEnumOrder(kSheets));

inline constexpr const char kNumbersFallbackFile[] = "numbers.bmp";

constexpr const Sheet& SheetOf(SheetId id) { return kSheets[id]; }

// Built-in entries that are not bitmaps of the main window: PLEDIT.TXT and the equaliser's two
// sheets are read (eqmain.bmp, eq_ex.bmp); the rest complete the classic set.
enum ExtraId { EXTRA_PLEDIT_TXT, EXTRA_AVS, EXTRA_EQMAIN, EXTRA_EQ_EX, EXTRA_MB, EXTRA_VISCOLOR,
               EXTRA_COUNT };

struct Extra {
  ExtraId id;
  const char* file;
  const char* resource;
};

inline constexpr std::array<Extra, EXTRA_COUNT> kExtras{{
    {EXTRA_PLEDIT_TXT, "pledit.txt", "Pledi"},
    {EXTRA_AVS, "avs.bmp", "Avs"},
    {EXTRA_EQMAIN, "eqmain.bmp", "Eqmain"},
    {EXTRA_EQ_EX, "eq_ex.bmp", "Eq_ex"},
    {EXTRA_MB, "mb.bmp", "Mb"},
    {EXTRA_VISCOLOR, "viscolor.txt", "Viscolor"},
}};
static_assert(RowsInEnumOrder(kExtras));

// ---------------------------------------------------------------------------------------------
// titlebar.bmp: the title bar, its four buttons, and the shade-mode strip.

namespace titlebar {
enum Id {
  TITLE_ACTIVE,
  TITLE_INACTIVE,
  MENU_NORMAL,
  MENU_PRESSED,
  MIN_NORMAL,
  MIN_PRESSED,
  SHADE_NORMAL,
  SHADE_PRESSED,
  CLOSE_NORMAL,
  CLOSE_PRESSED,
  SHADED_TITLE_ACTIVE,
  SHADED_TITLE_INACTIVE,
  SHADED_POSBAR,
  SHADED_KNOB_LEFT,
  SHADED_KNOB_MIDDLE,
  SHADED_KNOB_RIGHT,
  PIECE_COUNT
};
inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {TITLE_ACTIVE, "title active", {27, 0, 301, 13}},
    {TITLE_INACTIVE, "title inactive", {27, 15, 301, 28}},
    {MENU_NORMAL, "menu button", {0, 0, 9, 9}},
    {MENU_PRESSED, "menu button pressed", {0, 9, 9, 18}},
    {MIN_NORMAL, "minimise button", {9, 0, 18, 9}},
    {MIN_PRESSED, "minimise button pressed", {9, 9, 18, 18}},
    {SHADE_NORMAL, "shade button", {0, 18, 9, 27}},
    {SHADE_PRESSED, "shade button pressed", {9, 18, 18, 27}},
    {CLOSE_NORMAL, "close button", {18, 0, 27, 9}},
    {CLOSE_PRESSED, "close button pressed", {18, 9, 27, 18}},
    // 14 rows each: the active strip's last row is the inactive one's first.
    {SHADED_TITLE_ACTIVE, "shaded title active", {27, 29, 302, 43}},
    {SHADED_TITLE_INACTIVE, "shaded title inactive", {27, 42, 302, 56}},
    {SHADED_POSBAR, "shaded position bar", {0, 36, 17, 42}},
    // The knob pieces are one row taller than the bar they are drawn into.
    {SHADED_KNOB_LEFT, "shaded knob left", {17, 36, 20, 43}},
    {SHADED_KNOB_MIDDLE, "shaded knob middle", {20, 36, 23, 43}},
    {SHADED_KNOB_RIGHT, "shaded knob right", {23, 36, 26, 43}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id) { return kPieces[id].rect; }
}  // namespace titlebar

// ---------------------------------------------------------------------------------------------
// cbuttons.bmp: the six transport buttons.

namespace cbuttons {
enum Id {
  PREV_NORMAL,
  PREV_PRESSED,
  PLAY_NORMAL,
  PLAY_PRESSED,
  PAUSE_NORMAL,
  PAUSE_PRESSED,
  STOP_NORMAL,
  STOP_PRESSED,
  NEXT_NORMAL,
  NEXT_PRESSED,
  OPEN_NORMAL,
  OPEN_PRESSED,
  PIECE_COUNT
};
inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {PREV_NORMAL, "previous", {0, 0, 23, 18}},
    {PREV_PRESSED, "previous pressed", {0, 18, 23, 36}},
    {PLAY_NORMAL, "play", {23, 0, 46, 18}},
    {PLAY_PRESSED, "play pressed", {23, 18, 46, 36}},
    {PAUSE_NORMAL, "pause", {46, 0, 69, 18}},
    {PAUSE_PRESSED, "pause pressed", {46, 18, 69, 36}},
    {STOP_NORMAL, "stop", {69, 0, 92, 18}},
    {STOP_PRESSED, "stop pressed", {69, 18, 92, 36}},
    {NEXT_NORMAL, "next", {92, 0, 114, 18}},
    {NEXT_PRESSED, "next pressed", {92, 18, 114, 36}},
    // 16 rows like its place and the pressed piece: the 17th row of the sheet is the pressed
    // piece's top, and pieces are copied without stretching.
    {OPEN_NORMAL, "open", {114, 0, 136, 16}},
    {OPEN_PRESSED, "open pressed", {114, 16, 136, 32}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id) { return kPieces[id].rect; }
}  // namespace cbuttons

// ---------------------------------------------------------------------------------------------
// shufrep.bmp: the four toggle buttons, each on/off and normal/pressed.

namespace shufrep {
enum Id {
  EQ_ON,
  EQ_ON_PRESSED,
  EQ_OFF,
  EQ_OFF_PRESSED,
  PL_ON,
  PL_ON_PRESSED,
  PL_OFF,
  PL_OFF_PRESSED,
  REPEAT_ON,
  REPEAT_ON_PRESSED,
  REPEAT_OFF,
  REPEAT_OFF_PRESSED,
  SHUFFLE_ON,
  SHUFFLE_ON_PRESSED,
  SHUFFLE_OFF,
  SHUFFLE_OFF_PRESSED,
  PIECE_COUNT
};
inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {EQ_ON, "equaliser on", {0, 73, 23, 85}},
    {EQ_ON_PRESSED, "equaliser on pressed", {46, 73, 69, 85}},
    {EQ_OFF, "equaliser off", {0, 61, 23, 73}},
    {EQ_OFF_PRESSED, "equaliser off pressed", {46, 61, 69, 73}},
    {PL_ON, "playlist on", {23, 73, 46, 85}},
    {PL_ON_PRESSED, "playlist on pressed", {69, 73, 92, 85}},
    {PL_OFF, "playlist off", {23, 61, 46, 73}},
    {PL_OFF_PRESSED, "playlist off pressed", {69, 61, 92, 73}},
    {REPEAT_ON, "repeat on", {0, 30, 28, 45}},
    {REPEAT_ON_PRESSED, "repeat on pressed", {0, 45, 28, 60}},
    {REPEAT_OFF, "repeat off", {0, 0, 28, 15}},
    {REPEAT_OFF_PRESSED, "repeat off pressed", {0, 15, 28, 30}},
    {SHUFFLE_ON, "shuffle on", {28, 30, 75, 45}},
    {SHUFFLE_ON_PRESSED, "shuffle on pressed", {28, 45, 75, 60}},
    {SHUFFLE_OFF, "shuffle off", {28, 0, 75, 15}},
    {SHUFFLE_OFF_PRESSED, "shuffle off pressed", {28, 15, 75, 30}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id) { return kPieces[id].rect; }

// The four looks of one toggle button, picked by state.
constexpr Id Look(Id on, bool is_on, bool pressed) {
  return static_cast<Id>(on + (is_on ? 0 : 2) + (pressed ? 1 : 0));
}
}  // namespace shufrep

// ---------------------------------------------------------------------------------------------
// posbar.bmp: the position bar and its knob.

namespace posbar {
enum Id { BACKGROUND, KNOB_NORMAL, KNOB_PRESSED, PIECE_COUNT };
inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {BACKGROUND, "position bar", {0, 0, 248, 9}},
    {KNOB_NORMAL, "position knob", {248, 0, 276, 9}},
    {KNOB_PRESSED, "position knob pressed", {278, 0, 306, 9}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id) { return kPieces[id].rect; }
}  // namespace posbar

// ---------------------------------------------------------------------------------------------
// volume.bmp and balance.bmp: background cells 15 pixels apart, of which the top 13 rows are the
// level's picture (copied 1:1 into the top 13 rows of the 14-row bar; the bar's last row shows
// main.bmp), and, in sheets tall enough, a knob below them.

namespace slider {
inline constexpr int kRowPitch = 15;
inline constexpr int kRowHeight = 13;  // the drawn part of each cell
inline constexpr int kVolumeRows = 28;
inline constexpr int kBalanceRows = 27;
inline constexpr int kBalanceLeft = 9;    // balance rows skip the sheet's first 9 columns
inline constexpr int kBalanceRight = 46;
// A sheet at least this tall carries a knob. (The knob pieces reach row 432, so a sheet of
// exactly 425 rows has a knob cut short; ClipToSheet keeps the copy inside it.)
inline constexpr int kKnobMinHeight = 425;

enum KnobId { KNOB_NORMAL, KNOB_PRESSED, KNOB_COUNT };
inline constexpr std::array<Piece<KnobId>, KNOB_COUNT> kKnob{{
    {KNOB_NORMAL, "knob", {15, 422, 28, 432}},
    {KNOB_PRESSED, "knob pressed", {0, 422, 13, 432}},
}};
static_assert(RowsInEnumOrder(kKnob));

constexpr int ClampRow(int n, int rows) { return n < 1 ? 1 : (n > rows ? rows : n); }

// Level row n of volume.bmp (1 = silent .. 28 = full), as wide as the sheet: the top 13 rows of
// its cell. (The built-in sheet is 418 rows high: its last cell holds exactly those 13.)
constexpr Rect VolumeRow(int n, int sheet_width) {
  n = ClampRow(n, kVolumeRows);
  return {0, kRowPitch * (n - 1), sheet_width, kRowPitch * (n - 1) + kRowHeight};
}

// Row n of balance.bmp (1 = centre .. 27 = fully to one side; both sides share a row). A skin
// without balance.bmp is drawn from the same place of its volume.bmp.
constexpr Rect BalanceRow(int n) {
  n = ClampRow(n, kBalanceRows);
  return {kBalanceLeft, kRowPitch * (n - 1), kBalanceRight, kRowPitch * (n - 1) + kRowHeight};
}

constexpr bool HasKnob(int sheet_height) { return sheet_height >= kKnobMinHeight; }
}  // namespace slider

// ---------------------------------------------------------------------------------------------
// nums_ex.bmp / numbers.bmp: ten digits, then (nums_ex only) a blank and a minus.

namespace numbers {
inline constexpr int kDigitCount = 10;
// nums_ex.bmp holds 12 cells, numbers.bmp 11; a sheet narrower than this is a numbers.bmp.
inline constexpr int kNumsExMinWidth = 107;

constexpr Size DigitSize(Size sheet) {
  return {sheet.width < kNumsExMinWidth ? sheet.width / 11 : sheet.width / 12, sheet.height};
}

constexpr Rect DigitRect(int n, Size digit) {
  return {n * digit.width, 0, n * digit.width + digit.width, digit.height};
}

// The minutes' hundreds digit is cut one pixel further left, as classic skins expect. For 0 it
// reaches outside the sheet, but a leading 0 is never shown.
constexpr Rect FirstDigitRect(int n, Size digit) {
  return {n * digit.width - 1, 0, n * digit.width - 1 + digit.width, digit.height};
}

inline constexpr int kBlankCell = 10;
inline constexpr int kMinusCell = 11;
}  // namespace numbers

// ---------------------------------------------------------------------------------------------
// playpaus.bmp: the play-state indicator. Pieces run the sheet's full height P.

namespace playpaus {
enum Id { PLAY, PAUSE, STOP, PIECE_COUNT };
inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {PLAY, "playing", {0, 0, 9, 9}},
    {PAUSE, "paused", {9, 0, 17, 9}},
    {STOP, "stopped", {18, 0, 26, 9}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id, int sheet_height) {
  Rect r = kPieces[id].rect;
  r.bottom = sheet_height;
  return r;
}
}  // namespace playpaus

// ---------------------------------------------------------------------------------------------
// monoster.bmp: the mono and stereo lamps, lit and dark.

namespace monoster {
enum Id { STEREO_LIT, STEREO_DARK, MONO_LIT, MONO_DARK, PIECE_COUNT };
inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {STEREO_LIT, "stereo lit", {0, 0, 28, 11}},
    {STEREO_DARK, "stereo dark", {0, 12, 28, 23}},
    {MONO_LIT, "mono lit", {29, 0, 55, 11}},
    {MONO_DARK, "mono dark", {29, 12, 55, 23}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id) { return kPieces[id].rect; }
}  // namespace monoster

// ---------------------------------------------------------------------------------------------
// text.bmp: a 5 x 6 font in the classic grid (letters on the first line, digits and punctuation
// on the second). The window reads only the small digits and one colour sample.

namespace text {
inline constexpr Size kGlyph{5, 6};
inline constexpr int kDigitsTop = 6;

// Small digit n (the shade-mode and playlist time read-outs).
constexpr Rect SmallDigitRect(int n) { return {5 * n, kDigitsTop, 5 * n + 5, kDigitsTop + 6}; }

// The labels of the main window take their text colour from this pixel.
inline constexpr Point kFontColourSample{97, 9};
}  // namespace text

// ---------------------------------------------------------------------------------------------
// Colour samples of the main window's text panel (each replaces the one before; the playlist
// skin's background colour finally wins).

inline constexpr Point kPanelColourSampleMain{116, 45};     // in main.bmp
inline constexpr Point kPanelColourSampleNumbers{93, 11};   // in the numbers sheet

// ---------------------------------------------------------------------------------------------
// Main window (275 x 116, normal mode): where each control sits.

namespace mainwin {
inline constexpr Size kNormalSize{275, 116};

enum Id {
  CAPTION,       // skins_caption_img
  MENU_BUTTON,   // caption_button1
  MIN_BUTTON,    // caption_button2
  SHADE_BUTTON,  // caption_button3
  CLOSE_BUTTON,  // caption_button4
  TEXT_PANEL,    // textpanel
  PREV,
  PLAY,
  PAUSE,
  STOP,
  NEXT,
  OPEN,
  EQ,       // placed but kept hidden: the window has no equaliser
  PL,
  REPEAT,   // xh_button
  SHUFFLE,  // sj_button
  POSBAR,   // pro
  VOLUME,   // vol_pro; its width is the volume sheet's width (68 for the built-in one)
  BALANCE,  // bal_pro
  STATE,    // zt_img; its height is the playpaus sheet's height (9 for the built-in one)
  MONO,     // mono_left_img
  STEREO,   // mono_right_img
  SPOT_COUNT
};
inline constexpr std::array<Spot<Id>, SPOT_COUNT> kSpots{{
    {CAPTION, "title bar", {0, 0, 274, 13}},
    {MENU_BUTTON, "menu button", {6, 3, 9, 9}},
    {MIN_BUTTON, "minimise button", {244, 3, 9, 9}},
    {SHADE_BUTTON, "shade button", {254, 3, 9, 9}},
    {CLOSE_BUTTON, "close button", {264, 3, 9, 9}},
    {TEXT_PANEL, "title text panel", {111, 24, 154, 12}},
    {PREV, "previous", {16, 88, 23, 18}},
    {PLAY, "play", {39, 88, 23, 18}},
    {PAUSE, "pause", {62, 88, 23, 18}},
    {STOP, "stop", {85, 88, 23, 18}},
    {NEXT, "next", {108, 88, 22, 18}},
    {OPEN, "open", {136, 89, 22, 16}},
    {EQ, "equaliser", {219, 58, 23, 12}},
    {PL, "playlist", {242, 58, 23, 12}},
    {REPEAT, "repeat", {210, 89, 28, 15}},
    {SHUFFLE, "shuffle", {164, 89, 47, 15}},
    {POSBAR, "position bar", {16, 72, 248, 9}},
    {VOLUME, "volume bar", {107, 57, 68, 14}},
    {BALANCE, "balance bar", {177, 57, 37, 14}},
    {STATE, "play state", {26, 28, 9, 9}},
    {MONO, "mono lamp", {212, 41, 26, 11}},
    {STEREO, "stereo lamp", {239, 41, 28, 11}},
}};
static_assert(RowsInEnumOrder(kSpots));
constexpr Placement PlacementOf(Id id) { return kSpots[id].at; }

// Knobs sit at their bar's top (+1 for volume and balance); only their left moves.
inline constexpr Size kPosKnob{28, 9};
inline constexpr Size kSliderKnob{13, 10};
inline constexpr int kSliderKnobDrop = 1;

// `text1` (the status line) inside the text panel.
inline constexpr Point kStatusLabel{1, 1};

// The five time digits: minutes (hundreds first) then seconds, for digit size W x H.
inline constexpr int kTimeDigits = 5;
constexpr Placement TimeDigit(int i, Size digit) {
  const int w = digit.width;
  const int lefts[kTimeDigits] = {36, 36 + w + 3, 36 + 2 * w + 6, 78, 78 + w + 3};
  return {lefts[i], 26, w, digit.height};
}
}  // namespace mainwin

// ---------------------------------------------------------------------------------------------
// Main window in shade mode (275 x 14).

namespace shade {
inline constexpr Size kSize{275, 14};

enum Id {
  TITLE,    // skins_caption_img covers the strip
  POSBAR,   // pro
  MIN1,     // left_time_img1..3
  MIN2,
  MIN3,
  SEC1,     // right_time_img1..2
  SEC2,
  SPOT_COUNT
};
inline constexpr std::array<Spot<Id>, SPOT_COUNT> kSpots{{
    {TITLE, "shaded title", {0, 0, 275, 14}},
    {POSBAR, "shaded position bar", {226, 4, 17, 7}},
    {MIN1, "minutes hundreds", {129, 4, 5, 6}},
    {MIN2, "minutes tens", {134, 4, 5, 6}},
    {MIN3, "minutes units", {139, 4, 5, 6}},
    {SEC1, "seconds tens", {147, 4, 5, 6}},
    {SEC2, "seconds units", {152, 4, 5, 6}},
}};
static_assert(RowsInEnumOrder(kSpots));
constexpr Placement PlacementOf(Id id) { return kSpots[id].at; }

inline constexpr int kKnobWidth = 3;  // at the bar's top, the bar's height

// Invisible transport areas of the strip (window pixels, right and bottom excluded).
enum HitId { HIT_PREV, HIT_PLAY, HIT_PAUSE, HIT_STOP, HIT_NEXT, HIT_OPEN, HIT_COUNT };
inline constexpr std::array<Piece<HitId>, HIT_COUNT> kHits{{
    {HIT_PREV, "previous", {167, 2, 176, 11}},
    {HIT_PLAY, "play", {176, 2, 185, 11}},
    {HIT_PAUSE, "pause", {185, 2, 195, 11}},
    {HIT_STOP, "stop", {195, 2, 205, 11}},
    {HIT_NEXT, "next", {205, 2, 214, 11}},
    {HIT_OPEN, "open", {214, 2, 224, 11}},
}};
static_assert(RowsInEnumOrder(kHits));

// The hit area under a window point, or HIT_COUNT for none.
constexpr HitId HitAt(Point p) {
  for (const auto& h : kHits) {
    if (h.rect.Contains(p)) return h.id;
  }
  return HIT_COUNT;
}
}  // namespace shade

// ---------------------------------------------------------------------------------------------
// pledit.bmp: the playlist window's frame, shade bar, buttons and the five pop-up menus.

namespace pledit {
enum Id {
  TOP_LEFT,
  TOP_LEFT_INACTIVE,
  TITLE,
  TITLE_INACTIVE,
  TOP_FILLER,
  TOP_FILLER_INACTIVE,
  TOP_RIGHT,
  TOP_RIGHT_INACTIVE,
  LEFT_SIDE,
  RIGHT_SIDE,
  BOTTOM_LEFT,
  BOTTOM_FILLER,
  BOTTOM_RIGHT,
  SHADE_LEFT,
  SHADE_FILLER,
  SHADE_RIGHT,
  SHADE_RIGHT_INACTIVE,
  CLOSE_PRESSED,
  SHADE_BUTTON_PRESSED,
  THUMB,
  THUMB_PRESSED,
  // Pop-up menus: items top to bottom, normal then pressed; then the menu's side bar.
  ADD_URL, ADD_URL_PRESSED,
  ADD_DIR, ADD_DIR_PRESSED,
  ADD_FILE, ADD_FILE_PRESSED,
  ADD_BAR,
  REM_MISC, REM_MISC_PRESSED,
  REM_ALL, REM_ALL_PRESSED,
  REM_CROP, REM_CROP_PRESSED,
  REM_SEL, REM_SEL_PRESSED,
  REM_BAR,
  SEL_INVERT, SEL_INVERT_PRESSED,
  SEL_ZERO, SEL_ZERO_PRESSED,
  SEL_ALL, SEL_ALL_PRESSED,
  SEL_BAR,
  MISC_SORT, MISC_SORT_PRESSED,
  MISC_INFO, MISC_INFO_PRESSED,
  MISC_OPTS, MISC_OPTS_PRESSED,
  MISC_BAR,
  LIST_NEW, LIST_NEW_PRESSED,
  LIST_SAVE, LIST_SAVE_PRESSED,
  LIST_LOAD, LIST_LOAD_PRESSED,
  LIST_BAR,
  PIECE_COUNT
};

inline constexpr int kMenuItemWidth = 22;
inline constexpr int kMenuItemHeight = 18;
constexpr Rect MenuItem(int left, int top, int height = kMenuItemHeight) {
  return {left, top, left + kMenuItemWidth, top + height};
}

inline constexpr std::array<Piece<Id>, PIECE_COUNT> kPieces{{
    {TOP_LEFT, "top left", {0, 0, 25, 20}},
    {TOP_LEFT_INACTIVE, "top left inactive", {0, 21, 25, 41}},
    {TITLE, "title", {26, 0, 126, 20}},
    {TITLE_INACTIVE, "title inactive", {26, 21, 126, 41}},
    {TOP_FILLER, "top filler", {127, 0, 152, 20}},
    {TOP_FILLER_INACTIVE, "top filler inactive", {127, 21, 152, 41}},
    {TOP_RIGHT, "top right", {153, 0, 178, 20}},
    {TOP_RIGHT_INACTIVE, "top right inactive", {153, 21, 178, 41}},
    // Side tiles repeat every 29 rows; the list lies between them.
    {LEFT_SIDE, "left side", {0, 42, 12, 71}},
    {RIGHT_SIDE, "right side", {31, 42, 51, 71}},
    {BOTTOM_LEFT, "bottom left", {0, 72, 125, 110}},
    {BOTTOM_FILLER, "bottom filler", {179, 0, 204, 38}},
    {BOTTOM_RIGHT, "bottom right", {126, 72, 276, 110}},
    {SHADE_LEFT, "shade bar left", {72, 42, 97, 56}},
    {SHADE_FILLER, "shade bar filler", {72, 57, 97, 71}},
    {SHADE_RIGHT, "shade bar right", {99, 42, 149, 56}},
    {SHADE_RIGHT_INACTIVE, "shade bar right inactive", {99, 57, 149, 71}},
    {CLOSE_PRESSED, "close button pressed", {52, 42, 61, 51}},
    {SHADE_BUTTON_PRESSED, "shade button pressed", {62, 42, 71, 51}},
    {THUMB, "scroll thumb", {52, 53, 60, 71}},
    {THUMB_PRESSED, "scroll thumb pressed", {61, 53, 69, 71}},
    {ADD_URL, "add url", MenuItem(0, 111)},
    {ADD_URL_PRESSED, "add url pressed", MenuItem(23, 111)},
    {ADD_DIR, "add folder", MenuItem(0, 130)},
    {ADD_DIR_PRESSED, "add folder pressed", MenuItem(23, 130)},
    {ADD_FILE, "add file", MenuItem(0, 149)},
    {ADD_FILE_PRESSED, "add file pressed", MenuItem(23, 149)},
    {ADD_BAR, "add menu bar", {48, 111, 50, 165}},
    {REM_MISC, "remove misc", MenuItem(54, 168, 17)},
    {REM_MISC_PRESSED, "remove misc pressed", MenuItem(77, 168, 17)},
    {REM_ALL, "remove all", MenuItem(54, 111)},
    {REM_ALL_PRESSED, "remove all pressed", MenuItem(77, 111)},
    {REM_CROP, "crop", MenuItem(54, 130)},
    {REM_CROP_PRESSED, "crop pressed", MenuItem(77, 130)},
    {REM_SEL, "remove selected", MenuItem(54, 149)},
    {REM_SEL_PRESSED, "remove selected pressed", MenuItem(77, 149)},
    {REM_BAR, "remove menu bar", {100, 111, 102, 183}},
    {SEL_INVERT, "invert selection", MenuItem(104, 111)},
    {SEL_INVERT_PRESSED, "invert selection pressed", MenuItem(127, 111)},
    {SEL_ZERO, "select none", MenuItem(104, 130)},
    {SEL_ZERO_PRESSED, "select none pressed", MenuItem(127, 130)},
    {SEL_ALL, "select all", MenuItem(104, 149)},
    {SEL_ALL_PRESSED, "select all pressed", MenuItem(127, 149)},
    {SEL_BAR, "select menu bar", {150, 111, 152, 165}},
    {MISC_SORT, "sort", MenuItem(154, 111)},
    {MISC_SORT_PRESSED, "sort pressed", MenuItem(177, 111)},
    {MISC_INFO, "file info", MenuItem(154, 130)},
    {MISC_INFO_PRESSED, "file info pressed", MenuItem(177, 130)},
    {MISC_OPTS, "options", MenuItem(154, 149)},
    {MISC_OPTS_PRESSED, "options pressed", MenuItem(177, 149)},
    {MISC_BAR, "misc menu bar", {200, 111, 202, 165}},
    {LIST_NEW, "new list", MenuItem(204, 111)},
    {LIST_NEW_PRESSED, "new list pressed", MenuItem(227, 111)},
    {LIST_SAVE, "save list", MenuItem(204, 130)},
    {LIST_SAVE_PRESSED, "save list pressed", MenuItem(227, 130)},
    {LIST_LOAD, "load list", MenuItem(204, 149)},
    {LIST_LOAD_PRESSED, "load list pressed", MenuItem(227, 149)},
    {LIST_BAR, "list menu bar", {250, 111, 252, 165}},
}};
static_assert(RowsInEnumOrder(kPieces));
constexpr Rect RectOf(Id id) { return kPieces[id].rect; }

// The pressed look of a menu item lies 23 pixels right of its normal look.
inline constexpr int kPressedOffset = 23;

// The five menus, items listed top to bottom (normal looks; pressed = id + 1).
inline constexpr int kMenuCount = 5;
inline constexpr int kMaxMenuItems = 4;
struct Menu {
  int items;
  Id item[kMaxMenuItems];
  Id bar;
};
inline constexpr std::array<Menu, kMenuCount> kMenus{{
    {3, {ADD_URL, ADD_DIR, ADD_FILE}, ADD_BAR},
    {4, {REM_MISC, REM_ALL, REM_CROP, REM_SEL}, REM_BAR},
    {3, {SEL_INVERT, SEL_ZERO, SEL_ALL}, SEL_BAR},
    {3, {MISC_SORT, MISC_INFO, MISC_OPTS}, MISC_BAR},
    {3, {LIST_NEW, LIST_SAVE, LIST_LOAD}, LIST_BAR},
}};

// Window-relative spots (W = window width, H = height).
inline constexpr int kCaptionHeight = 20;
inline constexpr int kShadedHeight = 14;
inline constexpr Size kThumb{8, 18};

// The built-in pledit.bmp has a small time read-out in its bottom-right part; its five 5 x 6
// digits (text.bmp small digits) fit here. Offsets from the window's right and bottom edges.
inline constexpr int kTimeDigitLefts[5] = {-84, -79, -74, -66, -61};
inline constexpr int kTimeDigitTop = -13;
inline constexpr Rect kTimeGlass{-86, -14, -55, -6};
}  // namespace pledit

// ---------------------------------------------------------------------------------------------
// Cursors: installed in the application's cursor table under `number`, read from `file` in the
// skin folder or else from the built-in cursor resource `resource`.

enum CursorId {
  CUR_CLOSE,
  CUR_MAINMENU,
  CUR_MIN,
  CUR_NORMAL,
  CUR_PCLOSE,
  CUR_PNORMAL,
  CUR_POSBAR,
  CUR_PSIZE,
  CUR_PTBAR,
  CUR_PVSCROLL,
  CUR_PWINBUT,
  CUR_PWSNORM,
  CUR_PWSSIZE,
  CUR_SONGNAME,
  CUR_TITLEBAR,
  CUR_VOLBAL,
  CUR_VOLBAR,
  CUR_WINBUT,
  CUR_WSMIN,
  CUR_WSNORMAL,
  CUR_WSPOSBAR,
  CUR_WSWINBUT,
  CUR_EQCLOSE,
  CUR_EQNORMAL,
  CUR_EQSLID,
  CUR_EQTITLE,
  CUR_WSCLOSE,
  CURSOR_COUNT
};

struct Cursor {
  CursorId id;
  int number;
  const char* file;
  const char* resource;
};

inline constexpr std::array<Cursor, CURSOR_COUNT> kCursors{{
    {CUR_CLOSE, 5, "close.cur", "close"},
    {CUR_MAINMENU, 6, "Mainmenu.cur", "Mainmenu"},
    {CUR_MIN, 7, "Min.cur", "Min"},
    {CUR_NORMAL, 8, "Normal.cur", "Normal"},
    {CUR_PCLOSE, 9, "Pclose.cur", "Pclose"},
    {CUR_PNORMAL, 10, "Pnormal.cur", "Pnormal"},
    {CUR_POSBAR, 11, "Posbar.cur", "Posbar"},
    {CUR_PSIZE, 12, "Psize.cur", "Psize"},
    {CUR_PTBAR, 13, "Ptbar.cur", "Ptbar"},
    {CUR_PVSCROLL, 14, "Pvscroll.cur", "Pvscroll"},
    {CUR_PWINBUT, 15, "Pwinbut.cur", "Pwinbut"},
    {CUR_PWSNORM, 16, "Pwsnorm.cur", "Pwsnorm"},
    {CUR_PWSSIZE, 17, "Pwssize.cur", "Pwssize"},
    {CUR_SONGNAME, 18, "Songname.cur", "Songname"},
    {CUR_TITLEBAR, 19, "Titlebar.cur", "Titlebar"},
    {CUR_VOLBAL, 20, "Volbal.cur", "Volbal"},
    {CUR_VOLBAR, 21, "Volbar.cur", "Volbar"},
    {CUR_WINBUT, 22, "Winbut.cur", "Winbut"},
    {CUR_WSMIN, 23, "Wsmin.cur", "Wsmin"},
    {CUR_WSNORMAL, 24, "Wsnormal.cur", "Wsnormal"},
    {CUR_WSPOSBAR, 25, "Wsposbar.cur", "Wsposbar"},
    {CUR_WSWINBUT, 26, "Wswinbut.cur", "Wswinbut"},
    {CUR_EQCLOSE, 27, "Eqclose.cur", "Eqclose"},
    {CUR_EQNORMAL, 28, "Eqnormal.cur", "Eqnormal"},
    {CUR_EQSLID, 29, "Eqslid.cur", "Eqslid"},
    {CUR_EQTITLE, 30, "Eqtitle.cur", "Eqtitle"},
    {CUR_WSCLOSE, 31, "Wsclose.cur", "Wsclose"},
}};
static_assert(RowsInEnumOrder(kCursors));

// ---------------------------------------------------------------------------------------------
// Look-ups by name. Skin files and resource names compare without regard to ASCII case, as on
// the file systems and in the resource tables skins come from. nullptr when unknown.

const Sheet* FindSheetByFile(std::string_view file);
const Sheet* FindSheetByResource(std::string_view resource);
const Cursor* FindCursorByFile(std::string_view file);
const Cursor* FindCursorByNumber(int number);

}  // namespace skin::layout
