// The built-in mouse cursors: 32 x 32 with alpha, one look per cursor of the skin's table.
#pragma once

#include "resources/painter/raster.h"
#include "skinplugin/skin/skin_layout.h"

namespace painter {

inline constexpr int kCursorSize = 32;

struct CursorImage {
  Image image;
  int hot_x;
  int hot_y;
};

CursorImage PaintCursor(skin::layout::CursorId id);

}  // namespace painter
