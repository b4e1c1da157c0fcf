#include "plugins/decoder/player_win.h"

#include <mmsystem.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "plugins/decoder/eq/sound_shaping_win.h"

namespace quor {

Player::~Player() { Close(); }

void Player::Start(std::unique_ptr<PcmSource> source, int buffer_ms, int buffers, int volume,
                   ChannelChoice choice) {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (parked_ && out_ && source->Rate() == rate_ && source->Channels() == channels_) {
      length_ms_ = source->LengthMs();
      // The new song's position starts now, before the thread takes it over.
      base_ms_ = 0;
      device_base_ms_ = DevicePlayedMs();
      next_ = std::move(source);
      parked_ = false;
      paused_ = false;
      seek_to_ = -1;
      amplitude_ = VolumeToAmplitude(volume);
      choice_ = static_cast<int>(choice);
      const DWORD amp = amplitude_;
      waveOutSetVolume(out_, amp | amp << 16);
      state_ = PlayState::Playing;
      SetEvent(wake_);
      return;
    }
  }
  Close();
  source_ = std::move(source);
  rate_ = source_->Rate();
  channels_ = source_->Channels();
  length_ms_ = source_->LengthMs();
  buffer_ms_ = std::clamp(buffer_ms, 50, 2000);
  buffers_ = std::clamp(buffers, 2, kMaxBuffers);
  base_ms_ = 0;
  device_base_ms_ = 0;
  seek_to_ = -1;
  quit_ = false;
  paused_ = false;
  amplitude_ = VolumeToAmplitude(volume);
  choice_ = static_cast<int>(choice);
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  {
    // Two buffers may be queued ahead of what the device plays.
    std::lock_guard<std::mutex> v(vis_lock_);
    vis_ring_.assign(static_cast<size_t>(rate_) * buffer_ms_ / 1000 * 2 + 1024, 0);
    vis_written_ = 0;
  }
  WAVEFORMATEX fmt{};
  fmt.wFormatTag = WAVE_FORMAT_PCM;
  fmt.nChannels = static_cast<WORD>(channels_);
  fmt.nSamplesPerSec = static_cast<DWORD>(rate_);
  fmt.wBitsPerSample = 16;
  fmt.nBlockAlign = static_cast<WORD>(2 * channels_);
  fmt.nAvgBytesPerSec = fmt.nSamplesPerSec * fmt.nBlockAlign;
  // Opened here, not on the thread, so a missing device is known when play_file returns.
  if (waveOutGetNumDevs() == 0 ||
      waveOutOpen(&out_, WAVE_MAPPER, &fmt, reinterpret_cast<DWORD_PTR>(wake_), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    out_ = nullptr;
    source_.reset();
    CloseHandle(wake_);
    wake_ = nullptr;
    state_ = PlayState::NoDevice;
    return;
  }
  const DWORD amp = amplitude_;
  waveOutSetVolume(out_, amp | amp << 16);
  state_ = PlayState::Playing;
  thread_ = std::thread([this] { Run(); });
}

void Player::Stop() {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (parked_) {
      if (state_ != PlayState::Ended) state_ = PlayState::Idle;
      return;
    }
  }
  Close();
}

void Player::Close() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> g(lock_);
      quit_ = true;
    }
    SetEvent(wake_);
    thread_.join();
  }
  if (wake_) CloseHandle(wake_);
  wake_ = nullptr;
  source_.reset();
  next_.reset();
  parked_ = false;
  if (state_ != PlayState::NoDevice) state_ = PlayState::Idle;
}

void Player::Pause() {
  std::lock_guard<std::mutex> g(lock_);
  if (!out_ || state_ != PlayState::Playing) return;
  waveOutPause(out_);
  paused_ = true;
  state_ = PlayState::Paused;
}

void Player::Resume() {
  std::lock_guard<std::mutex> g(lock_);
  if (!out_ || state_ != PlayState::Paused) return;
  waveOutRestart(out_);
  paused_ = false;
  state_ = PlayState::Playing;
}

void Player::Seek(uint32_t ms) {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!out_ || parked_ || state_ == PlayState::Ended) return;
    seek_to_ = std::min(ms, length_ms_);
  }
  SetEvent(wake_);
}

void Player::SetVolume(int volume) {
  std::lock_guard<std::mutex> g(lock_);
  amplitude_ = VolumeToAmplitude(volume);
  const DWORD amp = amplitude_;
  if (out_) waveOutSetVolume(out_, amp | amp << 16);
}

