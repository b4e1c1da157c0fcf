// A sound device as the playback thread sees it: 16-bit interleaved PCM in, a count of the
// frames it has played out. Two kinds stand behind it (waveOut and shared-mode WASAPI); the
// Player picks one by the [Output] Device setting and falls back to the other.
// Threads: Open, Acquire, Commit, Idle and Close run on the playback thread; Pause, Resume,
// Reset, SetVolume and PlayedFrames may also come from the shell's thread, under the Player's
// lock, never at the same time as each other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quor {

// WasapiPolled: WASAPI without the device's event, refilled on a timer (fewer wake-ups).
enum class OutputKind { WaveOut, Wasapi, WasapiPolled };

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the device for `rate` Hz, `channels` channels. `latency_ms` is how much sound may be
  // queued ahead of what plays, `buffers` how many pieces the queue is cut in (where the device
  // has pieces). `wake` (a Win32 event handle) is signalled whenever there is room again.
  virtual bool Open(int rate, int channels, int latency_ms, int buffers, void* wake) = 0;
  // A place for up to *frames frames, or nullptr while the queue is full.
  virtual int16_t* Acquire(size_t* frames) = 0;
  // Queues the first `frames` frames of the place Acquire gave; false when the device refused
  // them (it is gone: nothing queued will come back).
  virtual bool Commit(size_t frames) = 0;
  // Everything committed has played. `draining` once the source has ended: the device may
  // then pad with silence to push the last of the sound out.
  virtual bool Idle(bool draining) = 0;
  // How long the playback thread may sleep when nothing signals `wake`; `draining` once the
  // source has ended and only the end of what is queued is awaited.
  virtual int WaitMs(bool draining) const = 0;
  // Frames played since Open or the last Reset, at the rate given to Open.
  virtual uint64_t PlayedFrames() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Drops what is queued and restarts the count at zero; a paused device stays paused.
  virtual void Reset() = 0;
  // 0 (silence) to 0xFFFF (full), as waveOutSetVolume takes it.
  virtual void SetVolume(uint16_t amplitude) = 0;
  virtual void Close() = 0;
  virtual OutputKind Kind() const = 0;
};

}  // namespace quor
