// The two sound devices behind AudioOutput.
#pragma once
#include <memory>

#include "plugins/decoder/output/audio_output.h"

namespace quor {

// waveOut: a ring of buffers, each returned by the device when played.
std::unique_ptr<AudioOutput> MakeWaveOutput();
// Shared-mode WASAPI, event-driven: one device buffer refilled as room frees up. Needs COM on
// the playback thread, which Open starts and Close ends (both on that thread).
std::unique_ptr<AudioOutput> MakeWasapiOutput();

inline std::unique_ptr<AudioOutput> MakeOutput(OutputKind kind) {
  return kind == OutputKind::Wasapi ? MakeWasapiOutput() : MakeWaveOutput();
}

}  // namespace quor
