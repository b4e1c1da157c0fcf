/*
 * Pure geometry for the song balloon: it finds the taskbar's edge, the pointer's screen x, the
 * window position, its width and its outline. The one state change is in HintPointerX, which
 * updates the caller's recorded widths.
 */
#include "shell/desktop/hint_placement.h"

namespace desktop {

int TaskbarEdgeOf(const Rect& t, int screen_width, int previous) {
  // On a 1920 wide screen, {0, 1040, 1920, 1080} is bottom and {0, 0, 62, 1080} is left. A
  // rectangle that fits no case keeps the previous edge.
  if (t.left == 0 && t.top != 0 && t.right >= screen_width) return kEdgeBottom;
  if (t.left == 0 && t.top == 0 && t.right < screen_width) return kEdgeLeft;
  if (t.left == 0 && t.top == 0 && t.right >= screen_width) return kEdgeTop;
  if (t.left > 0 && t.top == 0 && t.right >= screen_width) return kEdgeRight;
  return previous;
}

int HintPointerX(int edge, int w, int sw, TrayWidths& widths, int previous_x) {
  const int a = widths.after;
  const int b = widths.before;
  if (w < a) {
    switch (edge) {
      case kEdgeBottom:
      case kEdgeTop:
        // With before 160, after 200 and w 180, the record becomes 120 and 180, and x is sw - 140.
        widths.before = 2 * b - a;
        widths.after = w;
        return sw - w + 40;
      case kEdgeLeft:
        return a - b;
      case kEdgeRight:
        return sw - w + (a - b);
    }
  } else {
    switch (edge) {
      case kEdgeBottom:
      case kEdgeTop:
        return sw - a + 40;
      case kEdgeLeft:
        return a - b;
      case kEdgeRight:
        return sw - w;
    }
  }
  return previous_x;
}

Point HintPosition(int edge, int x, int hw, int hh, const Rect& area, int sh) {
  switch (edge) {
    case kEdgeBottom:
      return {x - hw, sh - (area.bottom - area.top) - hh};
    case kEdgeLeft:
      return {x, area.top - hh + 10};
    case kEdgeTop:
      return {x - hw, area.bottom};
    case kEdgeRight:
      return {x - hw, area.top - hh + 10};
  }
  return {x - hw, sh - hh};
}

int HintWidth(int name_width, int file_width) {
  int w = kHintBaseWidth;
  if (kHintValueLeft + name_width >= w - 20) w = kHintValueLeft + name_width + 20;
  // Compares with the width the name may already have raised, so it can only grow. A file name
  // ending 10 pixels short of the edge changes nothing; one ending 4 short adds 16.
  if (kHintValueLeft + file_width > w - 5) w = kHintValueLeft + file_width + 20;
  return w;
}

std::optional<HintShape> ShapeOfHint(int edge, int hw, int hh, int x, int window_left) {
  HintShape s;
  switch (edge) {
    case kEdgeRight:
    case kEdgeBottom:
      s.tops = {10, 13, 10, 30, 46, 67, 88, 46, 66, 88};
      s.rounded = {0, 4, hw - 4, hh - 25};
      // The base lies one pixel inside the body, so the two regions join without a gap.
      s.triangle = {Point{hw - 40, hh - 26}, Point{hw - 20, hh - 26}, Point{x - window_left - 15, hh}};
      return s;
    case kEdgeLeft:
      s.tops = {10, 13, 10, 30, 46, 67, 88, 46, 66, 88};
      s.rounded = {0, 4, hw - 4, hh - 25};
      s.triangle = {Point{15, hh - 26}, Point{35, hh - 26}, Point{x + 16, hh}};
      return s;
    case kEdgeTop:
      // All tops are 25 lower than for the other edges, leaving room for the pointer above the
      // body.
      s.tops = {35, 38, 35, 55, 71, 92, 113, 71, 91, 113};
      s.rounded = {0, 25, hw - 4, hh};
      s.triangle = {Point{hw - 40, 26}, Point{hw - 20, 26}, Point{x - window_left - 15, 0}};
      return s;
  }
  return std::nullopt;
}

int CloseButtonLeft(int width) { return width - kCloseButtonWidth - 10; }
// Makes the line end exactly where CloseButtonLeft puts the button.
int BevelWidth(int width) { return width - kBevelLeft - kCloseButtonWidth - 10; }

}  // namespace desktop
