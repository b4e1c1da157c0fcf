#include "skinplugin/skin/sheet_budget.h"

namespace skin {
namespace {

// The sheets as classic skins ship them; the built-in copies are a little smaller where the
// format leaves part of a sheet unused (volume and balance without knobs, nums_ex 9 rows).
// The sheets as classic skins ship them; every piece is cut from inside these.
constexpr layout::Size kClassic[layout::SHEET_COUNT] = {
    {275, 116},  // main.bmp
    {344, 87},   // titlebar.bmp
    {136, 36},   // cbuttons.bmp
    {92, 85},    // shufrep.bmp
    {307, 10},   // posbar.bmp
    {68, 433},   // volume.bmp
    {68, 433},   // balance.bmp
    {108, 13},   // nums_ex.bmp (numbers.bmp is 99 x 13)
    {42, 9},     // playpaus.bmp
    {58, 24},    // monoster.bmp
    {155, 18},   // text.bmp
    {280, 190},  // pledit.bmp
};

constexpr int kMainMaxWidth = 1100;

}  // namespace

SheetLimit LimitOf(layout::SheetId sheet) {
  if (sheet < 0 || sheet >= layout::SHEET_COUNT) return {1, 0, 0, false, false};
  const layout::Size c = kClassic[sheet];
  switch (sheet) {
    case layout::SHEET_MAIN: return {c.width, kMainMaxWidth, c.height, false, true};
    case layout::SHEET_NUMBERS: return {1, 2 * c.width, 2 * c.height, false, false};
    case layout::SHEET_VOLUME: return {1, 2 * c.width, c.height, false, true};
    case layout::SHEET_PLAYPAUS: return {1, c.width, 2 * c.height, true, false};
    default: return {1, c.width, c.height, true, true};
  }
}

bool PixelBudget::Take(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  if (bytes > left_) return false;
  left_ -= bytes;
  return true;
}

}  // namespace skin
