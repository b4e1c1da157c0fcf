// The volume commands "增大音量 +" and "减少音量 -": ten points per step from what the skin
// plug-in reports. The shell does not clamp (the skin plug-in owns the range), it only refuses
// to step from the ends: no step up from 100 or more, no step down from 1 or less.
#pragma once
#include <cstdint>
#include <optional>

namespace playback {

inline constexpr int32_t kVolumeStep = 10;
inline constexpr int32_t kVolumeWhenUnknown = 50;  // a skin plug-in without get_vol

// The volume to hand the skin plug-in, or none when the step does nothing.
std::optional<int32_t> VolumeStepUp(int32_t volume);
std::optional<int32_t> VolumeStepDown(int32_t volume);

}  // namespace playback