void Player::SetChannels(ChannelChoice choice) { choice_ = static_cast<int>(choice); }

PlayState Player::State() { return state_; }

uint64_t Player::DeviceFrames() {
  if (!out_ || rate_ <= 0) return 0;
  MMTIME t{};
  t.wType = TIME_SAMPLES;
  if (waveOutGetPosition(out_, &t, sizeof t) != MMSYSERR_NOERROR) return 0;
  if (t.wType == TIME_SAMPLES) return t.u.sample;
  if (t.wType == TIME_BYTES) return t.u.cb / (2 * channels_);
  if (t.wType == TIME_MS) return static_cast<uint64_t>(t.u.ms) * rate_ / 1000;
  return 0;
}

void Player::KeepForVis(const int16_t* samples, size_t frames) {
  std::lock_guard<std::mutex> v(vis_lock_);
  const size_t size = vis_ring_.size();
  if (size == 0) return;
  for (size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels_; ++c) sum += samples[f * channels_ + c];
    vis_ring_[(vis_written_ + f) % size] = static_cast<int16_t>(sum / channels_);
  }
  vis_written_ += frames;
}

int Player::VisSamples(int16_t* out, int count) {
  std::lock_guard<std::mutex> g(lock_);
  if (!out_ || count <= 0 || state_ != PlayState::Playing) return 0;
  const uint64_t played = DeviceFrames();
  std::lock_guard<std::mutex> v(vis_lock_);
  const size_t size = vis_ring_.size();
  const uint64_t end = std::min(played, vis_written_);
  const uint64_t oldest = vis_written_ > size ? vis_written_ - size : 0;
  const uint64_t start = std::max<uint64_t>(end >= static_cast<uint64_t>(count) ? end - count : 0, oldest);
  int n = 0;
  for (uint64_t i = start; i < end; ++i) out[n++] = vis_ring_[i % size];
  return n;
}

uint64_t Player::DevicePlayedMs() {
  MMTIME t{};
  t.wType = TIME_SAMPLES;
  uint64_t played_ms = 0;
  if (out_ && waveOutGetPosition(out_, &t, sizeof t) == MMSYSERR_NOERROR) {
    if (t.wType == TIME_SAMPLES) played_ms = static_cast<uint64_t>(t.u.sample) * 1000 / rate_;
    else if (t.wType == TIME_BYTES) played_ms = static_cast<uint64_t>(t.u.cb) * 1000 / (rate_ * 2 * channels_);
    else if (t.wType == TIME_MS) played_ms = t.u.ms;
  }
  return played_ms;
}

uint32_t Player::PositionMs() {
  std::lock_guard<std::mutex> g(lock_);
  if (state_ == PlayState::Ended) return length_ms_;
  if (!out_ || parked_) return 0;
  if (seek_to_ >= 0) return static_cast<uint32_t>(seek_to_);
  // The length itself means the end: until the last sample has played, stay short of it even
  // for skins that take two units short of the length as the end.
  const uint64_t played = DevicePlayedMs();
  const uint64_t pos = base_ms_ + (played > device_base_ms_ ? played - device_base_ms_ : 0);
  if (length_ms_ == 0) return static_cast<uint32_t>(pos);  // a live stream has no end
  return static_cast<uint32_t>(std::min<uint64_t>(pos, length_ms_ > 3 ? length_ms_ - 3 : 0));
}

// A device whose count stands still for 2 s while buffers wait (and nothing is paused) will
// never return them: the track is over rather than "playing" in silence for ever.
bool Player::DeviceStalled(bool any_queued) {
  const uint64_t now = GetTickCount64();
  uint64_t played = 0;
  bool paused = false;
  {
    std::lock_guard<std::mutex> g(lock_);
    played = DevicePlayedMs();
    paused = paused_;
  }
  if (paused || !any_queued || played != progress_ms_ || progress_at_ == 0) {
    progress_ms_ = played;
    progress_at_ = now;
    return false;
  }
  return now - progress_at_ >= 2000;
}

// After an end: waits up to a second for Start to hand over the next source. True with the new
// source in place; false (the device to be closed) on timeout or quit.
bool Player::AwaitNextSource() {
  const uint64_t until = GetTickCount64() + 1000;
  for (;;) {
    {
      std::lock_guard<std::mutex> g(lock_);
      if (quit_) {
        parked_ = false;
        return false;
      }
      if (next_) {
        source_ = std::move(next_);
        base_ms_ = 0;
        device_base_ms_ = DevicePlayedMs();
        return true;
      }
      if (GetTickCount64() >= until) {
        parked_ = false;
        return false;
      }
    }
    WaitForSingleObject(wake_, 100);
  }
}

