// The keys users of classic skinned players press while one of the player's windows has the
// focus: z previous, x play, c pause, v stop, b next, Left/Right seek, Up/Down volume. Keys held
// with Ctrl or Alt are left to the system and to the user's own hotkeys. Plain functions.
#pragma once
#include <cstdint>

namespace main_logic {

enum class KeyAction : uint8_t {
  None, Previous, Play, Pause, Stop, Next, SeekBack, SeekForward, VolumeUp, VolumeDown,
};

// `vk` a virtual-key code as WM_KEYDOWN carries it.
KeyAction ClassicKey(uint32_t vk, bool ctrl, bool alt);

inline constexpr int32_t kSeekStepSeconds = 5;
// `seconds` in the decoder's position units, from a length of `length` units whose length text
// says `length_seconds`; the units are taken as seconds when that text tells nothing.
int32_t SeekStepUnits(int32_t length, int64_t length_seconds, int32_t seconds);
// Where a seek of `step` seconds from `position` lands, within the track.
int32_t SeekTarget(int32_t position, int32_t length, int32_t step);

}  // namespace main_logic
