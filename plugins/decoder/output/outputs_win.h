// The two sound devices behind AudioOutput.
#pragma once
#include <windows.h>
#include <mmreg.h>

#include <memory>

#include "plugins/decoder/output/audio_output.h"

namespace quor {

// waveOut: a ring of buffers, each returned by the device when played.
std::unique_ptr<AudioOutput> MakeWaveOutput();
// Shared-mode WASAPI: one device buffer refilled as room frees up, on the device's event or,
// `polled`, on a timer. Needs COM on the playback thread, which Open starts and Close ends
// (both on that thread).
std::unique_ptr<AudioOutput> MakeWasapiOutput(bool polled);

// The format we play in: 16-bit PCM, interleaved.
inline WAVEFORMATEX Pcm16Format(int rate, int channels) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = static_cast<DWORD>(rate);
  f.wBitsPerSample = 16;
  f.nBlockAlign = static_cast<WORD>(2 * channels);
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  return f;
}

inline std::unique_ptr<AudioOutput> MakeOutput(OutputKind kind) {
  if (kind == OutputKind::WaveOut) return MakeWaveOutput();
  return MakeWasapiOutput(kind == OutputKind::WasapiPolled);
}

}  // namespace quor
