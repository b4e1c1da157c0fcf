/*
 * Converts knob offsets to percentages, background rows and host messages, and back to offsets for
 * values set from outside. All divisions are on integers and round toward zero, so both ends are
 * handled by explicit tests or clamps. SetBalance takes its row from ClassifyBalance, so a set
 * position and a dragged one look alike.
 */
#include "skinplugin/mainwindow/volume_balance.h"

#include <algorithm>

#include "common/host_protocol.h"

namespace main_logic {

int VolumePercent(int d, SliderGeometry volume) {
  const int travel = volume.Travel();
  if (d <= 0 || travel == 0) return 0;
  if (d >= travel) return 100;
  return d * 100 / travel;
}

int VolumeRow(int d, SliderGeometry volume) {
  // Rows keep the skin's own spacing: the last row is reached one pixel before the end.
  const int last = volume.bar_width - volume.knob_width - 1;
  // Testing this end first also guarantees that `last` is positive at the division. For bar 68 and
  // knob 14, `last` is 53 and offset 26 gives row 13.
  if (d >= last) return kVolumeRows;
  if (d <= 0) return 1;
  return std::max(1, d * kVolumeRows / last);
}

int VolumeOffset(int32_t v, SliderGeometry volume) {
  // Rounding down here and in VolumePercent can lower a value: with travel 54, 33 becomes offset
  // 17, which reads as 31.
  return std::clamp(v, 0, 100) * volume.Travel() / 100;
}

std::string VolumeStatusText(int percent) {
  return "音量：" + std::to_string(percent) + "%";
}

BalanceReading ClassifyBalance(int d, SliderGeometry balance) {
  const int c = balance.bar_width / 2 - balance.knob_width / 2;
  // Rows step every (c - 1) / 27 pixels; computed as exact integer quotients.
  const int span = c - 1;
  BalanceReading r;
  if (d >= c - 1 && d <= c + 1) {
    r = {BalanceClass::Centre, 1, host::HM_BAL_MID, 0};
  } else if (d >= -10 && d <= c - 2) {
    // For bar 38 and knob 14, c is 12 and span 11: offset 10 gives 29 - 24 = row 5, and offset 0
    // gives 29, clamped to 27 below.
    const int row = span > 0 ? 29 - d * kBalanceRows / span : kBalanceRows;
    r = {BalanceClass::Left, row, host::HM_BAL_LEFT, -1};
  } else if (d >= c + 2) {
    const int half = (balance.bar_width - balance.knob_width) / 2;
    const int row = span > 0 ? (d - half - 1) * kBalanceRows / span + 1 : kBalanceRows;
    r = {BalanceClass::Right, row, host::HM_BAL_RIGHT, 1};
  }
  r.row = std::clamp(r.row, 1, kBalanceRows);
  return r;
}

std::string BalanceStatusText(BalanceClass cls) {
  switch (cls) {
    case BalanceClass::Centre: return "声道：中心";
    case BalanceClass::Left: return "声道：左";
    case BalanceClass::Right: return "声道：右";
    case BalanceClass::None: break;
  }
  return {};
}

std::optional<BalanceSet> SetBalance(int32_t b, SliderGeometry balance) {
  BalanceSet set;
  switch (b) {
    case -1:
      set = {0, host::HM_BAL_LEFT, -1};
      break;
    case 0:
      set = {balance.bar_width / 2 - balance.knob_width / 2, host::HM_BAL_MID, 0};
      break;
    case 1:
      set = {balance.bar_width - balance.knob_width, host::HM_BAL_RIGHT, 1};
      break;
    default:
      return std::nullopt;
  }
  set.row = ClassifyBalance(set.offset, balance).row;
  return set;
}

}  // namespace main_logic
