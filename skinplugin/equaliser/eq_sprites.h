// Where the equaliser window's pieces sit in a classic skin's eqmain.bmp and eq_ex.bmp, and
// where they go in the 275 x 116 window (and its 275 x 14 shade strip). The painter in
// resources/ draws the built-in eqmain.bmp at these rectangles, so the two never disagree.
//
// Header only (the painter is built without the plug-in's libraries); constexpr data, any thread.
#pragma once
#include <array>

#include "skinplugin/skin/skin_layout.h"

namespace equaliser::sprites {

using skin::layout::Placement;
using skin::layout::Rect;
using skin::layout::RowsInEnumOrder;
using skin::layout::Size;

inline constexpr Size kWindow{275, 116};
inline constexpr Size kShadeWindow{275, 14};
// The part of eqmain.bmp any piece is cut from (the graph's preamp line is the lowest).
inline constexpr Size kMainSheet{275, 315};
inline constexpr Size kExSheet{275, 56};

enum MainId {
  BACKGROUND,
  TITLE_ACTIVE,
  TITLE_INACTIVE,
  CLOSE_PRESSED,
  ON_OFF,
  ON_OFF_PRESSED,
  ON_ON,
  ON_ON_PRESSED,
  AUTO_OFF,
  AUTO_OFF_PRESSED,
  AUTO_ON,
  AUTO_ON_PRESSED,
  THUMB,
  THUMB_PRESSED,
  PRESETS,
  PRESETS_PRESSED,
  GRAPH,
  GRAPH_COLOURS,  // one column: the curve's colour for each of the graph's 19 rows
  PREAMP_LINE,
  MAIN_COUNT
};

using MainPiece = skin::layout::Piece<MainId>;

inline constexpr std::array<MainPiece, MAIN_COUNT> kMainPieces{{
    {BACKGROUND, "background", {0, 0, 275, 116}},
    {TITLE_ACTIVE, "title active", {0, 134, 275, 148}},
    {TITLE_INACTIVE, "title inactive", {0, 149, 275, 163}},
    {CLOSE_PRESSED, "close pressed", {0, 125, 9, 134}},
    {ON_OFF, "on (off)", {10, 119, 36, 131}},
    {ON_OFF_PRESSED, "on (off) pressed", {128, 119, 154, 131}},
    {ON_ON, "on (on)", {69, 119, 95, 131}},
    {ON_ON_PRESSED, "on (on) pressed", {187, 119, 213, 131}},
    {AUTO_OFF, "auto (off)", {36, 119, 68, 131}},
    {AUTO_OFF_PRESSED, "auto (off) pressed", {154, 119, 186, 131}},
    {AUTO_ON, "auto (on)", {95, 119, 127, 131}},
    {AUTO_ON_PRESSED, "auto (on) pressed", {213, 119, 245, 131}},
    {THUMB, "slider thumb", {0, 164, 11, 175}},
    {THUMB_PRESSED, "slider thumb pressed", {0, 176, 11, 187}},
    {PRESETS, "presets", {224, 164, 268, 176}},
    {PRESETS_PRESSED, "presets pressed", {224, 176, 268, 188}},
    {GRAPH, "graph", {0, 294, 113, 313}},
    {GRAPH_COLOURS, "graph colours", {115, 294, 116, 313}},
    {PREAMP_LINE, "preamp line", {0, 314, 113, 315}},
}};
static_assert(RowsInEnumOrder(kMainPieces));

constexpr Rect RectOf(MainId id) { return kMainPieces[id].rect; }

// The slider bars: 28 pictures of 14 x 63, fourteen to a row, 15 pixels apart across and 65
// down, the first row at (13, 164). Picture 0 is the bar at -12 dB, picture 27 at +12 dB.
inline constexpr int kBarPictures = 28;
inline constexpr Size kBar{14, 63};
constexpr Rect BarPicture(int n) {
  const int x = 13 + (n % 14) * 15;
  const int y = 164 + (n / 14) * 65;
  return {x, y, x + kBar.width, y + kBar.height};
}

// eq_ex.bmp: the shade strip in both looks and the caption buttons' pressed looks.
enum ExId {
  SHADE_ACTIVE,
  SHADE_INACTIVE,
  UNSHADE_PRESSED,  // the shade strip's button, pressed
  SHADE_PRESSED,    // the normal window's shade button, pressed
  SHADE_CLOSE,
  SHADE_CLOSE_PRESSED,
  EX_COUNT
};

using ExPiece = skin::layout::Piece<ExId>;

inline constexpr std::array<ExPiece, EX_COUNT> kExPieces{{
    {SHADE_ACTIVE, "shade active", {0, 0, 275, 14}},
    {SHADE_INACTIVE, "shade inactive", {0, 15, 275, 29}},
    {UNSHADE_PRESSED, "unshade pressed", {1, 38, 10, 47}},
    {SHADE_PRESSED, "shade pressed", {1, 47, 10, 56}},
    {SHADE_CLOSE, "shade close", {11, 38, 20, 47}},
    {SHADE_CLOSE_PRESSED, "shade close pressed", {11, 47, 20, 56}},
}};
static_assert(RowsInEnumOrder(kExPieces));

constexpr Rect RectOf(ExId id) { return kExPieces[id].rect; }

// Places in the window (client pixels).
enum PlaceId {
  TITLE,
  ON_BUTTON,
  AUTO_BUTTON,
  PRESETS_BUTTON,
  GRAPH_AREA,
  SHADE_BUTTON,
  CLOSE_BUTTON,
  PLACE_COUNT
};

using Spot = skin::layout::Spot<PlaceId>;

inline constexpr std::array<Spot, PLACE_COUNT> kPlaces{{
    {TITLE, "title", {0, 0, 275, 14}},
    {ON_BUTTON, "on", {14, 18, 26, 12}},
    {AUTO_BUTTON, "auto", {40, 18, 32, 12}},
    {PRESETS_BUTTON, "presets", {217, 18, 44, 12}},
    {GRAPH_AREA, "graph", {86, 17, 113, 19}},
    {SHADE_BUTTON, "shade", {254, 3, 9, 9}},
    {CLOSE_BUTTON, "close", {264, 3, 9, 9}},
}};
static_assert(RowsInEnumOrder(kPlaces));

constexpr Rect PlaceOf(PlaceId id) { return kPlaces[id].at.AsRect(); }

// The eleven sliders: [0] the preamp, [1..10] the bands, each 14 x 63 at y 38.
inline constexpr int kSliders = 11;
inline constexpr int kSliderTop = 38;
constexpr Rect SliderPlace(int slider) {
  const int x = slider == 0 ? 21 : 78 + (slider - 1) * 18;
  return {x, kSliderTop, x + kBar.width, kSliderTop + kBar.height};
}
// The thumb is drawn one pixel in from the bar's left edge; its top moves over 0 ... 50
// (25, the middle, is 0 dB).
inline constexpr int kThumbInset = 1;
inline constexpr int kThumbTravel = 50;

}  // namespace equaliser::sprites
