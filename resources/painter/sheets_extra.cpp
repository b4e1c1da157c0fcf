// The entries of the classic set that no code of ours reads: small valid stand-ins.
#include "resources/painter/palette.h"
#include "resources/painter/sheets.h"

namespace painter {

using namespace colours;

Image PaintPlaceholder() {
  Image img(8, 8, kBodyBottom);
  StrokeRect(img, {0, 0, 8, 8}, kOutline);
  return img;
}

// viscolor.txt: 24 "r,g,b," lines (background, grid, then the analyser from top to bottom,
// oscilloscope shades, peak dots), in this skin's palette.
std::string ViscolorText() {
  std::string out;
  auto line = [&](Rgba c) {
    out += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ",\r\n";
  };
  line(kGlass);
  line(kGlassGhost);
  for (int i = 0; i < 16; ++i) line(Mix(kAccentBright, kAccentDeep, i / 15.0));
  for (int i = 0; i < 5; ++i) line(Mix(kAccent, kAccentDim, i / 4.0));
  line(kWhite);
  return out;
}

}  // namespace painter
