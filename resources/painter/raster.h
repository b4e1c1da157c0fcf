// A small software rasteriser for the built-in skin: an RGBA image, rectangles, gradients,
// 1-pixel bevels, and anti-aliased shapes (4 x 4 supersampling), enough to draw every bitmap,
// cursor and icon of the default skin. Plain values, no shared state.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "skinplugin/skin/skin_layout.h"

namespace painter {

using skin::layout::Rect;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Rgba, Rgba) = default;
};

// 0xRRGGBB, opaque unless told.
constexpr Rgba Hex(uint32_t rgb, uint8_t a = 255) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), a};
}

// t = 0 gives a, t = 1 gives b.
Rgba Mix(Rgba a, Rgba b, double t);
Rgba WithAlpha(Rgba c, double alpha);

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgba At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Writes outside the image are dropped.
  void Set(int x, int y, Rgba c);
  // Composites c over the pixel with c's alpha scaled by coverage (0..1).
  void Blend(int x, int y, Rgba c, double coverage = 1.0);

  // Copies a rectangle of src to (dx, dy), blending by src's alpha.
  void Draw(const Image& src, Rect from, int dx, int dy);
  Image Crop(Rect r) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};

void FillRect(Image& img, Rect r, Rgba c);
void FillVGradient(Image& img, Rect r, Rgba top, Rgba bottom);
void FillHGradient(Image& img, Rect r, Rgba left, Rgba right);
void HLine(Image& img, int x0, int x1, int y, Rgba c);  // x1 exclusive
void VLine(Image& img, int x, int y0, int y1, Rgba c);  // y1 exclusive
void StrokeRect(Image& img, Rect r, Rgba c);
// A 1-pixel edge inside r: top and left in `light`, bottom and right in `dark`.
void Bevel(Image& img, Rect r, Rgba light, Rgba dark);

// Anti-aliased drawing in pixel space: pixel (x, y) covers [x, x+1) x [y, y+1).
struct Vec {
  double x, y;
};
using Polygon = std::vector<Vec>;
using Inside = std::function<bool(double x, double y)>;
using Shader = std::function<Rgba(int x, int y)>;

// Fills the pixels of `bounds` by the share of their 16 samples that `inside` accepts.
void FillShape(Image& img, Rect bounds, const Inside& inside, const Shader& colour);
void FillShape(Image& img, Rect bounds, const Inside& inside, Rgba colour);

bool InPolygon(const Polygon& poly, Vec p);
double DistanceToOutline(const Polygon& poly, Vec p);
Rect BoundsOf(const Polygon& poly, double grow = 0);
Polygon Translate(Polygon poly, double dx, double dy);

void FillPolygon(Image& img, const Polygon& poly, Rgba c);
// The polygon grown by `width` pixels on every side (an outline when drawn under it).
void FillPolygonGrown(Image& img, const Polygon& poly, double width, Rgba c);
void FillCircle(Image& img, Vec centre, double radius, Rgba c);
void FillRing(Image& img, Vec centre, double outer, double inner, Rgba c);
bool InRoundRect(double x, double y, double l, double t, double r, double b, double radius);

}  // namespace painter
