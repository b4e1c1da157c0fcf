// How much of a skin sheet is taken, and when a sheet is refused for the built-in one.
//
// A bitmap file of a few bytes can declare 4096 x 4096 pixels (64 MB once decoded), and every
// sheet would then cost that much memory and seconds of work, for pieces that use a few hundred
// pixels of it. Real skins do ship larger sheets than the classic ones (text.bmp of 155 x 74 is
// common), so along an axis whose size the layout never looks at, a sheet is cut to the part
// the pieces are drawn from and only that part is read. Along the axes that change the layout
// (main.bmp's width sets the window's, the numbers sheet's size the digits', volume.bmp's width
// the bar's, playpaus.bmp's height the lamp's) a sheet is taken up to twice the classic size,
// main.bmp from the classic 275 pixels up to 1100. One skin's sheets together may declare at
// most 32 MB of pixels (4 bytes each), cut or not.
//
// Thread: pure functions; a PixelBudget belongs to one skin load.
#pragma once
#include <cstdint>

#include "skinplugin/skin/skin_layout.h"

namespace skin {

struct SheetLimit {
  int min_width;
  int max_width;
  int max_height;
  bool crop_width;   // past max_width: cut, not refused
  bool crop_height;  // past max_height: cut, not refused
};

SheetLimit LimitOf(layout::SheetId sheet);

inline constexpr uint64_t kSkinPixelBudgetBytes = uint64_t{32} << 20;

// The decoded pixels (4 bytes each) of one skin's sheets.
class PixelBudget {
 public:
  explicit PixelBudget(uint64_t bytes = kSkinPixelBudgetBytes) : left_(bytes) {}
  // Takes a sheet's pixels from what is left; false (and nothing taken) when they do not fit.
  bool Take(int width, int height);
  uint64_t left() const { return left_; }

 private:
  uint64_t left_;
};

}  // namespace skin
