// main.bmp and titlebar.bmp: the window body with its read-out glass, and the caption band in
// its four looks (active, inactive, and the same two for the shaded strip).
#include <tuple>
#include <string_view>

#include "resources/painter/fonts.h"
#include "resources/painter/palette.h"
#include "resources/painter/sheets.h"
#include "resources/painter/widgets.h"

namespace painter {

namespace L = skin::layout;
using namespace colours;

namespace {

constexpr std::string_view kBrand = "SONARELLE";

// Grooves either side of the title text, three lines like a grip.
void Grooves(Image& img, int x0, int x1, int top, bool active) {
  if (x1 <= x0) return;
  const Rgba line = active ? Mix(kAccentDim, kAccent, 0.35) : Hex(0x1C1E22);
  const Rgba under = active ? WithAlpha(kFaceLight, 0.45) : WithAlpha(kFaceLight, 0.25);
  for (int i = 0; i < 3; ++i) {
    HLine(img, x0, x1, top + 2 * i, line);
    HLine(img, x0 + 1, x1 + 1, top + 2 * i + 1, under);
  }
}

}  // namespace

// One 8 x 8 caption button at (x, y).
void CaptionButtonLook(Image& img, CaptionButton which, int x, int y, bool pressed, bool faint) {
  const Rect r{x, y, x + 9, y + 9};
  if (faint) {
    StrokeRect(img, r, Hex(0x202226));
  } else {
    StrokeRect(img, r, kOutline);
    const Rect face{x + 1, y + 1, x + 8, y + 8};
    if (pressed) {
      FillRect(img, face, kAccentDeep);
    } else {
      FillVGradient(img, face, kFaceTop, kFaceBottom);
      HLine(img, face.left, face.right, face.top, kFaceLight);
    }
  }
  const Rgba ink = faint ? Hex(0x4A4F58) : (pressed ? kWhite : kSymbol);
  switch (which) {
    case CB_MENU:  // a small diamond: the program's menu
      img.Blend(x + 3, y + 2, ink), img.Blend(x + 4, y + 2, ink);
      HLine(img, x + 2, x + 6, y + 3, ink);
      HLine(img, x + 2, x + 6, y + 4, ink);
      img.Blend(x + 3, y + 5, ink), img.Blend(x + 4, y + 5, ink);
      break;
    case CB_MIN:
      HLine(img, x + 2, x + 6, y + 5, ink);
      break;
    case CB_SHADE:  // a thin bar: fold the window to a strip
      StrokeRect(img, {x + 2, y + 2, x + 6, y + 4}, ink);
      HLine(img, x + 2, x + 6, y + 5, WithAlpha(ink, 0.5));
      break;
    case CB_CLOSE:
      for (int i = 0; i < 4; ++i) {
        img.Blend(x + 2 + i, y + 2 + i, ink);
        img.Blend(x + 5 - i, y + 2 + i, ink);
      }
      break;
  }
}

namespace {

// The caption buttons' window positions, which the shaded strip shares.
struct CaptionSpot {
  CaptionButton which;
  L::mainwin::Id spot;
};
constexpr CaptionSpot kCaptionSpots[] = {
    {CB_MENU, L::mainwin::MENU_BUTTON},
    {CB_MIN, L::mainwin::MIN_BUTTON},
    {CB_SHADE, L::mainwin::SHADE_BUTTON},
    {CB_CLOSE, L::mainwin::CLOSE_BUTTON},
};

// Faint buttons in the inactive looks, where the hidden caption buttons would be.
void FaintCaptionButtons(Image& img, int origin_x, int origin_y) {
  for (const auto& c : kCaptionSpots) {
    const auto at = L::mainwin::PlacementOf(c.spot);
    CaptionButtonLook(img, c.which, origin_x + at.left, origin_y + at.top, false, true);
  }
}

// The shaded strip: caption band, brand, small time glass, transport marks, bar groove.
void ShadedStrip(Image& img, int ox, int oy, bool active) {
  TitleBand(img, {ox, oy, ox + L::shade::kSize.width, oy + L::shade::kSize.height}, active);
  const Rgba text = active ? kSymbol : kSymbolFaint;
  DrawTextString(img, kBrand, ox + 20, oy + 4, text);
  const int brand_end = ox + 20 + TextStringWidth(kBrand);
  const auto min1 = L::shade::PlacementOf(L::shade::MIN1);
  const auto sec2 = L::shade::PlacementOf(L::shade::SEC2);
  Grooves(img, brand_end + 6, ox + min1.left - 7, oy + 4, active);
  // Time glass: the small digits of text.bmp are drawn on the same glass colour.
  Glass(img, {ox + min1.left - 2, oy + 3, ox + sec2.left + sec2.width + 1, oy + 10});
  const int colon_x = ox + (min1.left + 15 + L::shade::PlacementOf(L::shade::SEC1).left) / 2;
  img.Set(colon_x, oy + 5, active ? kAccent : kAccentDim);
  img.Set(colon_x, oy + 7, active ? kAccent : kAccentDim);
  // Marks for the invisible transport areas.
  const Rgba mark = active ? kSymbol : kSymbolFaint;
  static constexpr Symbol kOrder[L::shade::HIT_COUNT] = {SYM_PREV, SYM_PLAY, SYM_PAUSE,
                                                         SYM_STOP, SYM_NEXT, SYM_EJECT};
  for (const auto& h : L::shade::kHits) {
    const int w = (kOrder[h.id] == SYM_PLAY || kOrder[h.id] == SYM_STOP) ? 4 : 5;
    DrawTinySymbol(img, kOrder[h.id], ox + h.rect.left + (h.rect.Width() - w + 1) / 2, oy + 4,
                   mark);
  }
  // Groove under the shaded position bar (the bar itself is drawn over it while playing).
  const auto bar = L::shade::PlacementOf(L::shade::POSBAR);
  Glass(img, {ox + bar.left, oy + bar.top + 1, ox + bar.left + bar.width, oy + bar.top + 6});
  if (!active) FaintCaptionButtons(img, ox, oy);
}

}  // namespace

void TitleBand(Image& img, Rect r, bool active) {
  const Rgba top = active ? Hex(0x474C55) : Hex(0x33363C);
  const Rgba bottom = active ? Hex(0x2A2D33) : Hex(0x24262A);
  FillVGradient(img, r, top, bottom);
  HLine(img, r.left, r.right, r.top, active ? Hex(0x666D79) : Hex(0x43474E));
  HLine(img, r.left, r.right, r.bottom - 1, kOutline);
  if (active) {
    // A hairline of accent under the top edge marks the active window.
    HLine(img, r.left, r.right, r.top + 1, WithAlpha(kAccent, 0.22));
  }
}

Image PaintTitlebar() {
  const auto size = L::SheetOf(L::SHEET_TITLEBAR).size;
  Image img(size.width, size.height, kBodyBottom);
  using namespace L::titlebar;

  // Caption buttons.
  struct Look {
    CaptionButton which;
    Id normal, pressed;
  };
  constexpr Look kLooks[] = {{CB_MENU, MENU_NORMAL, MENU_PRESSED},
                             {CB_MIN, MIN_NORMAL, MIN_PRESSED},
                             {CB_SHADE, SHADE_NORMAL, SHADE_PRESSED},
                             {CB_CLOSE, CLOSE_NORMAL, CLOSE_PRESSED}};
  for (const Look& l : kLooks) {
    CaptionButtonLook(img, l.which, RectOf(l.normal).left, RectOf(l.normal).top, false, false);
    CaptionButtonLook(img, l.which, RectOf(l.pressed).left, RectOf(l.pressed).top, true, false);
  }

  // Title in both looks, the brand centred between grooves.
  for (bool active : {true, false}) {
    const Rect r = RectOf(active ? TITLE_ACTIVE : TITLE_INACTIVE);
    TitleBand(img, r, active);
    const int text_w = TextStringWidth(kBrand);
    const int tx = r.left + (r.Width() - text_w) / 2;
    DrawTextString(img, kBrand, tx, r.top + 4, active ? kSymbol : kSymbolFaint);
    const int menu_end = r.left + L::mainwin::PlacementOf(L::mainwin::MENU_BUTTON).left + 8;
    const int min_start = r.left + L::mainwin::PlacementOf(L::mainwin::MIN_BUTTON).left;
    Grooves(img, menu_end + 5, tx - 6, r.top + 4, active);
    Grooves(img, tx + text_w + 6, min_start - 6, r.top + 4, active);
    if (!active) FaintCaptionButtons(img, r.left, r.top);
  }

  // Shaded strip in both looks.
  ShadedStrip(img, RectOf(SHADED_TITLE_ACTIVE).left, RectOf(SHADED_TITLE_ACTIVE).top, true);
  ShadedStrip(img, RectOf(SHADED_TITLE_INACTIVE).left, RectOf(SHADED_TITLE_INACTIVE).top, false);

  // Shaded position bar: a groove one row shorter than the control it is stretched into.
  const Rect bar = RectOf(SHADED_POSBAR);
  FillRect(img, bar, kGlass);
  HLine(img, bar.left, bar.right, bar.top, kGlassEdgeDark);
  HLine(img, bar.left, bar.right, bar.bottom - 1, Hex(0x1A2C34));
  HLine(img, bar.left + 1, bar.right - 1, bar.top + 3, kAccentDim);
  // Shaded knob: a small lit block; the side looks lean towards their end of the bar.
  struct Knob {
    Id id;
    int bright_column;
  };
  for (Knob k : {Knob{SHADED_KNOB_LEFT, 0}, Knob{SHADED_KNOB_MIDDLE, 1},
                 Knob{SHADED_KNOB_RIGHT, 2}}) {
    const Rect r = RectOf(k.id);
    FillRect(img, r, kAccentDeep);
    VLine(img, r.left + k.bright_column, r.top, r.bottom, kAccent);
    HLine(img, r.left, r.right, r.top, kAccentBright);
    HLine(img, r.left, r.right, r.bottom - 1, Hex(0x0B4A63));
  }
  return img;
}

Image PaintMain() {
  const auto size = L::mainwin::kNormalSize;
  Image img(size.width, size.height);
  FillVGradient(img, {0, 0, size.width, size.height}, kBodyTop, kBodyBottom);
  StrokeRect(img, {0, 0, size.width, size.height}, kOutline);
  Bevel(img, {1, 1, size.width - 1, size.height - 1}, kBodyLight, kBodyShadow);
  TitleBand(img, {0, 0, size.width, 14}, true);

  // The read-out glass: time on the left, title and lamps on the right.
  const Rect glass{11, 19, 268, 55};
  Glass(img, glass);
  HLine(img, glass.left, glass.right, glass.top, Hex(0x0A2633));  // faint reflection
  VLine(img, 105, glass.top + 4, glass.bottom - 4, Hex(0x0F2D3A));

  // Unlit segments under the five digits, so a hidden digit reads as an unlit one. Each cell's
  // glyph starts one pixel in; the first digit is cut one pixel further left, so one more.
  const L::Size digit = L::numbers::DigitSize(L::SheetOf(L::SHEET_NUMBERS).size);
  for (int i = 0; i < L::mainwin::kTimeDigits; ++i) {
    const auto at = L::mainwin::TimeDigit(i, digit);
    DrawSegments(img, 0, at.left + 1 + (i == 0 ? 1 : 0), at.top, kAccent, kGlassGhost);
  }
  const auto min3 = L::mainwin::TimeDigit(2, digit);
  const auto sec1 = L::mainwin::TimeDigit(3, digit);
  const int colon_x = (min3.left + min3.width + sec1.left) / 2;
  img.Set(colon_x, min3.top + 2, kAccent);
  img.Set(colon_x, min3.top + 6, kAccent);

  // Title panel: the list's background colour, with a thin frame.
  const auto panel = L::mainwin::PlacementOf(L::mainwin::TEXT_PANEL);
  StrokeRect(img, {panel.left - 1, panel.top - 1, panel.left + panel.width + 1,
                   panel.top + panel.height + 1},
             Hex(0x0B3447));
  FillRect(img, panel.AsRect(), kPanel);

  // Name plate left of the sliders.
  EngraveText(img, "SONARELLE", 36, 61);

  // The position bar's groove, seen while no track is loaded and the bar is hidden.
  const auto bar = L::mainwin::PlacementOf(L::mainwin::POSBAR);
  const Image posbar = PaintPosbar();
  img.Draw(posbar, L::posbar::RectOf(L::posbar::BACKGROUND), bar.left, bar.top);

  // The sliders show 13 rows of each level cell; their bars' 14th row is main.bmp's, so it
  // carries the cells' own 14th row (the same in every cell): the volume wedge's lit edge.
  for (const auto& [spot, sheet, cell] :
       {std::tuple{L::mainwin::VOLUME, PaintVolume(), L::slider::VolumeRow(1, L::SheetOf(L::SHEET_VOLUME).size.width)},
        std::tuple{L::mainwin::BALANCE, PaintBalance(), L::slider::BalanceRow(1)}}) {
    const auto at = L::mainwin::PlacementOf(spot);
    const int last = L::slider::kRowHeight;
    img.Draw(sheet, {cell.left, cell.top + last, cell.right, cell.top + last + 1}, at.left,
             at.top + last);
  }

  // Emblem at the bottom right: a ring with a sound wave.
  const Vec c{253.5, 96.5};
  FillRing(img, c, 8.6, 6.9, WithAlpha(kOutline, 0.7));
  FillRing(img, {c.x, c.y - 0.5}, 8.2, 6.9, kAccentDeep);
  FillRing(img, c, 7.9, 6.9, kAccent);
  const int bars[] = {3, 6, 9, 5, 3};
  for (int i = 0; i < 5; ++i) {
    const int x = 249 + 2 * i;
    VLine(img, x, 97 - bars[i] / 2, 97 - bars[i] / 2 + bars[i], kSymbol);
  }
  return img;
}

}  // namespace painter
