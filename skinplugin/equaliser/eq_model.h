// The equaliser's values and the arithmetic between them and the window: slider thumb and bar
// picture for a gain, the gain under the pointer, the wheel's step and the response graph.
//
// Gains are tenths of a decibel, -120 ... 120: [0] the preamp, [1..10] the ten bands (the
// order of the plug-in interface's get_eq). Plain values and pure functions; any thread.
#pragma once
#include <array>
#include <cstdint>

namespace equaliser {

inline constexpr int kGainCount = 11;
inline constexpr int kGainLimit = 120;
inline constexpr int kGraphWidth = 113;
inline constexpr int kGraphHeight = 19;

using Gains = std::array<int32_t, kGainCount>;

struct EqState {
  Gains gains{};
  bool on = false;
  bool auto_load = false;
  friend bool operator==(const EqState&, const EqState&) = default;
};

int32_t ClampGain(int64_t tenths);
// The thumb's top inside its bar (0 at +12 dB ... 50 at -12 dB).
int ThumbTop(int32_t tenths);
int32_t GainAtThumbTop(int top);
// Which of the 28 bar pictures shows the gain (0 at -12 dB, 27 at +12 dB).
int BarPicture(int32_t tenths);
// A press at `y` inside the bar (0 = its top row): the thumb centres on the pointer.
int32_t GainAtPointer(int y);
// A drag: the pointer moved `dy` pixels from where it pressed the thumb at `start_top`.
int32_t GainAfterDrag(int start_top, int dy);
// One wheel notch (120 units of WM_MOUSEWHEEL) is 1 dB; up raises.
int32_t GainAfterWheel(int32_t tenths, int wheel_delta);

// The response graph: the curve's row (0 top ... 18 bottom) in each of its 113 columns, a
// smooth curve through the ten bands placed evenly from the first column to the last.
std::array<int, kGraphWidth> GraphRows(const Gains& gains);
// The row of the preamp's line.
int GainRow(int32_t tenths);

}  // namespace equaliser
