// Volume and balance sliders of the main window: knob offset <-> volume percentage <->
// background row, balance classes with their host messages, and the offsets set_vol and
// set_skins_bal put the knob at. An offset d is knob left minus bar left.
//
// One volume scale: offset 0 is 0 %, the full travel (bar width - knob width) is 100 %, for the
// value sent with 2069, the status line and get_vol alike, so set_vol(100) reads back 100.
// Plain functions, UI thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "skinplugin/skin/skin_layout.h"

namespace main_logic {

struct SliderGeometry {
  int bar_width = 0;
  int knob_width = 0;
  int Travel() const { return bar_width > knob_width ? bar_width - knob_width : 0; }
};

inline constexpr int kVolumeRows = skin::layout::slider::kVolumeRows;
inline constexpr int kBalanceRows = skin::layout::slider::kBalanceRows;

// 0..100 for a knob offset; offsets outside the bar count as its ends.
int VolumePercent(int d, SliderGeometry volume);
// Background row 1..28 of volume.bmp for a knob offset.
int VolumeRow(int d, SliderGeometry volume);
// Knob offset for set_vol(v); v outside 0..100 counts as the nearer end (the shell's volume
// steps can pass -8 or 109).
int VolumeOffset(int32_t v, SliderGeometry volume);
// Status line while dragging: "音量：N%" (UTF-8).
std::string VolumeStatusText(int percent);

enum class BalanceClass : uint8_t { None, Centre, Left, Right };

struct BalanceReading {
  BalanceClass cls = BalanceClass::None;
  int row = 1;           // background row 1..27 of balance.bmp
  uint32_t message = 0;  // HM_BAL_MID / HM_BAL_LEFT / HM_BAL_RIGHT; 0 sends nothing
  int32_t lparam = 0;    // 0, -1, 1 (wParam is always 0)
};
BalanceReading ClassifyBalance(int d, SliderGeometry balance);
// Status line: "声道：中心", "声道：左", "声道：右" (UTF-8); empty for None.
std::string BalanceStatusText(BalanceClass cls);

// set_skins_bal(b): -1 left end, 0 centre, 1 right end; other values change nothing.
struct BalanceSet {
  int offset = 0;
  uint32_t message = 0;
  int32_t lparam = 0;
  int row = 1;
};
std::optional<BalanceSet> SetBalance(int32_t b, SliderGeometry balance);

}  // namespace main_logic
