// One file playing through waveOut on a playback thread with several buffers (four unless set
// otherwise), refilled as each returns, at a raised priority.
// The shell's thread calls every public function; the playback thread owns the source and
// the device's buffers. The device handle and the position bookkeeping are shared under `lock_`.
// The track ends (state Ended, position = length) when its last sample has played, when the
// source stops yielding audio or fails, when the device refuses a buffer or makes no progress
// for two seconds, and after a seek to the end; the end callback then runs on the playback thread.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/decoder/pcm.h"
#include "plugins/decoder/sources_win.h"

namespace quor {

enum class PlayState { Idle, Playing, Paused, Ended, NoDevice };

class Player {
 public:
  ~Player();
  // Starts a source playing (the previous one is stopped). `buffer_ms` is each buffer's length.
  // `buffers` (2-8) share twice `buffer_ms` of sound between them. A device left open by a
  // track that played to its end takes the next source of the same rate and channels at once
  // (no close and reopen between songs).
  void Start(std::unique_ptr<PcmSource> source, int buffer_ms, int buffers, int volume,
             ChannelChoice choice);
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
  void Run();
  bool FillAndWrite(WAVEHDR* hdr);
  uint64_t DevicePlayedMs();  // under lock_
  bool DeviceStalled(bool any_queued);

  std::unique_ptr<PcmSource> source_;
  std::thread thread_;
  HANDLE wake_ = nullptr;  // device callback and commands
  std::mutex lock_;
  HWAVEOUT out_ = nullptr;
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
  // What was sent to the device since its last reset, mixed to mono, for the visualisation.
  std::mutex vis_lock_;
  std::vector<int16_t> vis_ring_;
  uint64_t vis_written_ = 0;  // frames sent since the device's count restarted
  void KeepForVis(const int16_t* samples, size_t frames);
  uint64_t DeviceFrames();    // under lock_
};

}  // namespace quor
