/*
 * Paints an icon at the pixel size asked for, on a transparent square. The program's mark and the
 * transport symbols each have their own routine, and both scale their measures from a 32-pixel
 * design by k, then turn to whole pixels where small sizes would blur. An id without a case leaves
 * the image fully transparent.
 */
#include "resources/painter/icons.h"

#include <cmath>

#include "resources/painter/palette.h"
#include "resources/painter/widgets.h"

namespace painter {

using namespace colours;

namespace {

// The program's mark: a graphite tile with a cyan ring around a sound wave.
void MainMark(Image& img, double s) {
  const double k = s / 32.0;
  FillShape(img, {0, 0, img.width(), img.height()},
            [=](double x, double y) { return InRoundRect(x, y, 0.5, 0.5, s - 0.5, s - 0.5, 7 * k); },
            kOutline);
  FillShape(img, {0, 0, img.width(), img.height()},
            [=](double x, double y) { return InRoundRect(x, y, 1.5 * k + 0.3, 1.5 * k + 0.3,
                                                          s - 1.5 * k - 0.3, s - 1.5 * k - 0.3,
                                                          6 * k); },
            [=](int, int y) { return Mix(Hex(0x4A4F59), Hex(0x1E2025), y / s); });
  const Vec c{s / 2, s / 2};
  FillRing(img, c, 11.5 * k, 9 * k, kAccent);
  if (s <= 16) {
    // Too small for five bars: three, on whole pixels.
    struct Bar {
      int left, width, height;
    };
    // At size 16 mid is 8, so the bars fill columns 5, 7 to 8 and 10, evenly about the centre. The
    // even heights split equally above and below it.
    const int mid = static_cast<int>(s) / 2;
    for (Bar b : {Bar{mid - 3, 1, 4}, Bar{mid - 1, 2, 8}, Bar{mid + 2, 1, 4}}) {
      FillRect(img, {b.left, mid - b.height / 2, b.left + b.width, mid + b.height / 2}, kSymbol);
    }
    return;
  }
  const double heights[] = {5, 9, 13, 8, 5};
  for (int i = 0; i < 5; ++i) {
    // The third bar sits on the centre and the others at steps of 3.6 k. Each is 2.2 k wide, which
    // leaves gaps of 1.4 k.
    const double x = c.x + (i - 2) * 3.6 * k;
    const double h = heights[i] * k;
    FillShape(img, {0, 0, img.width(), img.height()},
              [=](double px, double py) {
                return InRoundRect(px, py, x - 1.1 * k, c.y - h / 2, x + 1.1 * k, c.y + h / 2,
                                   1.1 * k);
              },
              kSymbol);
  }
}

// A cyan disc carrying a transport symbol, readable on light and dark task bars.
void TransportMark(Image& img, Symbol sym, double s) {
  const double k = s / 32.0;
  const Vec c{s / 2, s / 2};
  // The dark disc is painted first and the coloured one over it with a smaller radius; at size 32
  // these are 15.8 and 14.2, leaving a dark rim of 1.6 pixels.
  FillCircle(img, c, s / 2 - 0.2, Hex(0x0B2A36));
  FillShape(img, {0, 0, img.width(), img.height()},
            [=](double x, double y) {
              return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= (s / 2 - 1.4 * k - 0.4) *
                                                                          (s / 2 - 1.4 * k - 0.4);
            },
            [=](int, int y) { return Mix(kAccentBright, kAccentDeep, y / s); });
  double w = 14 * k, h = 14 * k;
  double dx = 0;
  // A triangle pointing right has most of its area on the left, so it is moved right to look
  // centred.
  if (sym == SYM_PLAY) w = 12 * k, dx = 1.5 * k;
  if (sym == SYM_STOP) w = h = 12 * k;
  if (sym == SYM_PAUSE) w = 12 * k;
  // Whole-pixel boxes keep the small sizes crisp.
  const double left = std::round(c.x - w / 2 + dx), top = std::round(c.y - h / 2);
  DrawSymbol(img, sym, left, top, std::round(w), std::round(h), Hex(0x0B2A36));
}

}  // namespace

Image PaintIcon(IconId id, int size) {
  Image img(size, size, {0, 0, 0, 0});
  switch (id) {
    case ICON_MAIN: MainMark(img, size); break;
    case ICON_PLAY: TransportMark(img, SYM_PLAY, size); break;
    case ICON_PAUSE: TransportMark(img, SYM_PAUSE, size); break;
    case ICON_STOP: TransportMark(img, SYM_STOP, size); break;
    case ICON_NEXT: TransportMark(img, SYM_NEXT, size); break;
    case ICON_PREV: TransportMark(img, SYM_PREV, size); break;
    default: break;
  }
  return img;
}

}  // namespace painter
