// One file playing through waveOut on a playback thread with two buffers.
// The shell's thread calls every public function; the playback thread owns the source and
// the device's buffers. The device handle and the position bookkeeping are shared under `lock_`.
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
  void Start(std::unique_ptr<PcmSource> source, int buffer_ms, int volume, ChannelChoice choice);
  void Stop();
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
  void Run();
  bool FillAndWrite(WAVEHDR* hdr);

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
  int buffer_ms_ = 300;
  // What was sent to the device since its last reset, mixed to mono, for the visualisation.
  std::mutex vis_lock_;
  std::vector<int16_t> vis_ring_;
  uint64_t vis_written_ = 0;  // frames sent since the device's count restarted
  void KeepForVis(const int16_t* samples, size_t frames);
  uint64_t DeviceFrames();    // under lock_
};

}  // namespace quor
