// One file playing through a sound device (shared-mode WASAPI or waveOut, see AudioOutput) on a
// playback thread at a raised priority, refilled as room frees up.
// The shell's thread calls every public function; the playback thread owns the source, opens
// and closes the device and fills it. The device and the position bookkeeping are shared under
// `lock_`.
// The track ends (state Ended, position = length) when its last sample has played, when the
// source stops yielding audio or fails, when the device refuses a buffer or makes no progress
// for two seconds, and after a seek to the end; the end callback then runs on the playback thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/decoder/output/audio_output.h"
#include "plugins/decoder/output/vis_ring.h"
#include "plugins/decoder/pcm.h"
#include "plugins/decoder/sources_win.h"

namespace quor {

enum class PlayState { Idle, Playing, Paused, Ended, NoDevice };

class Player {
 public:
  ~Player();
  // Starts a source playing (the previous one is stopped) on the `kind` of device, or on the
  // other kind where that one does not open. Twice `buffer_ms` of sound may be queued; waveOut
  // cuts it in `buffers` (2-8) pieces. A device left open by a track that played to its end
  // takes the next source of the same rate and channels at once (no close and reopen between
  // songs).
  void Start(std::unique_ptr<PcmSource> source, int buffer_ms, int buffers, int volume,
             ChannelChoice choice, OutputKind kind);
  // Called on the playback thread when a track reaches its end by itself (not after Stop).
  void SetEndCallback(void (*on_end)()) { on_end_ = on_end; }
  // Stops playing. A device kept open after a track's end stays open for its next source; it
  // closes by itself within a second when none comes.
  void Stop();
  // Stops playing and closes the device (unload, a source of another format).
  void Close();
  void Pause();
  void Resume();
  void Seek(uint32_t ms);
  void SetVolume(int volume);
  void SetChannels(ChannelChoice choice);
  uint32_t PositionMs();
  PlayState State();
  // The last `count` samples the device has played, mixed to mono, oldest first; how many.
  int VisSamples(int16_t* out, int count);

 private:
  static constexpr int kMaxBuffers = 8;
  void Run(OutputKind kind, std::promise<bool>* opened);
  bool OpenOutput(OutputKind kind);
  // One refill: false at the end of the audio or when the device refused it.
  bool FillAndWrite(int16_t* samples, size_t frames);
  uint64_t DevicePlayedMs();  // under lock_
  bool DeviceStalled(bool any_queued);

  std::unique_ptr<PcmSource> source_;
  std::thread thread_;
  HANDLE wake_ = nullptr;  // device callback and commands
  std::mutex lock_;
  std::unique_ptr<AudioOutput> out_;  // set while the playback thread holds a device
  uint32_t base_ms_ = 0;            // position at the last device reset
  int rate_ = 0, channels_ = 0;
  int64_t seek_to_ = -1;            // pending seek
  bool quit_ = false;
  bool paused_ = false;
  std::atomic<PlayState> state_{PlayState::Idle};
  std::atomic<int> choice_{0};
  uint16_t amplitude_ = 0xFFFF;
  uint32_t length_ms_ = 0;
  int buffer_ms_ = 300;  // per pair of buffers: the total latency is twice this
  int buffers_ = 4;
  void (*on_end_)() = nullptr;
  bool parked_ = false;                 // the thread keeps the device open after an end
  std::unique_ptr<PcmSource> next_;     // handed to a parked thread
  uint64_t device_base_ms_ = 0;         // the device's count when the current source began
  bool AwaitNextSource();
  // Playback thread only: the device's count when it last moved, and when (GetTickCount64).
  uint64_t progress_ms_ = 0, progress_at_ = 0;
  // What was sent to the device since its last reset, for the visualisation.
  std::mutex vis_lock_;
  VisRing vis_;
};

}  // namespace quor
