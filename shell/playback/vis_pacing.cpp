/*
 * Turns the skin's wanted interval into a timer period: 4 becomes 10, 2500 becomes 1000, and 0 or
 * less gives no timer.
 */
#include "shell/playback/vis_pacing.h"

namespace shell {

int VisTimerMs(int32_t skin_ms, bool playing) {
  if (!playing || skin_ms <= 0) return 0;
  if (skin_ms < kVisFastestMs) return kVisFastestMs;
  if (skin_ms > kVisSlowestMs) return kVisSlowestMs;
  return skin_ms;
}

}  // namespace shell
