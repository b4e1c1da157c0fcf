// Generated skins for the Vexillo tests: every sheet of the main window filled with solid,
// distinct colours - one base colour per sheet, one colour per named piece, one per slider
// background row, digit and small digit - so a test can tell from one window pixel which
// piece of which sheet is drawn there. Written as skin folders or as ZIP archives (the
// fixture writers of the unit tests) with 24-bit BMP files.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "skinplugin/skin/skin_layout.h"

namespace vt {

// One sheet as 0xRRGGBB pixels, top row first.
struct SheetPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The colour at the middle of a piece: what a window shows at the middle of its place.
  uint32_t Middle(const skin::layout::Rect& r) const {
    return At((r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2);
  }
};

struct MadeSkin {
  // File name (as written in the skin) -> picture.
  std::map<std::string, SheetPicture> sheets;
  // File name -> the file's bytes (sheets as BMP, plus any extra file a test adds).
  std::map<std::string, std::vector<uint8_t>> files;

  const SheetPicture& Sheet(skin::layout::SheetId id) const;
};

// `seed` shifts every colour, so two made skins never share one.
// Sizes: the built-in sizes, except as `sizes` says (file name -> width, height).
MadeSkin MakeSkin(int seed, const std::map<std::string, skin::layout::Size>& sizes = {});

// Whole files as they would be written.
std::vector<uint8_t> BmpFile(const SheetPicture& picture);
// A ZIP of the made skin's files, each stored under `prefix` + its name ("" or "sub\\").
std::vector<uint8_t> ZipOf(const MadeSkin& skin, const std::string& prefix = "");

}  // namespace vt
