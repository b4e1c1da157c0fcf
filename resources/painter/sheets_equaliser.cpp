// eqmain.bmp and eq_ex.bmp of the built-in skin: the equaliser window in the main window's
// graphite and cyan, every piece at the rectangles of skinplugin/equaliser/eq_sprites.h.
#include <algorithm>

#include "resources/painter/fonts.h"
#include "resources/painter/palette.h"
#include "resources/painter/sheets.h"
#include "resources/painter/widgets.h"
#include "skinplugin/equaliser/eq_sprites.h"

namespace painter {
namespace {

using namespace colours;
namespace sp = equaliser::sprites;

constexpr std::string_view kTitle = "EQUALISER";

void SmallButton(Image& img, int x, int y, bool close, bool pressed) {
  CaptionButtonLook(img, close ? CB_CLOSE : CB_SHADE, x, y, pressed, false);
}

void Caption(Image& img, Rect r, bool active) {
  TitleBand(img, r, active);
  const int w = TextStringWidth(kTitle);
  DrawTextString(img, kTitle, r.left + (r.Width() - w) / 2, r.top + 4, active ? kSymbol : kSymbolFaint);
  const auto shade = sp::PlaceOf(sp::SHADE_BUTTON), close = sp::PlaceOf(sp::CLOSE_BUTTON);
  SmallButton(img, r.left + shade.left, r.top + shade.top, false, false);
  SmallButton(img, r.left + close.left, r.top + close.top, true, false);
}

// A toggle: a raised face with its label and a lamp lit while on.
void Toggle(Image& img, Rect r, std::string_view label, bool on, bool pressed) {
  ButtonFace(img, r, pressed);
  const int d = pressed ? 1 : 0;
  Lamp(img, r.left + 3 + d, r.top + 5 + d, on);
  DrawLabel(img, label, r.left + 9 + d, r.top + 4 + d, on ? kAccentBright : kSymbolDim);
}

// One bar picture: a glass groove with a fill from the middle (0 dB) to the level.
void Bar(Image& img, Rect r, int picture) {
  FillRect(img, r, kBodyBottom);
  const Rect groove{r.left + 5, r.top + 1, r.left + 9, r.bottom - 1};
  Glass(img, groove);
  // The thumb's centre runs from row 5 (+12 dB) to row 55 (-12 dB); 0 dB at row 30.
  const int level = 55 - (picture * 50 + 13) / 27;
  const int mid = 30;
  const double strength = (picture > 13 ? picture - 13.5 : 13.5 - picture) / 13.5;
  const Rgba fill = Mix(kAccentDim, picture > 13 ? kAccent : kAccentDeep, strength);
  for (int y = std::min(level, mid); y <= std::max(level, mid); ++y)
    HLine(img, groove.left, groove.right, r.top + y, fill);
  HLine(img, groove.left - 2, groove.left, r.top + mid, kSymbolFaint);
  HLine(img, groove.right, groove.right + 2, r.top + mid, kSymbolFaint);
}

void Thumb(Image& img, int x, int y, bool pressed) {
  const Rect r{x, y, x + 11, y + 11};
  ButtonFace(img, r, pressed);
  HLine(img, x + 3, x + 8, y + 5, pressed ? kAccentBright : kAccent);
}

}  // namespace

Image PaintEqmain() {
  Image img(sp::kMainSheet.width, sp::kMainSheet.height, kBodyBottom);
  // The window's body: the caption (drawn over by the title piece), the labels and the scale.
  for (int y = 0; y < sp::kWindow.height; ++y) HLine(img, 0, sp::kWindow.width, y, BodyAt(y));
  Bevel(img, {0, 0, sp::kWindow.width, sp::kWindow.height}, kBodyLight, kBodyShadow);
  Caption(img, {0, 0, sp::kWindow.width, 14}, true);
  const auto graph = sp::PlaceOf(sp::GRAPH_AREA);
  Glass(img, graph);
  const char* bands[] = {"60", "170", "310", "600", "1K", "3K", "6K", "12K", "14K", "16K"};
  for (int i = 0; i < sp::kSliders; ++i) {
    const Rect s = sp::SliderPlace(i);
    const std::string_view label = i == 0 ? "PRE" : bands[i - 1];
    DrawLabel(img, label, s.left + (s.Width() - LabelWidth(label)) / 2, s.bottom + 5, kSymbolDim);
  }
  // The scale between the preamp and the bands: +12, 0 and -12 dB.
  const Rect first = sp::SliderPlace(1);
  DrawLabel(img, "+12", 46, first.top + 3, kSymbolDim);
  DrawLabel(img, "0", 54, first.top + 28, kSymbolDim);
  DrawLabel(img, "-12", 46, first.top + 53, kSymbolDim);
  for (int i = 0; i < 3; ++i) HLine(img, 62, 72, first.top + 5 + i * 25, kSymbolFaint);

  Caption(img, sp::RectOf(sp::TITLE_ACTIVE), true);
  Caption(img, sp::RectOf(sp::TITLE_INACTIVE), false);
  SmallButton(img, sp::RectOf(sp::CLOSE_PRESSED).left, sp::RectOf(sp::CLOSE_PRESSED).top, true, true);
  // The unused corner above it keeps the normal look, as classic sheets do.
  SmallButton(img, 0, 116, true, false);

  Toggle(img, sp::RectOf(sp::ON_OFF), "ON", false, false);
  Toggle(img, sp::RectOf(sp::ON_OFF_PRESSED), "ON", false, true);
  Toggle(img, sp::RectOf(sp::ON_ON), "ON", true, false);
  Toggle(img, sp::RectOf(sp::ON_ON_PRESSED), "ON", true, true);
  Toggle(img, sp::RectOf(sp::AUTO_OFF), "AUTO", false, false);
  Toggle(img, sp::RectOf(sp::AUTO_OFF_PRESSED), "AUTO", false, true);
  Toggle(img, sp::RectOf(sp::AUTO_ON), "AUTO", true, false);
  Toggle(img, sp::RectOf(sp::AUTO_ON_PRESSED), "AUTO", true, true);

  Thumb(img, sp::RectOf(sp::THUMB).left, sp::RectOf(sp::THUMB).top, false);
  Thumb(img, sp::RectOf(sp::THUMB_PRESSED).left, sp::RectOf(sp::THUMB_PRESSED).top, true);
  for (bool pressed : {false, true}) {
    const Rect r = sp::RectOf(pressed ? sp::PRESETS_PRESSED : sp::PRESETS);
    ButtonFace(img, r, pressed);
    const int d = pressed ? 1 : 0;
    DrawLabel(img, "PRESETS", r.left + (r.Width() - LabelWidth("PRESETS")) / 2 + d, r.top + 4 + d,
              kSymbol);
  }
  for (int n = 0; n < sp::kBarPictures; ++n) Bar(img, sp::BarPicture(n), n);

  // The graph: glass with a faint 0 dB line; the curve's colours, bright at the top; the
  // preamp's dotted line.
  const Rect g = sp::RectOf(sp::GRAPH);
  FillRect(img, g, kGlass);
  for (int x = g.left; x < g.right; x += 2) img.Set(x, g.top + 9, kGlassGhost);
  const Rect c = sp::RectOf(sp::GRAPH_COLOURS);
  for (int r = 0; r < c.Height(); ++r)
    img.Set(c.left, c.top + r, Mix(kAccentBright, kAccentDeep, r / double(c.Height() - 1)));
  const Rect p = sp::RectOf(sp::PREAMP_LINE);
  for (int x = p.left; x < p.right; ++x) img.Set(x, p.top, x % 3 == 2 ? kGlass : kSymbolDim);
  return img;
}

Image PaintEqEx() {
  Image img(sp::kExSheet.width, sp::kExSheet.height, kBodyBottom);
  for (bool active : {true, false}) {
    const Rect r = sp::RectOf(active ? sp::SHADE_ACTIVE : sp::SHADE_INACTIVE);
    Caption(img, r, active);
  }
  SmallButton(img, sp::RectOf(sp::UNSHADE_PRESSED).left, sp::RectOf(sp::UNSHADE_PRESSED).top, false, true);
  SmallButton(img, sp::RectOf(sp::SHADE_PRESSED).left, sp::RectOf(sp::SHADE_PRESSED).top, false, true);
  SmallButton(img, sp::RectOf(sp::SHADE_CLOSE).left, sp::RectOf(sp::SHADE_CLOSE).top, true, false);
  SmallButton(img, sp::RectOf(sp::SHADE_CLOSE_PRESSED).left, sp::RectOf(sp::SHADE_CLOSE_PRESSED).top, true, true);
  return img;
}

}  // namespace painter
