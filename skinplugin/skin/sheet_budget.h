// How large a skin sheet may be before it is refused for the built-in one.
//
// A bitmap file of a few bytes can declare 4096 x 4096 pixels (64 MB once decoded), and every
// sheet would then cost that much memory and seconds of work, for pieces that use a few hundred
// pixels of it; main.bmp also sets the window's width. Each sheet is therefore taken only up to
// twice the classic sheet's width and height (room for skins that pad their sheets), main.bmp
// from the classic 275 pixels up to 1100 x 600, and one skin's sheets together up to 32 MB of
// decoded pixels.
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
