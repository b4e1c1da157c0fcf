// How a decoder's end of track reaches the skin plug-in at once: the decoder posts the registered
// message named in common/host_protocol.h to the host window, and the host window runs its
// playback poll right away (the same calls, in the same order, as a Timer2 tick) and once more
// shortly after. GUI thread only.
#pragma once
#include <windows.h>

#include "shell/core/host_timers_win.h"

namespace shell {

// The registered message's number (registered once per process).
UINT TrackEndedMessage();

// The second poll after an end: the skin ignores the one update that follows a seek, and a seek
// to the end is followed by the end at once.
inline constexpr UINT kEndRecheckMs = 150;

}  // namespace shell
