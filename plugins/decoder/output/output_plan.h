// Choices about the sound device that need no device: which output a setting names, and how
// a shared-mode WASAPI stream is sized.
#pragma once
#include <string>

#include "plugins/decoder/output/audio_output.h"

namespace quor {

// [Output] Device: "wasapi", "wasapi-polled" or "waveout" (any case, blanks around ignored);
// anything else, or nothing, is the default: waveout (see docs/plugins.md for why).
OutputKind ParseOutputKind(const std::string& text);
const char* OutputKindName(OutputKind kind);
// The one tried when the chosen one does not open: waveOut for either WASAPI, WASAPI for it.
OutputKind OtherOutput(OutputKind kind);

// A shared-mode stream: the buffer the device holds, and the least room worth a refill.
struct WasapiPlan {
  int buffer_ms;  // asked of Initialize
  int refill_ms;  // the thread writes only when at least this much is free
  int poll_ms;    // without the device's event: the time between refills
};
// `latency_ms` is the queue length the user set (the same as waveOut's); `device_period_ms`
// the period the device reports. The buffer holds at least three periods and three refills, so
// a late wake-up still finds sound queued; refills are at least 20 ms, fewer wake-ups that
// write, but never more than a third of the buffer. Polled, the thread wakes four times per
// buffer (20-250 ms apart): a wake-up three quarters of a buffer late still finds sound.
WasapiPlan PlanWasapi(int latency_ms, int device_period_ms);

}  // namespace quor
