// Shared-mode WASAPI behind AudioOutput. Event-driven: the device signals the Player's wake
// event once per device period; the thread writes only when a refill's worth is free, so most
// wakes return at once. Polled: no event; the thread wakes a few times per buffer and fills
// what has freed up (under Wine each event is a wineserver call and a wake-up, 100 a second). Our 16-bit format is asked for first with the system's own conversion;
// where that is refused, the device's mix format is taken and PcmConverter converts.
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "plugins/decoder/output/output_plan.h"
#include "plugins/decoder/output/outputs_win.h"
#include "plugins/decoder/output/pcm_convert.h"

namespace quor {

namespace {

template <typename T>
void Release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT: the format tag in the base GUID's first field.
bool SubtypeIs(const GUID& g, WORD tag) {
  static constexpr GUID kBase = {0, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  GUID base = g;
  base.Data1 = 0;
  return g.Data1 == tag && IsEqualGUID(base, kBase);
}

// The sample kind of a device's mix format, false when we cannot write it.
bool KindOf(const WAVEFORMATEX* f, SampleKind* kind) {
  WORD tag = f->wFormatTag;
  if (tag == WAVE_FORMAT_EXTENSIBLE && f->cbSize >= 22) {
    const auto* x = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(f);
    if (SubtypeIs(x->SubFormat, WAVE_FORMAT_IEEE_FLOAT)) tag = WAVE_FORMAT_IEEE_FLOAT;
    else if (SubtypeIs(x->SubFormat, WAVE_FORMAT_PCM)) tag = WAVE_FORMAT_PCM;
  }
  if (tag == WAVE_FORMAT_IEEE_FLOAT && f->wBitsPerSample == 32) *kind = SampleKind::Float32;
  else if (tag == WAVE_FORMAT_PCM && f->wBitsPerSample == 16) *kind = SampleKind::Int16;
  else if (tag == WAVE_FORMAT_PCM && f->wBitsPerSample == 32) *kind = SampleKind::Int32;
  else return false;
  return true;
}

class WasapiOutput : public AudioOutput {
 public:
  explicit WasapiOutput(bool polled) : polled_(polled) {}
  ~WasapiOutput() override { Close(); }

  bool Open(int rate, int channels, int latency_ms, int, void* wake) override {
    rate_ = rate;
    channels_ = channels;
    const HRESULT co = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    com_ = SUCCEEDED(co);
    if (FAILED(co) && co != RPC_E_CHANGED_MODE) return false;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator_))) ||
        FAILED(enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, &device_))) {
      Close();
      return false;
    }
    if (!Initialize(latency_ms, static_cast<HANDLE>(wake))) {
      Close();
      return false;
    }
    return true;
  }

  int16_t* Acquire(size_t* frames) override {
    if (lost_) {
      // Handed out once more so that Commit can report the loss.
      *frames = 1;
      return staging_.data();
    }
    UINT32 padding = 0;
    const HRESULT hr = client_->GetCurrentPadding(&padding);
    if (FAILED(hr)) {
      lost_ = true;
      *frames = 1;
      return staging_.data();
    }
    const UINT32 room = buffer_frames_ - std::min(padding, buffer_frames_);
    // A stream not yet started takes the whole buffer; a running one is refilled in pieces.
    if (room == 0 || (started_ && !polled_ && room < refill_frames_)) return nullptr;
    const size_t in = std::min(converter_.InFramesFor(room), staging_.size() / channels_);
    if (in == 0) return nullptr;
    *frames = in;
    return staging_.data();
  }

  bool Commit(size_t frames) override {
    if (lost_) return false;
    const UINT32 out = static_cast<UINT32>(converter_.OutFrames(frames));
    if (out > 0) {
      BYTE* data = nullptr;
      if (FAILED(render_->GetBuffer(out, &data))) {
        lost_ = true;
        return false;
      }
      converter_.Convert(staging_.data(), frames, data);
      if (FAILED(render_->ReleaseBuffer(out, 0))) {
        lost_ = true;
        return false;
      }
    }
    written_ += frames;
    end_at_ = written_;
    if (!started_ && !paused_) {
      if (FAILED(client_->Start())) {
        lost_ = true;
        return false;
      }
      // A pause from the shell's thread may have come between the check and the start.
      if (paused_) client_->Stop();
    }
    started_ = true;  // holds sound: a resume starts it
    return true;
  }

  // Played out when the clock has passed the last frame committed. Winepulse keeps a tail
  // shorter than its period queued until more comes, so the device is fed silence meanwhile.
  bool Idle(bool draining) override {
    if (lost_) return true;
    // The clock may stop a resampler's frame short of the end.
    if (PlayedFrames() + static_cast<uint64_t>(rate_) / 100 >= end_at_) return true;
    if (!draining) return false;
    UINT32 padding = 0;
    if (FAILED(client_->GetCurrentPadding(&padding))) return true;
    const UINT32 room = buffer_frames_ - std::min(padding, buffer_frames_);
    BYTE* data = nullptr;
    if (room > 0 && SUCCEEDED(render_->GetBuffer(room, &data)) &&
        SUCCEEDED(render_->ReleaseBuffer(room, AUDCLNT_BUFFERFLAGS_SILENT)))
      written_ += converter_.InFramesFor(room);
    return false;
  }

  int WaitMs(bool draining) const override {
    if (!polled_) return 500;  // the event comes every device period
    return draining ? 10 : poll_ms_;
  }

  uint64_t PlayedFrames() override {
    UINT64 pos = 0;
    if (!clock_ || clock_freq_ == 0 || FAILED(clock_->GetPosition(&pos, nullptr))) return 0;
    return static_cast<uint64_t>(static_cast<double>(pos) * rate_ / static_cast<double>(clock_freq_));
  }

  void Pause() override {
    paused_ = true;
    if (client_) client_->Stop();
  }
  void Resume() override {
    paused_ = false;
    if (client_ && started_) client_->Start();
  }
  void Reset() override {
    if (!client_) return;
    client_->Stop();
    client_->Reset();
    converter_.Reset();
    written_ = end_at_ = 0;
    // Started again by the next Commit, unless paused.
    started_ = false;
  }
  void SetVolume(uint16_t amplitude) override {
    if (!volume_) return;
    std::vector<float> levels(static_cast<size_t>(device_channels_), amplitude / 65535.0f);
    volume_->SetAllVolumes(static_cast<UINT32>(levels.size()), levels.data());
  }
  void Close() override {
    if (client_) client_->Stop();
    Release(volume_);
    Release(clock_);
    Release(render_);
    Release(client_);
    Release(device_);
    Release(enumerator_);
    if (com_) CoUninitialize();
    com_ = false;
  }
  OutputKind Kind() const override { return OutputKind::Wasapi; }

 private:
  // Our format with the system converting, then our format as it is, then the mix format
  // converted here. Each try on a fresh client: one that failed to initialise is spent.
  bool Initialize(int latency_ms, HANDLE wake) {
    WAVEFORMATEX ours = Pcm16Format(rate_, channels_);
    const DWORD kEvent = (polled_ ? 0 : AUDCLNT_STREAMFLAGS_EVENTCALLBACK) | AUDCLNT_STREAMFLAGS_NOPERSIST;
    constexpr DWORD kConvert = AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    for (int attempt = 0; attempt < 3; ++attempt) {
      Release(client_);
      if (FAILED(device_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                   reinterpret_cast<void**>(&client_))))
        return false;
      REFERENCE_TIME period = 0, minimum = 0;
      if (FAILED(client_->GetDevicePeriod(&period, &minimum)) || period <= 0) period = 100000;
      const WasapiPlan plan = PlanWasapi(latency_ms, static_cast<int>(period / 10000));
      const REFERENCE_TIME duration = static_cast<REFERENCE_TIME>(plan.buffer_ms) * 10000;
      DeviceFormat dev{rate_, channels_, SampleKind::Int16};
      HRESULT hr = E_FAIL;
      if (attempt < 2) {
        hr = client_->Initialize(AUDCLNT_SHAREMODE_SHARED, kEvent | (attempt == 0 ? kConvert : 0),
                                 duration, 0, &ours, nullptr);
      } else {
        WAVEFORMATEX* mix = nullptr;
        if (FAILED(client_->GetMixFormat(&mix)) || !mix) return false;
        const bool usable = KindOf(mix, &dev.kind);
        dev.rate = static_cast<int>(mix->nSamplesPerSec);
        dev.channels = mix->nChannels;
        if (usable) hr = client_->Initialize(AUDCLNT_SHAREMODE_SHARED, kEvent, duration, 0, mix, nullptr);
        CoTaskMemFree(mix);
      }
      if (FAILED(hr)) continue;
      device_channels_ = dev.channels;
      if (!converter_.Setup(rate_, channels_, dev) || (!polled_ && FAILED(client_->SetEventHandle(wake))) ||
          FAILED(client_->GetBufferSize(&buffer_frames_)) ||
          FAILED(client_->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&render_))) ||
          FAILED(client_->GetService(__uuidof(IAudioClock), reinterpret_cast<void**>(&clock_))) ||
          FAILED(clock_->GetFrequency(&clock_freq_)))
        return false;
      client_->GetService(__uuidof(IAudioStreamVolume), reinterpret_cast<void**>(&volume_));
      refill_frames_ = static_cast<UINT32>(static_cast<int64_t>(dev.rate) * plan.refill_ms / 1000);
      poll_ms_ = plan.poll_ms;
      staging_.assign(static_cast<size_t>(converter_.InFramesFor(buffer_frames_) + 1) * channels_, 0);
      return true;
    }
    return false;
  }

  IMMDeviceEnumerator* enumerator_ = nullptr;
  IMMDevice* device_ = nullptr;
  IAudioClient* client_ = nullptr;
  IAudioRenderClient* render_ = nullptr;
  IAudioClock* clock_ = nullptr;
  IAudioStreamVolume* volume_ = nullptr;
  UINT64 clock_freq_ = 0;
  UINT32 buffer_frames_ = 0, refill_frames_ = 0;
  // Since the last reset, at our rate: all frames written (silence too), and where the last
  // frame of sound ends.
  uint64_t written_ = 0, end_at_ = 0;
  int rate_ = 0, channels_ = 0, device_channels_ = 0;
  const bool polled_;
  int poll_ms_ = 100;
  bool com_ = false, lost_ = false;
  std::atomic<bool> started_{false}, paused_{false};  // Pause and Resume come from the shell
  PcmConverter converter_;
  std::vector<int16_t> staging_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeWasapiOutput(bool polled) { return std::make_unique<WasapiOutput>(polled); }

}  // namespace quor
