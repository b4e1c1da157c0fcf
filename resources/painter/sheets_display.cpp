// nums_ex.bmp, playpaus.bmp, monoster.bmp and text.bmp: what is shown on the read-out glass.
#include "resources/painter/fonts.h"
#include "resources/painter/palette.h"
#include "resources/painter/sheets.h"
#include "resources/painter/widgets.h"

namespace painter {

namespace L = skin::layout;
using namespace colours;

Image PaintNumbers() {
  const auto size = L::SheetOf(L::SHEET_NUMBERS).size;
  const L::Size digit = L::numbers::DigitSize(size);
  Image img(size.width, size.height, kGlass);
  // The cell count comes from the sheet's width; a remainder narrower than a digit stays plain
  // glass.
  for (int cell = 0; cell < size.width / digit.width; ++cell) {
    // A cell that is neither a digit nor the minus keeps this zero and shows just the unlit
    // segments, which serves as a blank.
    unsigned lit = 0;
    if (cell < L::numbers::kDigitCount) lit = DigitSegments(cell);
    if (cell == L::numbers::kMinusCell) lit = kMinusSegments;
    // Starting one column in leaves a strip of glass between neighbouring digits.
    DrawSegments(img, lit, cell * digit.width + 1, 0, kAccent, kGlassGhost);
  }
  return img;
}

Image PaintPlaypaus() {
  const auto size = L::SheetOf(L::SHEET_PLAYPAUS).size;
  Image img(size.width, size.height, kGlass);
  using namespace L::playpaus;
  const Rect play = RectOf(PLAY, size.height);
  // The tip at 4.5 is halfway between 1 and 8, so the triangle is symmetrical; its slanted sides
  // are anti-aliased, unlike the bars and the square below.
  FillPolygon(img, {{play.left + 2.0, 1}, {play.left + 8.0, 4.5}, {play.left + 2.0, 8}}, kAccent);
  const Rect pause = RectOf(PAUSE, size.height);
  // Two bars, each 2 pixels wide, with a 2-pixel gap: columns 1 to 2 and 5 to 6 of the cell.
  FillRect(img, {pause.left + 1, 1, pause.left + 3, 8}, kAccent);
  FillRect(img, {pause.left + 5, 1, pause.left + 7, 8}, kAccent);
  const Rect stop = RectOf(STOP, size.height);
  FillRect(img, {stop.left + 1, 1, stop.left + 7, 7}, kSymbolDim);
  return img;
}

Image PaintMonoster() {
  const auto size = L::SheetOf(L::SHEET_MONOSTER).size;
  Image img(size.width, size.height, kGlass);
  using namespace L::monoster;
  struct Lamp {
    Id id;
    const char* label;
    bool lit;
  };
  for (Lamp l : {Lamp{STEREO_LIT, "STEREO", true}, Lamp{STEREO_DARK, "STEREO", false},
                 Lamp{MONO_LIT, "MONO", true}, Lamp{MONO_DARK, "MONO", false}}) {
    const Rect r = RectOf(l.id);
    // The added 1 rounds an odd remainder up: with 5 spare pixels the word starts at 3 instead of
    // 2.
    const int x = r.left + (r.Width() - LabelWidth(l.label) + 1) / 2;
    const int y = r.top + 3;
    if (l.lit) {
      // A soft glow behind the lit word.
      FillRect(img, {x - 1, y - 1, x + LabelWidth(l.label) + 1, y + 6}, WithAlpha(kAccent, 0.12));
      DrawLabel(img, l.label, x, y, kAccent);
    } else {
      // Uses the same position within its cell as the lit word, so switching the lamp changes the
      // colour without moving the text.
      DrawLabel(img, l.label, x, y, kGlassGhost);
    }
  }
  return img;
}

Image PaintText() {
  const auto size = L::SheetOf(L::SHEET_TEXT).size;
  Image img(size.width, size.height, kGlass);
  for (int row = 0; row < kTextGridRows; ++row) {
    for (int col = 0; col < kTextGridColumns; ++col) {
      // The grid position decides both the glyph and its place, so the sheet's order follows
      // TextGridCell alone.
      DrawTextGlyph(img, TextGridCell(col, row), col * kTextCellW, row * kTextCellH, kAccent);
    }
  }
  return img;
}

}  // namespace painter
