// When the shell's upkeep timer (Timer1) has to run, and how often. The timer once also kept the host
// window hidden on every tick; the window now does that from its own window procedure, so a
// tick is only worth its cost when it feeds the tool plug-ins: Timer1 is enabled (no stop
// since the last start), the playback poll (Timer2) is off - a Timer1 tick ends at once while
// it runs - and at least one tool plug-in is bound.
#pragma once
#include "shell/core/host_state.h"

namespace shell {

// Idle means idle: while nothing plays the tools are fed at once when something they are given
// changes (the handlers that change it feed them), and otherwise once per this interval. Each
// timer wake costs about 0.05 % of a core in the player and as much in the wineserver under
// Wine, whatever the tick does: 100 ms measured 0.48 %, 250 ms keeps below 0.3 %.
inline constexpr unsigned kIdleFeedIntervalMs = 250;

bool Timer1Needed(const HostState& s);

}  // namespace shell
