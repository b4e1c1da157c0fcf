// Where a dialog goes: centred over the player's main window and kept inside the work area, or
// in the middle of the work area when the main window is hidden or off screen. Plain arithmetic
// in screen pixels; dialog_place_win.cpp reads the windows and applies the result.
#pragma once

namespace dialogs {

struct PlaceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct PlacePoint {
  int x = 0, y = 0;
};

// The top-left corner for a dialog `width` x `height`. `over` is the main window's rectangle
// when it is shown (nullptr when hidden, minimised or missing); `work` the work area of the
// screen it is on. A dialog larger than the work area keeps its top-left corner inside.
PlacePoint CentreOver(int width, int height, const PlaceRect* over, const PlaceRect& work);

}  // namespace dialogs
