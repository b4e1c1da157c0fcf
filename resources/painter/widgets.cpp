/*
 * Draws the small controls the skin sheets share: button faces, lamps, engraved lettering, glass
 * recesses and transport symbols. Each painter works straight on the caller's image in layers, so
 * a later stroke covers or tints an earlier one and the order of calls matters. Larger symbols go
 * through polygons from SymbolShapes, which DrawSymbol fills, while DrawTinySymbol stamps a fixed
 * pixel pattern.
 */
#include "resources/painter/widgets.h"

#include <cmath>

#include "resources/painter/fonts.h"
#include "resources/painter/palette.h"

namespace painter {

using namespace colours;

void ButtonFace(Image& img, Rect r, bool pressed) {
  StrokeRect(img, r, kOutline);
  const Rect face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (pressed) {
    FillVGradient(img, face, kFacePressedTop, kFacePressedBottom);
    HLine(img, face.left, face.right, face.top, Hex(0x141518));
    // Starts one row down so the corner pixel keeps the top line's colour.
    VLine(img, face.left, face.top + 1, face.bottom, Hex(0x18191C));
  } else {
    FillVGradient(img, face, kFaceTop, kFaceBottom);
    Bevel(img, face, kFaceLight, kFaceShadow);
    // A softer second highlight line gives the face a little roundness.
    HLine(img, face.left + 1, face.right - 1, face.top + 1, WithAlpha(kFaceLight, 0.35));
  }
}

// The body is 4 x 3 pixels from (x, y), but a lit lamp also tints a one-pixel margin around it: at
// (10, 20) the glow reaches columns 9 to 14 and rows 19 to 23.
void Lamp(Image& img, int x, int y, bool lit) {
  if (lit) {
    FillRect(img, {x, y, x + 4, y + 3}, kAccent);
    HLine(img, x + 1, x + 3, y, kAccentBright);
    // Glow onto the face around the lamp.
    for (int i = -1; i <= 4; ++i) {
      img.Blend(x + i, y - 1, kAccent, 0.18);
      img.Blend(x + i, y + 3, kAccent, 0.18);
    }
    img.Blend(x - 1, y + 1, kAccent, 0.25);
    img.Blend(x + 4, y + 1, kAccent, 0.25);
  } else {
    FillRect(img, {x, y, x + 4, y + 3}, Hex(0x10181C));
    HLine(img, x, x + 4, y + 2, Hex(0x1C2E36));
  }
  // Soften the corners.
  for (Vec corner : {Vec{0, 0}, Vec{3, 0}, Vec{0, 2}, Vec{3, 2}}) {
    img.Blend(x + static_cast<int>(corner.x), y + static_cast<int>(corner.y), kFaceBottom, 0.45);
  }
}

// The light copy goes first, one row lower, so the dark letters win wherever the two overlap.
void EngraveLabel(Image& img, std::string_view s, int x, int y) {
  DrawLabel(img, s, x, y + 1, WithAlpha(kBodyLight, 0.55));
  DrawLabel(img, s, x, y, Hex(0x15171A));
}

void EngraveText(Image& img, std::string_view s, int x, int y) {
  DrawTextString(img, s, x, y + 1, WithAlpha(kBodyLight, 0.55));
  DrawTextString(img, s, x, y, Hex(0x15171A));
}

// The bevel lies one pixel outside r, so callers need that margin free; all of r ends up flat
// glass.
void Glass(Image& img, Rect r) {
  Bevel(img, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, kGlassEdgeDark, kGlassEdgeLight);
  // Flat: the digit, lamp and indicator sheets are drawn on this same colour.
  FillRect(img, r, kGlass);
}

// Shapes are given as fractions of the box. Upright edges snap to whole pixels: in a box 10 wide
// at 0, the pause bars become 0 to 4 and 6 to 10.
std::vector<Polygon> SymbolShapes(Symbol s, double l, double t, double w, double h) {
  auto px = [&](double u) { return std::round(l + u * w); };
  auto py = [&](double v) { return std::round(t + v * h); };
  // Triangle tips may rest on half pixels, so 8.7 becomes 8.5.
  auto half = [](double v) { return std::round(v * 2) / 2; };
  auto rect = [&](double u0, double v0, double u1, double v1) {
    return Polygon{{px(u0), py(v0)}, {px(u1), py(v0)}, {px(u1), py(v1)}, {px(u0), py(v1)}};
  };
  auto tri_right = [&](double u0, double u1) {  // pointing right, full height
    return Polygon{{px(u0), t}, {half(l + u1 * w), t + h / 2}, {px(u0), t + h}};
  };
  auto tri_left = [&](double u0, double u1) {
    return Polygon{{px(u1), t}, {px(u1), t + h}, {half(l + u0 * w), t + h / 2}};
  };
  switch (s) {
    case SYM_PLAY:
      return {tri_right(0, 1)};
    case SYM_PAUSE:
      return {rect(0, 0, 0.375, 1), rect(0.625, 0, 1, 1)};
    case SYM_STOP:
      return {rect(0, 0, 1, 1)};
    case SYM_NEXT:
      return {tri_right(0, 0.45), tri_right(0.42, 0.87), rect(0.84, 0, 1, 1)};
    case SYM_PREV:
      return {rect(0, 0, 0.16, 1), tri_left(0.13, 0.58), tri_left(0.55, 1)};
    case SYM_EJECT:
      return {Polygon{{l, t + h * 0.62}, {l + w / 2, t}, {l + w, t + h * 0.62}},
              rect(0, 0.78, 1, 1)};
    // An empty list makes DrawSymbol paint nothing.
    default:
      return {};
  }
}

void DrawSymbol(Image& img, Symbol s, double l, double t, double w, double h, Rgba c) {
  for (const Polygon& p : SymbolShapes(s, l, t, w, h)) FillPolygon(img, p, c);
}

void DrawTinySymbol(Image& img, Symbol s, int x, int y, Rgba c) {
  // Indexed by the Symbol value, so the rows must follow the enum's order.
  static constexpr const char* kTiny[SYMBOL_COUNT][5] = {
      {"#...#", "#..##", "#.###", "#..##", "#...#"},  // previous
      {"#...", "##..", "###.", "##..", "#..."},    // play
      {"##.##", "##.##", "##.##", "##.##", "##.##"},  // pause
      {"####", "####", "####", "####", "...."},    // stop (4 x 4)
      {"#...#", "##..#", "###.#", "##..#", "#...#"},  // next
      {"..#..", ".###.", "#####", ".....", "#####"},  // open
  };
  for (int r = 0; r < 5; ++r) {
    // Stops at the string's end, since rows are 4 or 5 wide; ShadedStrip centres the marks using
    // these same widths.
    for (int col = 0; kTiny[s][r][col]; ++col) {
      if (kTiny[s][r][col] == '#') img.Blend(x + col, y + r, c);
    }
  }
}

}  // namespace painter
