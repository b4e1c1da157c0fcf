/*
 * Turns 16-bit samples into one height or row per column. For the spectrum they are windowed,
 * zero-padded and transformed, and the strongest bin in a column's band becomes decibels, then
 * pixels; for the scope one sample is picked per column. Step folds a fresh spectrum into a
 * Falling that the caller keeps between frames, so the speed of the fall depends on how often Step
 * is called.
 */
#include "skinplugin/vis/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace vis {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFft = 1024;  // the samples zero-padded: finer steps between bins

// In-place radix-2 transform: the first loop puts the elements in bit-reversed order, then each
// pass merges neighbouring half-length transforms. The size must be a power of two, as kFft is.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j keeps a pair from being swapped back.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2 * kPi / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

// Takes fractional columns, so column - 0.5 and column + 0.5 give the edges of a band.
double CentreHz(double column) {
  return kLowHz * std::pow(kHighHz / kLowHz, column / (kColumns - 1));
}

}  // namespace

Mode NextMode(Mode m) {
  switch (m) {
    case Mode::Analyser: return Mode::Scope;
    case Mode::Scope: return Mode::Off;
    case Mode::Off: break;
  }
  return Mode::Analyser;
}

Mode ModeKey(std::optional<int32_t> stored) {
  if (stored && *stored == 1) return Mode::Scope;
  if (stored && *stored == 2) return Mode::Off;
  return Mode::Analyser;
}

int32_t ModeValue(Mode m) { return m == Mode::Scope ? 1 : m == Mode::Off ? 2 : 0; }

Heights SpectrumHeights(std::span<const int16_t> samples, int rate) {
  Heights out{};
  if (samples.empty()) return out;
  if (rate <= 0) rate = 44100;
  const size_t n = std::min<size_t>(samples.size(), kFft);
  samples = samples.last(n);
  // A Hann window keeps a tone's energy in the bins around it instead of smearing it across
  // the whole scale.
  std::vector<std::complex<double>> a(kFft);
  double window_sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n));
    window_sum += w;
    a[i] = w * samples[i] / 32768.0;
  }
  Fft(a);
  // A full-scale sine gives half the window's sum in its bin: that is 0 dB.
  const double full = window_sum / 2;
  const double bin_hz = static_cast<double>(rate) / kFft;
  const int bins = kFft / 2;
  std::vector<double> mag(bins);
  for (int k = 0; k < bins; ++k) mag[k] = std::abs(a[k]) / full;
  for (int c = 0; c < kColumns; ++c) {
    const double lo = CentreHz(c - 0.5), hi = CentreHz(c + 0.5);
    double m = 0;
    bool any = false;
    for (int k = std::max(1, static_cast<int>(std::ceil(lo / bin_hz)));
         k < bins && k * bin_hz < hi; ++k) {
      m = std::max(m, mag[k]);
      any = true;
    }
    if (!any) {
      // Columns narrower than a bin show the bin their centre falls in.
      const int k = static_cast<int>(std::lround(CentreHz(c) / bin_hz));
      // Bin 0 is the constant offset, not a tone. Columns past half the sample rate stay at 0,
      // such as those above 4000 Hz at a rate of 8000.
      if (k < 1 || k >= bins) continue;
      m = mag[k];
    }
    if (m <= 0) continue;
    const double db = 20 * std::log10(m);
    // 0 dB gives 16 pixels, -30 dB gives 8, and -60 dB or less gives 0.
    out[c] = std::clamp(static_cast<int>(std::lround((db + kRangeDb) / kRangeDb * kHeight)), 0,
                        kHeight);
  }
  return out;
}

Heights ScopeRows(std::span<const int16_t> samples) {
  Heights out;
  out.fill(kHeight / 2);
  if (samples.empty()) return out;
  for (int c = 0; c < kColumns; ++c) {
    // Stays below the size because c < kColumns: with 576 samples column 1 reads sample 7 and
    // column 74 reads sample 568.
    const size_t i = samples.size() * static_cast<size_t>(c) / kColumns;
    const int v = samples[i];
    // +32767 at the top row, -32768 at the bottom.
    const int row = (32767 - v) * kHeight / 65536;
    out[c] = std::clamp(row, 0, kHeight - 1);
  }
  return out;
}

void Step(Falling& f, const Heights& fresh) {
  for (int c = 0; c < kColumns; ++c) {
    f.bar[c] = std::max<double>(fresh[c], f.bar[c] - kBarFall);
    if (f.bar[c] < 0) f.bar[c] = 0;
    // Reaching the peak also restarts its hold and resets its speed. Once the hold runs out the
    // peak drops by 0.15, 0.20, 0.25 and so on, but not below the bar.
    if (f.bar[c] >= f.peak[c]) {
      f.peak[c] = f.bar[c];
      f.hold[c] = kPeakHold;
      f.speed[c] = kPeakFallStart;
    } else if (f.hold[c] > 0) {
      --f.hold[c];
    } else {
      f.peak[c] = std::max(f.bar[c], f.peak[c] - f.speed[c]);
      f.speed[c] += kPeakFallGain;
    }
  }
}

int BarPixels(const Falling& f, int column) {
  return std::clamp(static_cast<int>(f.bar[column]), 0, kHeight);
}

int PeakPixels(const Falling& f, int column) {
  return std::clamp(static_cast<int>(std::lround(f.peak[column])), 0, kHeight);
}

}  // namespace vis
