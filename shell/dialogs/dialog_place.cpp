#include "shell/dialogs/dialog_place.h"

#include <algorithm>

namespace dialogs {
namespace {

// The main window counts only while at least a quarter of it (by each side) is in the work area:
// a window parked off screen would otherwise pull the dialog to an edge far from anything seen.
bool Seen(const PlaceRect& r, const PlaceRect& work) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  const int in_w = std::min(r.right, work.right) - std::max(r.left, work.left);
  const int in_h = std::min(r.bottom, work.bottom) - std::max(r.top, work.top);
  return in_w * 4 >= w && in_h * 4 >= h && in_w > 0 && in_h > 0;
}

int Clamp(int v, int low, int size, int high) {
  // Right/bottom first, then left/top: an oversized dialog keeps its caption reachable.
  return std::max(low, std::min(v, high - size));
}

}  // namespace

PlacePoint CentreOver(int width, int height, const PlaceRect* over, const PlaceRect& work) {
  const PlaceRect& base = over && Seen(*over, work) ? *over : work;
  // Halves of the difference, so odd sizes round the same way on both axes.
  const int x = base.left + ((base.right - base.left) - width) / 2;
  const int y = base.top + ((base.bottom - base.top) - height) / 2;
  return {Clamp(x, work.left, width, work.right), Clamp(y, work.top, height, work.bottom)};
}

}  // namespace dialogs
