#include "plugins/decoder/player_win.h"

#include <algorithm>
#include <future>
#include <vector>

#include "plugins/decoder/eq/sound_shaping_win.h"
#include "plugins/decoder/output/output_plan.h"
#include "plugins/decoder/output/outputs_win.h"

namespace quor {

Player::~Player() { Close(); }

void Player::Start(std::unique_ptr<PcmSource> source, int buffer_ms, int buffers, int volume,
                   ChannelChoice choice, OutputKind kind) {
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
      out_->SetVolume(amplitude_);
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
    // What is queued ahead of the device (twice the buffer length; a WASAPI device may round
    // its buffer up) and the samples a reader asks for.
    std::lock_guard<std::mutex> v(vis_lock_);
    vis_.Reset(static_cast<size_t>(rate_) * buffer_ms_ / 1000 * 4 + 2048, channels_);
  }
  // Set before the thread runs: a very short source may end before the device result is back.
  state_ = PlayState::Playing;
  // The device is opened on the playback thread (WASAPI wants COM there), but waited for here
  // so that a missing device is known when play_file returns.
  std::promise<bool> opened;
  std::future<bool> result = opened.get_future();
  thread_ = std::thread([this, kind, &opened] { Run(kind, &opened); });
  if (!result.get()) {
    thread_.join();
    source_.reset();
    CloseHandle(wake_);
    wake_ = nullptr;
    state_ = PlayState::NoDevice;
  }
}

bool Player::OpenOutput(OutputKind kind) {
  std::unique_ptr<AudioOutput> out = MakeOutput(kind);
  if (!out->Open(rate_, channels_, buffer_ms_ * 2, buffers_, wake_)) {
    out->Close();
    return false;
  }
  out->SetVolume(amplitude_);
  std::lock_guard<std::mutex> g(lock_);
  out_ = std::move(out);
  return true;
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
  out_->Pause();
  paused_ = true;
  state_ = PlayState::Paused;
}

void Player::Resume() {
  std::lock_guard<std::mutex> g(lock_);
  if (!out_ || state_ != PlayState::Paused) return;
  out_->Resume();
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
  if (out_) out_->SetVolume(amplitude_);
}

void Player::SetChannels(ChannelChoice choice) { choice_ = static_cast<int>(choice); }

PlayState Player::State() { return state_; }

int Player::VisSamples(int16_t* out, int count) {
  std::lock_guard<std::mutex> g(lock_);
  if (!out_ || count <= 0 || state_ != PlayState::Playing) return 0;
  const uint64_t played = out_->PlayedFrames();
  std::lock_guard<std::mutex> v(vis_lock_);
  return vis_.Read(played, out, count);
}

uint64_t Player::DevicePlayedMs() {
  if (!out_ || rate_ <= 0) return 0;
  return out_->PlayedFrames() * 1000 / rate_;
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
        // The device has played everything: its count restarts with the new song.
        out_->Reset();
        {
          std::lock_guard<std::mutex> v(vis_lock_);
          vis_.Restart();
        }
        base_ms_ = 0;
        device_base_ms_ = 0;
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

bool Player::FillAndWrite(int16_t* samples, size_t frames) {
  size_t got = 0;
  while (got < frames) {
    size_t n = source_->Read(samples + got * channels_, frames - got);
    if (n == 0) break;
    got += n;
  }
  if (got == 0) return false;
  ApplyChannelChoice(samples, got, channels_, static_cast<ChannelChoice>(choice_.load()));
  ShapeSound(samples, got, channels_, rate_);
  {
    std::lock_guard<std::mutex> v(vis_lock_);
    vis_.Keep(samples, got);
  }
  // A piece the device refuses never plays: treat it as the end of the audio.
  return out_->Commit(got);
}

void Player::Run(OutputKind kind, std::promise<bool>* opened) {
  // Named for profilers and debuggers (Windows 10 and later; looked up, as older systems lack it).
  using SetName = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  if (auto set_name = reinterpret_cast<SetName>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription"))))
    set_name(GetCurrentThread(), L"quor_playback");
  // Little work per wake-up, and it must not wait behind busy threads: a late refill is a gap.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const bool ok = OpenOutput(kind) || OpenOutput(OtherOutput(kind));
  opened->set_value(ok);  // `opened` is gone once Start has the value
  if (!ok) return;
  bool at_end = false;
  progress_ms_ = 0;
  progress_at_ = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(lock_);
      if (quit_) break;
      if (seek_to_ >= 0) {
        // The reset drops what is queued and restarts the device's count at zero.
        out_->Reset();
        {
          std::lock_guard<std::mutex> v(vis_lock_);
          vis_.Restart();
        }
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
    while (!at_end) {
      size_t frames = 0;
      int16_t* place = out_->Acquire(&frames);
      if (!place) break;
      if (!FillAndWrite(place, frames)) at_end = true;
    }
    const bool any_queued = !out_->Idle(at_end);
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
    // Woken by the device as room frees up (there the timeout only serves the stall check), or
    // by the clock for a device that does not signal.
    WaitForSingleObject(wake_, static_cast<DWORD>(out_->WaitMs(at_end)));
  }
  std::unique_ptr<AudioOutput> out;
  {
    std::lock_guard<std::mutex> g(lock_);
    out = std::move(out_);
  }
  // Closed on this thread: WASAPI's COM belongs to it.
  out->Close();
}

}  // namespace quor
