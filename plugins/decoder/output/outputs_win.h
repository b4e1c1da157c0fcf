// The two sound devices behind AudioOutput.
#pragma once
#include <memory>

#include "plugins/decoder/output/audio_output.h"

namespace quor {

// waveOut: a ring of buffers, each returned by the device when played.
std::unique_ptr<AudioOutput> MakeWaveOutput();
// Shared-mode WASAPI: one device buffer refilled as room frees up, on the device's event or,
// `polled`, on a timer. Needs COM on the playback thread, which Open starts and Close ends
// (both on that thread).
std::unique_ptr<AudioOutput> MakeWasapiOutput(bool polled);

inline std::unique_ptr<AudioOutput> MakeOutput(OutputKind kind) {
  if (kind == OutputKind::WaveOut) return MakeWaveOutput();
  return MakeWasapiOutput(kind == OutputKind::WasapiPolled);
}

}  // namespace quor
