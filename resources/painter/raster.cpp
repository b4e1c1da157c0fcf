/*
 * Drawing here funnels into Image::Blend, which both clips to the image and composites by alpha,
 * so callers may pass rectangles that hang over an edge. Lines, rectangles and gradients call it
 * with full coverage. Polygons, circles and rings instead hand FillShape a point test, and it
 * turns the share of accepted samples into coverage. Only Set, which Crop uses, replaces a pixel
 * outright.
 */
#include "resources/painter/raster.h"

#include <algorithm>
#include <cmath>

namespace painter {

namespace {
// Rounds to the nearest integer before clamping, so 127.5 becomes 128 and a slight overshoot past
// 255 cannot wrap round to a dark value.
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Rgba Mix(Rgba a, Rgba b, double t) {
  // Clamping lets gradient callers overshoot: t = 1.2 simply gives b.
  t = std::clamp(t, 0.0, 1.0);
  return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t),
          Channel(a.b + (b.b - a.b) * t), Channel(a.a + (b.a - a.a) * t)};
}

Rgba WithAlpha(Rgba c, double alpha) {
  c.a = Channel(255.0 * std::clamp(alpha, 0.0, 1.0));
  return c;
}

// The width is widened before the multiplication, so the pixel count is not computed in int.
Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::Set(int x, int y, Rgba c) {
  if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Source-over compositing with colours not premultiplied by alpha. White at coverage 0.5 over
// opaque black gives sa = 0.5, oa = 1 and channels of 128. Over a fully transparent pixel the
// colour stays 255 and only the alpha becomes 128, so soft edges pick up no dark fringe.
void Image::Blend(int x, int y, Rgba c, double coverage) {
  if (!Contains(x, y)) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  const double sa = c.a / 255.0 * std::clamp(coverage, 0.0, 1.0);
  // Leaving here keeps oa above zero, which the division below relies on.
  if (sa <= 0) return;
  const double da = d.a / 255.0;
  const double oa = sa + da * (1 - sa);
  auto ch = [&](uint8_t s, uint8_t dst) { return (s * sa + dst * da * (1 - sa)) / oa; };
  d = {Channel(ch(c.r, d.r)), Channel(ch(c.g, d.g)), Channel(ch(c.b, d.b)), Channel(oa * 255)};
}

void Image::Draw(const Image& src, Rect from, int dx, int dy) {
  for (int y = from.top; y < from.bottom; ++y) {
    for (int x = from.left; x < from.right; ++x) {
      if (src.Contains(x, y)) Blend(dx + x - from.left, dy + y - from.top, src.At(x, y));
    }
  }
}

// The result has the size of r even where r leaves the image; those pixels keep the transparent
// default fill.
Image Image::Crop(Rect r) const {
  Image out(r.Width(), r.Height());
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (Contains(x, y)) out.Set(x - r.left, y - r.top, At(x, y));
    }
  }
  return out;
}

void FillRect(Image& img, Rect r, Rgba c) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) img.Blend(x, y, c);
  }
}

void FillVGradient(Image& img, Rect r, Rgba top, Rgba bottom) {
  // Dividing by one less than the height makes the last row exactly `bottom`: in 10 rows the
  // offsets run 0 to 9, so t ends at 9/9. The max avoids dividing by zero for a single row.
  const int h = std::max(1, r.Height() - 1);
  for (int y = r.top; y < r.bottom; ++y) {
    HLine(img, r.left, r.right, y, Mix(top, bottom, double(y - r.top) / h));
  }
}

void FillHGradient(Image& img, Rect r, Rgba left, Rgba right) {
  const int w = std::max(1, r.Width() - 1);
  for (int x = r.left; x < r.right; ++x) {
    VLine(img, x, r.top, r.bottom, Mix(left, right, double(x - r.left) / w));
  }
}

void HLine(Image& img, int x0, int x1, int y, Rgba c) {
  for (int x = x0; x < x1; ++x) img.Blend(x, y, c);
}

void VLine(Image& img, int x, int y0, int y1, Rgba c) {
  for (int y = y0; y < y1; ++y) img.Blend(x, y, c);
}

void StrokeRect(Image& img, Rect r, Rgba c) {
  HLine(img, r.left, r.right, r.top, c);
  HLine(img, r.left, r.right, r.bottom - 1, c);
  // The vertical sides skip the corner pixels already drawn, because a translucent colour blended
  // twice would show as darker or denser corners.
  VLine(img, r.left, r.top + 1, r.bottom - 1, c);
  VLine(img, r.right - 1, r.top + 1, r.bottom - 1, c);
}

