/*
 * Maps unmodified key presses to player actions and does the arithmetic for the two seek keys:
 * SeekStepUnits turns seconds into position units, and SeekTarget adds such a step and keeps the
 * result within the track.
 */
#include "skinplugin/mainwindow/classic_keys.h"

#include <algorithm>

namespace main_logic {

KeyAction ClassicKey(uint32_t vk, bool ctrl, bool alt) {
  if (ctrl || alt) return KeyAction::None;
  // Virtual-key codes of the letters are their capitals; the arrows are 0x25-0x28.
  switch (vk) {
    case 'Z': return KeyAction::Previous;
    case 'X': return KeyAction::Play;
    case 'C': return KeyAction::Pause;
    case 'V': return KeyAction::Stop;
    case 'B': return KeyAction::Next;
    case 0x25: return KeyAction::SeekBack;
    case 0x27: return KeyAction::SeekForward;
    case 0x26: return KeyAction::VolumeUp;
    case 0x28: return KeyAction::VolumeDown;
    default: return KeyAction::None;
  }
}

int32_t SeekStepUnits(int32_t length, int64_t length_seconds, int32_t seconds) {
  if (length <= 0 || length_seconds <= 0) return seconds;
  // Multiplying before dividing, in 64 bits, keeps the fraction without overflow: 5 s in a
  // 200000-unit track of 250 s gives 5 * 200000 / 250 = 4000 units.
  const int64_t units = int64_t{seconds} * length / length_seconds;
  return static_cast<int32_t>(std::clamp<int64_t>(units, -INT32_MAX, INT32_MAX));
}

int32_t SeekTarget(int32_t position, int32_t length, int32_t step) {
  const int64_t target = int64_t{position} + step;
  return static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max(length, 0)));
}

}  // namespace main_logic
