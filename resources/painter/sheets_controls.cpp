// cbuttons.bmp, shufrep.bmp, posbar.bmp, volume.bmp and balance.bmp: the buttons and sliders.
#include <algorithm>
#include <cmath>

#include "resources/painter/fonts.h"
#include "resources/painter/palette.h"
#include "resources/painter/sheets.h"
#include "resources/painter/widgets.h"

namespace painter {

namespace L = skin::layout;
using namespace colours;

namespace {

// Symbol size in pixels, used both to centre the symbol on its button and to scale its shapes.
struct SymbolBox {
  double width, height;
};

SymbolBox BoxOf(Symbol s) {
  switch (s) {
    case SYM_PLAY: return {8, 9};
    case SYM_PAUSE: return {8, 9};
    case SYM_STOP: return {8, 8};
    case SYM_EJECT: return {10, 8};
    default: return {11, 8};  // previous, next
  }
}

void TransportButton(Image& img, Rect r, Symbol s, bool pressed) {
  ButtonFace(img, r, pressed);
  const SymbolBox box = BoxOf(s);
  const double shift = pressed ? 1 : 0;
  // The floor keeps the symbol on whole pixels so that straight edges stay sharp: an 8-wide symbol
  // on a 23-wide face starts at 7, not 7.5. A pressed button moves it one pixel right and down.
  const double left = r.left + std::floor((r.Width() - box.width) / 2) + shift;
  const double top = r.top + std::floor((r.Height() - box.height) / 2) + shift;
  if (!pressed) {
    // A one-pixel shadow under the symbol lifts it off the face.
    for (const Polygon& p : SymbolShapes(s, left, top + 1, box.width, box.height)) {
      FillPolygon(img, p, WithAlpha(kOutline, 0.45));
    }
  }
  // Drawn after the shadow so that only the part sticking out below remains visible.
  DrawSymbol(img, s, left, top, box.width, box.height, pressed ? kAccent : kSymbol);
}

// Pixel pattern of the repeat button's loop.
void LoopMark(Image& img, int x, int y, Rgba c) {
  // The pattern is 13 columns by 7 rows, and ToggleButton centres it with those same numbers, so a
  // change in size must be made in both places. The column loop stops at each string's terminator.
  static constexpr const char* kLoop[] = {
      "..........#..", ".###########.", "#.........#.#", "#...........#",
      "#.#.........#", ".###########.", "..#..........",
  };
  for (int r = 0; r < 7; ++r) {
    for (int col = 0; kLoop[r][col]; ++col) {
      if (kLoop[r][col] == '#') img.Blend(x + col, y + r, c);
    }
  }
}

enum ToggleKind { TOGGLE_EQ, TOGGLE_PL, TOGGLE_REPEAT, TOGGLE_SHUFFLE };

void ToggleButton(Image& img, Rect r, ToggleKind kind, bool on, bool pressed) {
  ButtonFace(img, r, pressed);
  const int shift = pressed ? 1 : 0;
  // The 3 here, like the 5 and 7 below, is the height of the item being centred: lamp, label and
  // loop.
  const int lamp_y = r.top + (r.Height() - 3) / 2 + shift;
  Lamp(img, r.left + 3 + shift, lamp_y, on);
  const Rgba ink = on ? kSymbol : kSymbolDim;
  const int content_left = r.left + 9 + shift;
  // The right margin of 2 pixels is measured from the button's fixed edge, so the span is one
  // pixel narrower while pressed.
  const int content_width = r.right - 2 - content_left;
  switch (kind) {
    case TOGGLE_EQ:
    case TOGGLE_PL:
    case TOGGLE_SHUFFLE: {
      const char* label = kind == TOGGLE_EQ ? "EQ" : kind == TOGGLE_PL ? "PL" : "SHUFFLE";
      const int x = content_left + (content_width - LabelWidth(label)) / 2;
      DrawLabel(img, label, x, r.top + (r.Height() - 5) / 2 + shift, ink);
      break;
    }
    case TOGGLE_REPEAT:
      LoopMark(img, content_left + (content_width - 13) / 2, r.top + (r.Height() - 7) / 2 + shift,
               ink);
      break;
  }
}

// Volume row n: a wedge that rises to the right, lit from the left up to the level.
void VolumeRow(Image& img, int n) {
  // Rows count from 1. The image's width is passed on to the layout, so img must already be as
  // wide as the final sheet.
  const Rect row = L::slider::VolumeRow(n, img.width());
  const int bar_top = L::mainwin::PlacementOf(L::mainwin::VOLUME).top;
  // The bar shows the cell's top 13 rows; its 14th row comes from main.bmp, which copies this
  // cell's 14th row (the lit edge below the wedge). The 15th repeats the 14th's body colour.
  for (int line = 0; line < L::slider::kRowPitch; ++line) {
    HLine(img, row.left, row.right, row.top + line,
          BodyAt(bar_top + std::min(line, L::slider::kRowPitch - 2)));
  }
  const double x0 = 2, x1 = row.right - 2, base = row.top + 12;
  // The wedge stands on a flat base and grows from 2 pixels high at the left to 10 at the right.
  const Polygon wedge{{x0, base}, {x1, base}, {x1, base - 10}, {x0, base - 2}};
  // The larger dark shape goes down first; the wedge drawn over it leaves just a thin rim showing.
  FillPolygonGrown(img, wedge, 0.8, WithAlpha(kOutline, 0.75));
  FillPolygon(img, wedge, kGlassGhost);
  // Row 1 puts the level at x0, where nothing is lit, and the last row puts it at x1, where the
  // whole wedge is.
  const double level = x0 + (x1 - x0) * (n - 1) / (L::slider::kVolumeRows - 1);
  if (n > 1) {
    const Rect bounds = BoundsOf(wedge);
    FillShape(
        img, bounds,
        [&](double x, double y) { return x < level && InPolygon(wedge, {x, y}); },
        [&](int x, int) { return Mix(kAccentDeep, kAccent, (x - x0) / (x1 - x0)); });
  }
  // This is row.top + 13, the cell's 14th row, and must be drawn after the body colour or it would
  // be painted over.
  HLine(img, row.left + 2, row.right - 1, static_cast<int>(base) + 1, WithAlpha(kBodyLight, 0.5));
}

// Balance row n: a track with a centre notch, lit outwards from the centre (the row does not
// say which side; both sides share it).
void BalanceRow(Image& img, int n) {
  const Rect row = L::slider::BalanceRow(n);
  const int bar_top = L::mainwin::PlacementOf(L::mainwin::BALANCE).top;
  for (int line = 0; line < L::slider::kRowPitch; ++line) {
    // Runs across the whole image rather than the row's own width, so the columns beside the
    // slider also get the body colour.
    HLine(img, 0, img.width(), row.top + line,
          BodyAt(bar_top + std::min(line, L::slider::kRowPitch - 2)));
  }
  // Dividing by 2.0 keeps a half-pixel centre when the row's width is odd.
  const double left = row.left + 2, right = row.right - 2, centre = (row.left + row.right) / 2.0;
  const Rect track{static_cast<int>(left), row.top + 5, static_cast<int>(right), row.top + 9};
  // The frame lies one pixel outside the track, so the fill that follows does not cover it.
  StrokeRect(img, {track.left - 1, track.top - 1, track.right + 1, track.bottom + 1},
             WithAlpha(kOutline, 0.75));
  FillRect(img, track, kGlassGhost);
  // Zero for row 1 and half the track for the last row, the same to both sides. At zero nothing
  // lights up: samples fall at odd eighths of a pixel and never hit the centre exactly.
  const double reach = (centre - left) * (n - 1) / (L::slider::kBalanceRows - 1);
  FillShape(
      img, track, [&](double x, double) { return x >= centre - reach && x <= centre + reach; },
      [&](int x, int) { return Mix(kAccent, kAccentDeep, std::abs(x + 0.5 - centre) / 16.0); });
  HLine(img, track.left, track.right, track.bottom + 1, WithAlpha(kBodyLight, 0.5));
  // The centre notch.
  const int cx = static_cast<int>(centre);
  // Drawn last so that it stands over the lit track. It is 2 pixels wide and takes the accent
  // colour only in row 1, when the balance is centred.
  FillRect(img, {cx - 1, row.top + 3, cx + 1, row.top + 11}, n == 1 ? kAccent : kSymbolDim);
}

}  // namespace

Image PaintCbuttons() {
  const auto size = L::SheetOf(L::SHEET_CBUTTONS).size;
  // The fill shows wherever no button rectangle covers the sheet.
  Image img(size.width, size.height, kBodyBottom);
  using namespace L::cbuttons;
  struct Button {
    Id normal, pressed;
    Symbol symbol;
  };
  constexpr Button kButtons[] = {{PREV_NORMAL, PREV_PRESSED, SYM_PREV},
                                 {PLAY_NORMAL, PLAY_PRESSED, SYM_PLAY},
                                 {PAUSE_NORMAL, PAUSE_PRESSED, SYM_PAUSE},
                                 {STOP_NORMAL, STOP_PRESSED, SYM_STOP},
                                 {NEXT_NORMAL, NEXT_PRESSED, SYM_NEXT}};
  for (const Button& b : kButtons) {
    TransportButton(img, RectOf(b.normal), b.symbol, false);
    TransportButton(img, RectOf(b.pressed), b.symbol, true);
  }
  TransportButton(img, RectOf(OPEN_NORMAL), SYM_EJECT, false);
  TransportButton(img, RectOf(OPEN_PRESSED), SYM_EJECT, true);
  return img;
}

Image PaintShufrep() {
  const auto size = L::SheetOf(L::SHEET_SHUFREP).size;
  Image img(size.width, size.height, kBodyBottom);
  using namespace L::shufrep;
  struct Toggle {
    Id first;  // the "on" look; the other three follow
    // Chooses both the label or loop mark and, through `first`, the group of four cells it is
    // drawn into.
    ToggleKind kind;
  };
  for (Toggle t : {Toggle{EQ_ON, TOGGLE_EQ}, Toggle{PL_ON, TOGGLE_PL},
                   Toggle{REPEAT_ON, TOGGLE_REPEAT}, Toggle{SHUFFLE_ON, TOGGLE_SHUFFLE}}) {
    for (bool on : {true, false}) {
      for (bool pressed : {false, true}) {
        // Look turns the two flags into the cell for that state, so the flags passed to it and to
        // ToggleButton must agree, or a cell would show the wrong state.
        ToggleButton(img, RectOf(Look(t.first, on, pressed)), t.kind, on, pressed);
      }
    }
  }
  return img;
}

Image PaintPosbar() {
  const auto size = L::SheetOf(L::SHEET_POSBAR).size;
  const int bar_top = L::mainwin::PlacementOf(L::mainwin::POSBAR).top;
  Image img(size.width, size.height);
  // Takes the body colours from the rows where the bar sits in the main window, so its background
  // continues the window's gradient without a visible seam.
  for (int y = 0; y < size.height; ++y) HLine(img, 0, size.width, y, BodyAt(bar_top + y));

  using namespace L::posbar;
  // The groove.
  const Rect bg = RectOf(BACKGROUND);
  // The groove is 3 pixels high. It has to be finished before the knobs, which copy a piece of it.
  const Rect groove{bg.left + 1, bg.top + 3, bg.right - 1, bg.top + 6};
  StrokeRect(img, {groove.left - 1, groove.top - 1, groove.right + 1, groove.bottom + 1},
             kOutline);
  FillRect(img, groove, kGlass);
  HLine(img, groove.left, groove.right, groove.top, kGlassEdgeDark);
  HLine(img, groove.left, groove.right, groove.bottom + 1, WithAlpha(kBodyLight, 0.6));
  // Faint quarter marks.
  for (int q = 1; q < 4; ++q) {
    // Multiplying before dividing keeps the marks evenly spread: for a width of 10 the third lands
    // at 7, where 10 / 4 * 3 would give 6.
    const int x = groove.left + groove.Width() * q / 4;
    img.Blend(x, groove.top + 1, kAccentDim);
  }

  // The knob: a pill, graphite with a cyan grip at rest, lit cyan while held.
  for (bool pressed : {false, true}) {
    const Rect r = RectOf(pressed ? KNOB_PRESSED : KNOB_NORMAL);
    // Lays a strip of the finished bar under each knob so that the corners outside the pill show
    // groove and body instead of empty pixels. The corners are fixed pixels of the sheet and do
    // not follow the knob's position.
    img.Draw(img.Crop({bg.left + 40, bg.top, bg.left + 40 + r.Width(), bg.bottom}), 
             {0, 0, r.Width(), r.Height()}, r.left, r.top);
    const double l = r.left, t = r.top, rr = r.right, b = r.bottom;
    // Shrinking the box and the radius by the same inset keeps the curves concentric: inset 0
    // draws the outline, and inset 1 the face inside a one-pixel rim. The inner lambda must copy
    // its captures, since it outlives the call that received `inset`.
    auto pill = [=](double inset) {
      return [=](double x, double y) {
        return InRoundRect(x, y, l + inset, t + inset, rr - inset, b - inset, 4.5 - inset);
      };
    };
    FillShape(img, r, pill(0), kOutline);
    if (pressed) {
      FillShape(img, r, pill(1), [&](int, int y) {
        // The last row is b - 1, so dividing by b - t - 1 makes the gradient end exactly on its
        // second colour.
        return Mix(kAccentBright, kAccentDeep, (y - t) / (b - t - 1));
      });
    } else {
      FillShape(img, r, pill(1), [&](int, int y) {
        return Mix(Hex(0x6A717D), Hex(0x363A42), (y - t) / (b - t - 1));
      });
    }
    const int mid = r.left + r.Width() / 2;
    const Rgba grip = pressed ? Hex(0x0B4A63) : kAccent;
    for (int dx : {-3, 0, 3}) VLine(img, mid + dx - (dx > 0 ? 1 : 0), r.top + 3, r.bottom - 3, grip);
  }
  return img;
}

Image PaintVolume() {
  const auto size = L::SheetOf(L::SHEET_VOLUME).size;
  // Rows beyond the sheet's bottom (the last row's final two) are simply cut off.
  Image tall(size.width, L::slider::kVolumeRows * L::slider::kRowPitch, kBodyBottom);
  for (int n = 1; n <= L::slider::kVolumeRows; ++n) VolumeRow(tall, n);
  Image img = tall.Crop({0, 0, size.width, size.height});
  return img;
}

Image PaintBalance() {
  const auto size = L::SheetOf(L::SHEET_BALANCE).size;
  Image img(size.width, size.height, kBodyBottom);
  // Rows are drawn straight into the sheet; any part below its bottom edge is dropped by Blend.
  for (int n = 1; n <= L::slider::kBalanceRows; ++n) BalanceRow(img, n);
  return img;
}

}  // namespace painter
