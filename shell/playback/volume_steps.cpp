/*
 * Works out the next volume without clamping: up from 95 gives 105, down from 5 gives -5.
 */
#include "shell/playback/volume_steps.h"

namespace playback {

std::optional<int32_t> VolumeStepUp(int32_t volume) {
  if (volume >= 100) return std::nullopt;
  return volume + kVolumeStep;
}

std::optional<int32_t> VolumeStepDown(int32_t volume) {
  if (volume <= 1) return std::nullopt;
  return volume - kVolumeStep;
}

}  // namespace playback
