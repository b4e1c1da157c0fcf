/*
 * Paints a mouse cursor in two steps: the id is mapped to a shape and a badge, then these are
 * drawn on a transparent square and returned with the hotspot. Shapes are polygons in pixel
 * coordinates, while badges are small boxes with a glyph placed on whole pixels. Only the arrow
 * branch draws a badge, so a badge paired with another shape would not appear.
 */
#include "resources/painter/cursors.h"

#include <cmath>

#include "resources/painter/palette.h"

namespace painter {

namespace L = skin::layout;
using namespace colours;

namespace {

enum Shape { ARROW, MOVE, HORIZONTAL, VERTICAL, DIAGONAL };
enum Badge { NO_BADGE, BADGE_CLOSE, BADGE_MIN, BADGE_MENU, BADGE_SHADE };

struct Look {
  Shape shape;
  Badge badge;
};

// What each cursor shows: the arrow where a control is clicked (with a badge naming a caption
// button), a four-way move where the window is dragged, double arrows where something slides
// or sizes.
Look LookOf(L::CursorId id) {
  switch (id) {
    case L::CUR_CLOSE:
    case L::CUR_PCLOSE:
    case L::CUR_EQCLOSE:
    case L::CUR_WSCLOSE: return {ARROW, BADGE_CLOSE};
    case L::CUR_MAINMENU: return {ARROW, BADGE_MENU};
    case L::CUR_MIN:
    case L::CUR_WSMIN: return {ARROW, BADGE_MIN};
    case L::CUR_WINBUT:
    case L::CUR_PWINBUT:
    case L::CUR_WSWINBUT: return {ARROW, BADGE_SHADE};
    case L::CUR_TITLEBAR:
    case L::CUR_PTBAR:
    case L::CUR_WSNORMAL:
    case L::CUR_PWSNORM:
    case L::CUR_EQTITLE: return {MOVE, NO_BADGE};
    case L::CUR_POSBAR:
    case L::CUR_WSPOSBAR:
    case L::CUR_VOLBAL:
    case L::CUR_VOLBAR:
    case L::CUR_PWSSIZE: return {HORIZONTAL, NO_BADGE};
    case L::CUR_PVSCROLL:
    case L::CUR_EQSLID: return {VERTICAL, NO_BADGE};
    case L::CUR_PSIZE: return {DIAGONAL, NO_BADGE};
    default: return {ARROW, NO_BADGE};  // Normal, Pnormal, Eqnormal, Songname
  }
}

// The first point is the tip and must agree with the (1, 1) hotspot that PaintCursor returns for
// arrows.
Polygon Arrow() {
  return {{1, 1}, {1, 18}, {5.2, 14.2}, {8, 20.5}, {10.6, 19.4}, {7.9, 13.2}, {13.4, 13.2}};
}

// A double-headed arrow along the x axis through (16, 16), turned by `degrees`.
Polygon DoubleArrow(double degrees, double half_length = 12) {
  // s and head are half widths: the shaft is 3.2 pixels thick and each head 9.2 across. With the
  // default half length of 12 the tips lie at 4 and 28, which leaves room for the outline and
  // shadow.
  const double s = 1.6, head = 4.6, head_len = 5;
  const Polygon flat{{-half_length, 0},
                     {-half_length + head_len, -head},
                     {-half_length + head_len, -s},
                     {half_length - head_len, -s},
                     {half_length - head_len, -head},
                     {half_length, 0},
                     {half_length - head_len, head},
                     {half_length - head_len, s},
                     {-half_length + head_len, s},
                     {-half_length + head_len, head}};
  const double a = degrees * 3.14159265358979 / 180;
  Polygon out;
  // Turns each point about the origin, then moves it to the centre. At 90 degrees (12, 0) lands on
  // (16, 28); since y grows downwards, 45 degrees runs from top left to bottom right.
  for (Vec v : flat) {
    out.push_back({16 + v.x * std::cos(a) - v.y * std::sin(a),
                   16 + v.x * std::sin(a) + v.y * std::cos(a)});
  }
  return out;
}

// Each pass covers all polygons before the next starts. Drawn one polygon at a time, the dark edge
// of the second arrow of MOVE would cut across the white body of the first.
void DrawShapes(Image& img, const std::vector<Polygon>& polys) {
  for (const Polygon& p : polys) FillPolygonGrown(img, Translate(p, 1, 1), 1.2, Hex(0, 70));
  for (const Polygon& p : polys) FillPolygonGrown(img, p, 1.1, Hex(0x111215));
  for (const Polygon& p : polys) FillPolygon(img, p, kWhite);
}

void DrawBadge(Image& img, Badge b) {
  if (b == NO_BADGE) return;
  // The inner box is 10 x 10 pixels, so the 6 x 6 glyph at (17, 19) has a margin of 2 on each
  // side. The box one pixel larger is painted first and remains visible as the border.
  const double l = 15, t = 17, r = 25, bt = 27;
  FillShape(img, {14, 16, 27, 29},
            [=](double x, double y) { return InRoundRect(x, y, l - 1, t - 1, r + 1, bt + 1, 3); },
            Hex(0x111215));
  FillShape(img, {14, 16, 27, 29},
            [=](double x, double y) { return InRoundRect(x, y, l, t, r, bt, 2.2); },
            [&](int, int y) { return Mix(kFaceTop, kFaceBottom, (y - t) / 10.0); });
  const int x0 = 17, y0 = 19;  // 6 x 6 glyph box
  switch (b) {
    case BADGE_CLOSE:
      // Draws both diagonals at once: i = 0 sets columns 17 and 22 of row 19. As the side is even,
      // the strokes never meet in one pixel and none is blended twice.
      for (int i = 0; i < 6; ++i) {
        img.Blend(x0 + i, y0 + i, kAccent);
        img.Blend(x0 + 5 - i, y0 + i, kAccent);
      }
      break;
    case BADGE_MIN:
      FillRect(img, {x0, y0 + 4, x0 + 6, y0 + 6}, kAccent);
      break;
    case BADGE_MENU:
      for (int i = 0; i < 3; ++i) HLine(img, x0, x0 + 6, y0 + 2 * i, kAccent);
      break;
    case BADGE_SHADE:
      StrokeRect(img, {x0, y0 + 1, x0 + 6, y0 + 4}, kAccent);
      break;
    default:
      break;
  }
}

}  // namespace

CursorImage PaintCursor(L::CursorId id) {
  Image img(kCursorSize, kCursorSize, {0, 0, 0, 0});
  const Look look = LookOf(id);
  switch (look.shape) {
    case ARROW:
      DrawShapes(img, {Arrow()});
      DrawBadge(img, look.badge);
      // The hotspot is the arrow's tip; the other shapes use (16, 16), the point they are turned
      // about.
      return {img, 1, 1};
    case MOVE:
      DrawShapes(img, {DoubleArrow(0, 11), DoubleArrow(90, 11)});
      break;
    case HORIZONTAL:
      DrawShapes(img, {DoubleArrow(0)});
      break;
    case VERTICAL:
      DrawShapes(img, {DoubleArrow(90)});
      break;
    case DIAGONAL:
      DrawShapes(img, {DoubleArrow(45, 10)});
      break;
  }
  return {img, 16, 16};
}

}  // namespace painter