bool Player::FillAndWrite(WAVEHDR* hdr) {
  const size_t frames = hdr->dwUser;  // capacity in frames
  auto* samples = reinterpret_cast<int16_t*>(hdr->lpData);
  size_t got = 0;
  while (got < frames) {
    size_t n = source_->Read(samples + got * channels_, frames - got);
    if (n == 0) break;
    got += n;
  }
  if (got == 0) return false;
  ApplyChannelChoice(samples, got, channels_, static_cast<ChannelChoice>(choice_.load()));
  ShapeSound(samples, got, channels_, rate_);
  KeepForVis(samples, got);
  hdr->dwBufferLength = static_cast<DWORD>(got * channels_ * sizeof(int16_t));
  hdr->dwFlags &= ~WHDR_DONE;
  // A buffer the device refuses never comes back: treat it as the end of the audio.
  return waveOutWrite(out_, hdr, sizeof *hdr) == MMSYSERR_NOERROR;
}

void Player::Run() {
  // Named for profilers and debuggers (Windows 10 and later; looked up, as older systems lack it).
  using SetName = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  if (auto set_name = reinterpret_cast<SetName>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription"))))
    set_name(GetCurrentThread(), L"quor_playback");
  // Little work per wake-up, and it must not wait behind busy threads: a late refill is a gap.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  // The configured length covers two buffers' worth, split in more and smaller ones: the same
  // latency, but a buffer returns sooner and a late wake-up still finds others queued.
  const int count = buffers_;
  const size_t frames =
      std::max<size_t>(1, static_cast<size_t>(rate_) * buffer_ms_ * 2 / count / 1000);
  std::vector<int16_t> memory[kMaxBuffers];
  WAVEHDR hdr[kMaxBuffers]{};
  bool queued[kMaxBuffers]{};
  for (int i = 0; i < count; ++i) {
    memory[i].resize(frames * channels_);
    hdr[i].lpData = reinterpret_cast<LPSTR>(memory[i].data());
    hdr[i].dwBufferLength = static_cast<DWORD>(memory[i].size() * sizeof(int16_t));
    hdr[i].dwUser = frames;
    waveOutPrepareHeader(out_, &hdr[i], sizeof hdr[i]);
  }
  bool at_end = false;
  progress_ms_ = 0;
  progress_at_ = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(lock_);
      if (quit_) break;
      if (seek_to_ >= 0) {
        // The reset returns every buffer and restarts the device's count at zero.
        waveOutReset(out_);
        if (paused_) waveOutPause(out_);
        {
          std::lock_guard<std::mutex> v(vis_lock_);
          vis_written_ = 0;
        }
        for (bool& q : queued) q = false;
        g.unlock();
        const uint32_t reached = source_->Seek(static_cast<uint32_t>(seek_to_));
        g.lock();
        base_ms_ = reached;
        device_base_ms_ = 0;
        seek_to_ = -1;
        at_end = false;
        progress_at_ = 0;
      }
    }
    for (int i = 0; i < count; ++i) {
      if (queued[i] && !(hdr[i].dwFlags & WHDR_DONE)) continue;
      queued[i] = false;
      if (!at_end) {
        if (FillAndWrite(&hdr[i])) queued[i] = true;
        else at_end = true;
      }
    }
    const bool any_queued =
        std::any_of(std::begin(queued), std::end(queued), [](bool q) { return q; });
    const bool stalled = DeviceStalled(any_queued);
    if ((at_end && !any_queued) || stalled) {
      {
        std::lock_guard<std::mutex> g(lock_);
        if (seek_to_ >= 0) continue;
        state_ = PlayState::Ended;
        // A device that played everything may serve the next song; a stalled one may not.
        parked_ = !stalled;
      }
      if (on_end_) on_end_();
      if (stalled || !AwaitNextSource()) break;
      at_end = false;
      progress_at_ = 0;
      continue;
    }
    // Woken by each returned buffer; the timeout only serves the stall check.
    WaitForSingleObject(wake_, 500);
  }
  std::lock_guard<std::mutex> g(lock_);
  waveOutReset(out_);
  for (int i = 0; i < count; ++i) waveOutUnprepareHeader(out_, &hdr[i], sizeof hdr[i]);
  waveOutClose(out_);
  out_ = nullptr;
}

}  // namespace quor