// The two colours never overlap: the top right corner goes to `dark`, and the bottom left corner
// is left untouched.
void Bevel(Image& img, Rect r, Rgba light, Rgba dark) {
  HLine(img, r.left, r.right - 1, r.top, light);
  VLine(img, r.left, r.top + 1, r.bottom - 1, light);
  HLine(img, r.left + 1, r.right, r.bottom - 1, dark);
  VLine(img, r.right - 1, r.top, r.bottom - 1, dark);
}

void FillShape(Image& img, Rect bounds, const Inside& inside, const Shader& colour) {
  constexpr int kSub = 4;
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    for (int x = bounds.left; x < bounds.right; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction. If 8 of
          // the 16 are inside, the pixel is blended at coverage 0.5. The shader is asked once per
          // touched pixel, not per sample.
          if (inside(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub)) ++hits;
        }
      }
      if (hits) img.Blend(x, y, colour(x, y), double(hits) / (kSub * kSub));
    }
  }
}

void FillShape(Image& img, Rect bounds, const Inside& inside, Rgba colour) {
  FillShape(img, bounds, inside, [colour](int, int) { return colour; });
}

// Even-odd test: each edge crossed by a ray to the right flips the answer. Comparing with > on
// both ends counts a shared vertex once and rejects horizontal edges, so the division never sees a
// zero height. An empty polygon skips the loop and contains nothing.
bool InPolygon(const Polygon& poly, Vec p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

double DistanceToOutline(const Polygon& poly, Vec p) {
  double best = 1e9;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec a = poly[j], b = poly[i];
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // Projects p onto the edge; the clamp then picks the nearer end point when the projection
    // falls beyond it. A zero-length edge is treated as a point.
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = a.x + t * vx - p.x, dy = a.y + t * vy - p.y;
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

Rect BoundsOf(const Polygon& poly, double grow) {
  // With no vertices these limits stay inverted, giving a rectangle with left beyond right, over
  // which the fill loops do nothing.
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
  for (Vec v : poly) {
    l = std::min(l, v.x), t = std::min(t, v.y), r = std::max(r, v.x), b = std::max(b, v.y);
  }
  return {static_cast<int>(std::floor(l - grow)), static_cast<int>(std::floor(t - grow)),
          static_cast<int>(std::ceil(r + grow)), static_cast<int>(std::ceil(b + grow))};
}

Polygon Translate(Polygon poly, double dx, double dy) {
  for (Vec& v : poly) v.x += dx, v.y += dy;
  return poly;
}

void FillPolygon(Image& img, const Polygon& poly, Rgba c) {
  FillShape(img, BoundsOf(poly), [&](double x, double y) { return InPolygon(poly, {x, y}); }, c);
}

void FillPolygonGrown(Image& img, const Polygon& poly, double width, Rgba c) {
  FillShape(
      img, BoundsOf(poly, width + 1),
      [&](double x, double y) {
        return InPolygon(poly, {x, y}) || DistanceToOutline(poly, {x, y}) <= width;
      },
      c);
}

void FillCircle(Image& img, Vec centre, double radius, Rgba c) {
  // A negative inner radius switches off the hole test in FillRing, so the centre is filled too.
  FillRing(img, centre, radius, -1, c);
}

void FillRing(Image& img, Vec centre, double outer, double inner, Rgba c) {
  const Rect bounds{static_cast<int>(std::floor(centre.x - outer)),
                    static_cast<int>(std::floor(centre.y - outer)),
                    static_cast<int>(std::ceil(centre.x + outer)),
                    static_cast<int>(std::ceil(centre.y + outer))};
  FillShape(
      img, bounds,
      [&](double x, double y) {
        const double d2 = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
        return d2 <= outer * outer && (inner < 0 || d2 >= inner * inner);
      },
      c);
}

bool InRoundRect(double x, double y, double l, double t, double r, double b, double radius) {
  if (x < l || x > r || y < t || y > b) return false;
  // Clamping moves the point to the nearest spot in the box of corner centres. Along the straight
  // sides and in the middle the distance left is at most the radius, so only the corners get cut.
  // The radius must not exceed half of either side, or std::clamp would get its limits reversed.
  const double cx = std::clamp(x, l + radius, r - radius);
  const double cy = std::clamp(y, t + radius, b - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

}  // namespace painter
