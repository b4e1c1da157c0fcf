/*
 * Converts gains to slider pixels, bar pictures and graph rows, and turns pointer, drag and wheel
 * input back into gains. Values pass through ClampGain on the way in or out, so results stay in
 * range, and the pixel scaling shares RoundDiv so that both directions round alike. GraphRows
 * computes a spline in doubles and leaves the last step, from gain to row, to GainRow.
 */
#include "skinplugin/equaliser/eq_model.h"

#include <algorithm>
#include <cmath>

#include "skinplugin/equaliser/eq_sprites.h"

namespace equaliser {
namespace {

constexpr int kTravel = sprites::kThumbTravel;
constexpr int kThumbHeight = 11;

// den must be positive. 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2 gives -3.
int RoundDiv(int64_t num, int64_t den) {
  // Half away from zero, so that +x and -x map symmetrically.
  const int64_t q = (std::llabs(num) * 2 + den) / (2 * den);
  return static_cast<int>(num < 0 ? -q : q);
}

}  // namespace

int32_t ClampGain(int64_t tenths) {
  return static_cast<int32_t>(std::clamp<int64_t>(tenths, -kGainLimit, kGainLimit));
}

// 10 tenths give 110 * 50 / 240, rounded to 23, and GainAtThumbTop(23) returns 10 again. A pixel
// is 4.8 tenths, so not every gain survives the trip.
int ThumbTop(int32_t tenths) {
  return RoundDiv(int64_t{kGainLimit - ClampGain(tenths)} * kTravel, 2 * kGainLimit);
}

int32_t GainAtThumbTop(int top) {
  top = std::clamp(top, 0, kTravel);
  return ClampGain(kGainLimit - RoundDiv(int64_t{top} * 2 * kGainLimit, kTravel));
}

int BarPicture(int32_t tenths) {
  return RoundDiv(int64_t{ClampGain(tenths) + kGainLimit} * (sprites::kBarPictures - 1),
                  2 * kGainLimit);
}

int32_t GainAtPointer(int y) { return GainAtThumbTop(y - kThumbHeight / 2); }

int32_t GainAfterDrag(int start_top, int dy) { return GainAtThumbTop(start_top + dy); }

int32_t GainAfterWheel(int32_t tenths, int wheel_delta) {
  return ClampGain(int64_t{tenths} + int64_t{wheel_delta} * 10 / 120);
}

int GainRow(int32_t tenths) {
  const int half = kGraphHeight / 2;
  return std::clamp(half - RoundDiv(int64_t{ClampGain(tenths)} * half, kGainLimit), 0,
                    kGraphHeight - 1);
}

std::array<int, kGraphWidth> GraphRows(const Gains& gains) {
  // A natural cubic spline through the ten bands, at x = 0, 1, ... 9 band steps.
  constexpr int n = kGainCount - 1;
  double y[n], m[n] = {}, c[n] = {}, d[n] = {};
  for (int i = 0; i < n; ++i) y[i] = ClampGain(gains[i + 1]);
  // Second derivatives by the tridiagonal system (unit spacing, natural ends).
  for (int i = 1; i < n - 1; ++i) d[i] = 6.0 * (y[i + 1] - 2 * y[i] + y[i - 1]);
  c[1] = 4.0;
  // Eliminates the entries below the diagonal; the loop after it solves from i = 8 back to 1. m[0]
  // and m[9] stay 0, which makes the ends natural.
  for (int i = 2; i < n - 1; ++i) {
    const double k = 1.0 / c[i - 1];
    c[i] = 4.0 - k;
    d[i] -= k * d[i - 1];
  }
  for (int i = n - 2; i >= 1; --i) m[i] = (d[i] - (i + 1 < n - 1 ? m[i + 1] : 0.0)) / c[i];
  std::array<int, kGraphWidth> rows{};
  for (int x = 0; x < kGraphWidth; ++x) {
    const double t = x * double(n - 1) / (kGraphWidth - 1);
    // The last column, x = 112, gives t = 9. Holding i at 8 makes u = 1, which lands on y[9]
    // without reading y[10].
    const int i = std::min(static_cast<int>(t), n - 2);
    const double u = t - i, v = 1.0 - u;
    const double value = v * y[i] + u * y[i + 1] +
                         ((v * v * v - v) * m[i] + (u * u * u - u) * m[i + 1]) / 6.0;
    rows[x] = GainRow(static_cast<int32_t>(std::lround(value)));
  }
  return rows;
}

}  // namespace equaliser
