// waveOut behind AudioOutput: `buffers` headers share the latency; Acquire hands out the next
// one the device has returned.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <vector>

#include "plugins/decoder/output/outputs_win.h"

namespace quor {

namespace {

// Plays through a fixed set of prepared headers. A slot is free when queued_ is false or the
// device has set WHDR_DONE. Acquire notes the slot it hands out in current_ and Commit writes that
// one, so the two calls go in pairs.
class WaveOutput : public AudioOutput {
 public:
  ~WaveOutput() override { Close(); }

  bool Open(int rate, int channels, int latency_ms, int buffers, void* wake) override {
    rate_ = rate;
    channels_ = channels;
    WAVEFORMATEX fmt = Pcm16Format(rate, channels);
    if (waveOutGetNumDevs() == 0 ||
        waveOutOpen(&out_, WAVE_MAPPER, &fmt, reinterpret_cast<DWORD_PTR>(wake), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
      out_ = nullptr;
      return false;
    }
    // More and smaller buffers for the same latency: one returns sooner, and a late wake-up
    // still finds others queued.
    const int count = std::clamp(buffers, 2, kMaxBuffers);
    // The latency is split evenly, with at least one frame per buffer: 44100 Hz, 400 ms and 4
    // buffers give 4410 frames each.
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(rate) * latency_ms / count / 1000);
    count_ = count;
    for (int i = 0; i < count; ++i) {
      memory_[i].assign(frames * channels, 0);
      hdr_[i] = WAVEHDR{};
      hdr_[i].lpData = reinterpret_cast<LPSTR>(memory_[i].data());
      hdr_[i].dwBufferLength = static_cast<DWORD>(memory_[i].size() * sizeof(int16_t));
      // Keeps the full size for Acquire, since Commit overwrites dwBufferLength with the length
      // actually filled.
      hdr_[i].dwUser = frames;
      waveOutPrepareHeader(out_, &hdr_[i], sizeof hdr_[i]);
      queued_[i] = false;
    }
    return true;
  }

  int16_t* Acquire(size_t* frames) override {
    for (int i = 0; i < count_; ++i) {
      if (queued_[i] && !(hdr_[i].dwFlags & WHDR_DONE)) continue;
      queued_[i] = false;
      current_ = i;
      *frames = hdr_[i].dwUser;
      return memory_[i].data();
    }
    return nullptr;
  }

  bool Commit(size_t frames) override {
    WAVEHDR& h = hdr_[current_];
    h.dwBufferLength = static_cast<DWORD>(frames * channels_ * sizeof(int16_t));
    // Left over from the last round, the flag would make Acquire and Idle take the slot as already
    // returned.
    h.dwFlags &= ~WHDR_DONE;
    if (waveOutWrite(out_, &h, sizeof h) != MMSYSERR_NOERROR) return false;
    // Set only once the device has accepted the buffer; otherwise Idle would wait for one that
    // never comes back.
    queued_[current_] = true;
    return true;
  }

  bool Idle(bool) override {
    for (int i = 0; i < count_; ++i)
      if (queued_[i] && !(hdr_[i].dwFlags & WHDR_DONE)) return false;
    return true;
  }

  // Each returned buffer signals.
  int WaitMs(bool) const override { return 500; }

  uint64_t PlayedFrames() override {
    if (!out_) return 0;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    if (waveOutGetPosition(out_, &t, sizeof t) != MMSYSERR_NOERROR) return 0;
    // The device may answer in another unit than the one asked for and says so in wType, so bytes
    // and milliseconds are turned into frames here.
    if (t.wType == TIME_SAMPLES) return t.u.sample;
    if (t.wType == TIME_BYTES) return t.u.cb / (2 * channels_);
    if (t.wType == TIME_MS) return static_cast<uint64_t>(t.u.ms) * rate_ / 1000;
    return 0;
  }

  void Pause() override {
    waveOutPause(out_);
    paused_ = true;
  }
  void Resume() override {
    waveOutRestart(out_);
    paused_ = false;
  }
  void Reset() override {
    // Returns every buffer and restarts the count; a reset device plays again at once.
    waveOutReset(out_);
    if (paused_) waveOutPause(out_);
    for (bool& q : queued_) q = false;
  }
  void SetVolume(uint16_t amplitude) override {
    const DWORD amp = amplitude;
    // The low word is the left channel and the high word the right: 0x4000 becomes 0x40004000.
    waveOutSetVolume(out_, amp | amp << 16);
  }
  void Close() override {
    if (!out_) return;
    // The reset comes first because a header still queued cannot be unprepared, nor the device
    // closed. Clearing out_ at the end lets the destructor call Close again without effect.
    waveOutReset(out_);
    for (int i = 0; i < count_; ++i) waveOutUnprepareHeader(out_, &hdr_[i], sizeof hdr_[i]);
    waveOutClose(out_);
    out_ = nullptr;
  }
  OutputKind Kind() const override { return OutputKind::WaveOut; }

 private:
  static constexpr int kMaxBuffers = 8;
  HWAVEOUT out_ = nullptr;
  int rate_ = 0, channels_ = 0, count_ = 0, current_ = 0;
  bool paused_ = false;
  std::vector<int16_t> memory_[kMaxBuffers];
  WAVEHDR hdr_[kMaxBuffers]{};
  bool queued_[kMaxBuffers]{};
};

}  // namespace

std::unique_ptr<AudioOutput> MakeWaveOutput() { return std::make_unique<WaveOutput>(); }

}  // namespace quor
