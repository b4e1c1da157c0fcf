// pledit.bmp and PLEDIT.TXT: the playlist window's frame, shade bar, buttons and menus, and its
// colours (the read-out glass of the main window uses the same teal family).
#include "resources/painter/fonts.h"
#include "resources/painter/palette.h"
#include "resources/painter/sheets.h"
#include "resources/painter/widgets.h"

namespace painter {

namespace L = skin::layout;
using namespace colours;
using namespace L::pledit;

namespace {

// The caption band of the playlist (20 rows), with its grooves.
void Band(Image& img, Rect r, bool active) { TitleBand(img, r, active); }

void Grooves(Image& img, int x0, int x1, int top, bool active) {
  const Rgba line = active ? Mix(kAccentDim, kAccent, 0.35) : Hex(0x1C1E22);
  const Rgba under = WithAlpha(kFaceLight, active ? 0.45 : 0.25);
  for (int i = 0; i < 3; ++i) {
    HLine(img, x0, x1, top + 2 * i, line);
    HLine(img, x0, x1, top + 2 * i + 1, under);
  }
}

void SmallButton(Image& img, int x, int y, bool close, bool pressed, bool faint) {
  const Rect r{x, y, x + 9, y + 9};
  StrokeRect(img, r, faint ? Hex(0x202226) : kOutline);
  if (!faint) {
    if (pressed) {
      FillRect(img, {x + 1, y + 1, x + 8, y + 8}, kAccentDeep);
    } else {
      FillVGradient(img, {x + 1, y + 1, x + 8, y + 8}, kFaceTop, kFaceBottom);
      HLine(img, x + 1, x + 8, y + 1, kFaceLight);
    }
  }
  const Rgba ink = faint ? Hex(0x4A4F58) : (pressed ? kWhite : kSymbol);
  if (close) {
    for (int i = 0; i < 4; ++i) {
      img.Blend(x + 2 + i, y + 2 + i, ink);
      img.Blend(x + 5 - i, y + 2 + i, ink);
    }
  } else {
    StrokeRect(img, {x + 2, y + 2, x + 6, y + 4}, ink);
    HLine(img, x + 2, x + 6, y + 5, WithAlpha(ink, 0.5));
  }
}

// The outer frame's left and right edges, drawn down a whole piece.
void LeftEdge(Image& img, Rect r) {
  VLine(img, r.left, r.top, r.bottom, kOutline);
  VLine(img, r.left + 1, r.top, r.bottom, kBodyLight);
}
void RightEdge(Image& img, Rect r) {
  VLine(img, r.right - 1, r.top, r.bottom, kOutline);
  VLine(img, r.right - 2, r.top, r.bottom, kBodyShadow);
}

void Body(Image& img, Rect r) { FillVGradient(img, r, Hex(0x30343B), Hex(0x262930)); }

// A bottom-bar button that opens a menu.
void MenuButton(Image& img, int x, int y, const char* label) {
  ButtonFace(img, {x, y, x + 23, y + 18}, false);
  DrawLabel(img, label, x + (23 - LabelWidth(label) + 1) / 2, y + 7, kSymbol);
  // A small mark under the word: this button opens a menu.
  HLine(img, x + 10, x + 13, y + 13, kAccent);
  img.Blend(x + 11, y + 14, kAccent);
}

void MenuItem(Image& img, Rect r, const char* label, bool pressed) {
  if (pressed) {
    FillVGradient(img, r, kAccent, kAccentDeep);
    HLine(img, r.left, r.right, r.top, kAccentBright);
  } else {
    FillVGradient(img, r, Hex(0x3A3E46), Hex(0x2A2D33));
    HLine(img, r.left, r.right, r.top, Hex(0x545A64));
  }
  HLine(img, r.left, r.right, r.bottom - 1, kOutline);
  DrawLabel(img, label, r.left + (r.Width() - LabelWidth(label) + 1) / 2,
            r.top + (r.Height() - 5) / 2, pressed ? Hex(0x06202B) : kSymbol);
}

}  // namespace

Image PaintPledit() {
  const auto size = L::SheetOf(L::SHEET_PLEDIT).size;
  Image img(size.width, size.height, kBodyBottom);

  // Top row, active then inactive.
  for (bool active : {true, false}) {
    const Rect tl = RectOf(active ? TOP_LEFT : TOP_LEFT_INACTIVE);
    const Rect title = RectOf(active ? TITLE : TITLE_INACTIVE);
    const Rect filler = RectOf(active ? TOP_FILLER : TOP_FILLER_INACTIVE);
    const Rect tr = RectOf(active ? TOP_RIGHT : TOP_RIGHT_INACTIVE);
    for (Rect r : {tl, title, filler, tr}) {
      Band(img, r, active);
      Grooves(img, r.left, r.right, r.top + 7, active);
    }
    LeftEdge(img, {tl.left, tl.top + 1, tl.right, tl.bottom});
    RightEdge(img, {tr.left, tr.top + 1, tr.right, tr.bottom});
    // The title: the grooves stop short of the word.
    const char* word = "PLAYLIST";
    const int w = TextStringWidth(word);
    const int tx = title.left + (title.Width() - w) / 2;
    Band(img, {tx - 5, title.top, tx + w + 5, title.bottom}, active);
    DrawTextString(img, word, tx, title.top + 7, active ? kSymbol : kSymbolFaint);
    // Caption buttons at W - 20 and W - 11, i.e. 5 and 14 into the 25-wide corner; the window
    // keeps them visible in both looks.
    SmallButton(img, tr.left + 5, tr.top + 3, false, false, !active);
    SmallButton(img, tr.left + 14, tr.top + 3, true, false, !active);
    // Hairline under the band where the list begins.
    for (Rect r : {tl, title, filler, tr}) HLine(img, r.left, r.right, r.bottom - 1, kOutline);
    if (!active) {
      Grooves(img, filler.left, filler.right, filler.top + 7, false);
    }
  }
  SmallButton(img, RectOf(CLOSE_PRESSED).left, RectOf(CLOSE_PRESSED).top, true, true, false);
  SmallButton(img, RectOf(SHADE_BUTTON_PRESSED).left, RectOf(SHADE_BUTTON_PRESSED).top, false,
              true, false);

  // Sides: every row alike, so the 29-row tiles join without a seam.
  {
    const Rect r = RectOf(LEFT_SIDE);
    FillHGradient(img, r, Hex(0x3A3E46), Hex(0x2B2E34));
    LeftEdge(img, r);
    VLine(img, r.left + 11, r.top, r.bottom, kOutline);  // the list's left edge (list at x 12)
    VLine(img, r.left + 10, r.top, r.bottom, kBodyShadow);
  }
  {
    const Rect r = RectOf(RIGHT_SIDE);
    FillHGradient(img, r, Hex(0x2B2E34), Hex(0x3A3E46));
    RightEdge(img, r);
    VLine(img, r.left, r.top, r.bottom, kOutline);  // the list's right edge (W - 20)
    // Scroll track at W - 15 .. W - 7.
    FillRect(img, {r.left + 5, r.top, r.left + 13, r.bottom}, kGlass);
    VLine(img, r.left + 4, r.top, r.bottom, kGlassEdgeDark);
    VLine(img, r.left + 13, r.top, r.bottom, kGlassEdgeLight);
    VLine(img, r.left + 8, r.top, r.bottom, Hex(0x0D2A36));
  }

  // Bottom bar: left part with four menu buttons, filler, right part with the list button, a
  // small time read-out and the resize grip.
  {
    const Rect r = RectOf(BOTTOM_LEFT);
    Body(img, r);
    LeftEdge(img, r);
    HLine(img, r.left, r.right, r.top, kBodyLight);
    HLine(img, r.left, r.right, r.bottom - 1, kOutline);
    const char* labels[] = {"ADD", "REM", "SEL", "MISC"};
    const int lefts[] = {13, 42, 71, 100};
    for (int i = 0; i < 4; ++i) MenuButton(img, r.left + lefts[i], r.top + 7, labels[i]);
  }
  {
    const Rect r = RectOf(BOTTOM_FILLER);
    Body(img, r);
    HLine(img, r.left, r.right, r.top, kBodyLight);
    HLine(img, r.left, r.right, r.bottom - 1, kOutline);
  }
  {
    const Rect r = RectOf(BOTTOM_RIGHT);
    Body(img, r);
    RightEdge(img, r);
    HLine(img, r.left, r.right, r.top, kBodyLight);
    HLine(img, r.left, r.right - 1, r.bottom - 1, kOutline);
    MenuButton(img, r.left + r.Width() - 45, r.top + 7, "LIST");
    const Rect glass = L::pledit::kTimeGlass;
    Glass(img, {r.right + glass.left, r.bottom + glass.top, r.right + glass.right,
                r.bottom + glass.bottom});
    const int colon_x = r.right + L::pledit::kTimeDigitLefts[3] - 2;
    img.Set(colon_x, r.bottom + L::pledit::kTimeDigitTop + 1, kAccent);
    img.Set(colon_x, r.bottom + L::pledit::kTimeDigitTop + 3, kAccent);
    // Resize grip: three diagonal ridges in the corner.
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i <= 4 * k + 3; ++i) {
        const int x = r.right - 3 - i, y = r.bottom - 3 - (4 * k + 3) + i;
        img.Blend(x, y, kBodyLight);
        img.Blend(x + 1, y, kOutline, 0.8);
      }
    }
  }

  // Shade bar: left part, filler, right part in both looks.
  {
    const Rect left = RectOf(SHADE_LEFT);
    const Rect fill = RectOf(SHADE_FILLER);
    Band(img, left, true);
    Band(img, fill, true);
    LeftEdge(img, {left.left, left.top + 1, left.right, left.bottom});
    for (bool active : {true, false}) {
      const Rect r = RectOf(active ? SHADE_RIGHT : SHADE_RIGHT_INACTIVE);
      Band(img, r, active);
      RightEdge(img, {r.left, r.top + 1, r.right, r.bottom});
      // Buttons at W - 20 and W - 11 of the 50-wide right part.
      SmallButton(img, r.left + 30, r.top + 3, false, false, !active);
      SmallButton(img, r.left + 39, r.top + 3, true, false, !active);
    }
  }

  // Scroll thumb, at rest and held.
  for (bool pressed : {false, true}) {
    const Rect r = RectOf(pressed ? THUMB_PRESSED : THUMB);
    FillRect(img, r, kGlass);
    const double l = r.left, t = r.top, rr = r.right, b = r.bottom;
    FillShape(img, r, [=](double x, double y) { return InRoundRect(x, y, l, t, rr, b, 2.5); },
              kOutline);
    FillShape(
        img, r, [=](double x, double y) { return InRoundRect(x, y, l + 1, t + 1, rr - 1, b - 1, 1.5); },
        [&](int x, int) {
          return pressed ? Mix(kAccentBright, kAccentDeep, (x - l) / 7.0)
                         : Mix(Hex(0x6A717D), Hex(0x3A3E46), (x - l) / 7.0);
        });
    for (int dy : {-2, 0, 2}) {
      HLine(img, r.left + 2, r.right - 2, r.top + 9 + dy, pressed ? Hex(0x0B4A63) : kAccent);
    }
  }

  // Pop-up menus.
  struct Labels {
    const char* item[L::pledit::kMaxMenuItems];
  };
  constexpr Labels kLabels[L::pledit::kMenuCount] = {
      {{"URL", "DIR", "FILE"}},
      {{"MISC", "ALL", "CROP", "SEL"}},
      {{"INV", "NONE", "ALL"}},
      {{"SORT", "INFO", "OPTS"}},
      {{"NEW", "SAVE", "LOAD"}},
  };
  for (int m = 0; m < L::pledit::kMenuCount; ++m) {
    const auto& menu = L::pledit::kMenus[m];
    for (int i = 0; i < menu.items; ++i) {
      MenuItem(img, RectOf(menu.item[i]), kLabels[m].item[i], false);
      MenuItem(img, RectOf(static_cast<Id>(menu.item[i] + 1)), kLabels[m].item[i], true);
    }
    FillHGradient(img, RectOf(menu.bar), kAccent, kAccentDeep);
  }
  return img;
}

std::string PleditText() {
  return "[Text]\r\n"
         "Normal=#33D5FF\r\n"
         "Current=#FFFFFF\r\n"
         "NormalBG=#00425E\r\n"
         "SelectedBG=#007BA8\r\n"
         "Font=Tahoma";
}

}  // namespace painter
