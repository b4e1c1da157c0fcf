// Geometry of the main window's logic: the skin layout's own point, size and rectangle types
// (rectangles are left, top, right, bottom with right and bottom exclusive), so that the logic
// and the drawing code pass the same values. Value types only; any thread.
#pragma once
#include "skinplugin/skin/skin_layout.h"

namespace main_logic {

using Point = skin::layout::Point;
using Size = skin::layout::Size;
using Rect = skin::layout::Rect;

// Rectangle of a placement given as left, top, width × height.
constexpr Rect RectAt(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace main_logic
