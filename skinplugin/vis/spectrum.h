// The main window's visualisation area: the spectrum of the last samples the decoder played,
// split into columns on a logarithmic frequency scale, the oscilloscope trace, and the bars and
// peaks that fall between frames. Plain data; the window draws what these give.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vis {

inline constexpr int kSamples = 576;   // what a decoder hands over per frame
inline constexpr int kColumns = 75;    // the area is 75 x 16 pixels
inline constexpr int kHeight = 16;
// Column 0 is centred on kLowHz, the last column on kHighHz; the centres are evenly spaced
// on a logarithmic scale, as ears hear pitch.
inline constexpr double kLowHz = 40.0;
inline constexpr double kHighHz = 16000.0;
// Heights cover this many decibels below a full-scale sine.
inline constexpr double kRangeDb = 60.0;

enum class Mode { Analyser, Scope, Off };
Mode NextMode(Mode m);                          // what a click on the area turns it into
Mode ModeKey(std::optional<int32_t> stored);    // INI value: 0 analyser, 1 scope, 2 off
int32_t ModeValue(Mode m);

using Heights = std::array<int, kColumns>;  // 0 (nothing) .. kHeight (full)

// Spectrum of `samples` (mono, 16-bit) played at `rate` Hz; a rate of 0 is taken as 44100.
Heights SpectrumHeights(std::span<const int16_t> samples, int rate);

// The oscilloscope: for each column the row (0 top .. kHeight-1 bottom) of the sample there.
Heights ScopeRows(std::span<const int16_t> samples);

// Bars drop at most kBarFall pixels a frame; a peak holds kPeakHold frames above its bar, then
// falls, faster the longer it falls.
inline constexpr double kBarFall = 1.0;
inline constexpr int kPeakHold = 12;
inline constexpr double kPeakFallStart = 0.15, kPeakFallGain = 0.05;
struct Falling {
  std::array<double, kColumns> bar{};
  std::array<double, kColumns> peak{};
  std::array<int, kColumns> hold{};
  std::array<double, kColumns> speed{};
};
void Step(Falling& f, const Heights& fresh);
// Whole pixels to draw (bar height, and the peak's height; 0 draws no peak).
int BarPixels(const Falling& f, int column);
int PeakPixels(const Falling& f, int column);

}  // namespace vis
