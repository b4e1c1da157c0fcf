// How often the shell hands samples to the skin plug-in: at the rate the skin asks for, only
// while a file plays and the skin shows something; otherwise no timer at all.
#pragma once
#include <cstdint>

namespace shell {

inline constexpr int kVisFastestMs = 10;   // Wine clamps window timers to 10 ms anyway
inline constexpr int kVisSlowestMs = 1000;

// 0: no frame timer. `skin_ms` is the skin's answer (0: it shows nothing now).
int VisTimerMs(int32_t skin_ms, bool playing);

}  // namespace shell
