// 16-bit interleaved PCM to the format a shared-mode device mixes in, when the device does not
// convert by itself: sample type, channel count and rate (linear interpolation: the device's
// own mixer resamples no better in shared mode). One object per stream; it keeps the last frame
// and the phase between calls so that pieces join without a click.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quor {

enum class SampleKind { Int16, Int32, Float32 };

struct DeviceFormat {
  int rate = 0;
  int channels = 0;
  SampleKind kind = SampleKind::Int16;
};

// Bytes per sample of a kind.
int SampleBytes(SampleKind kind);

class PcmConverter {
 public:
  // False when either side is unusable (no rate or channels).
  bool Setup(int src_rate, int src_channels, DeviceFormat device);
  // Forgets the last frame and the phase (after a seek or a reset of the device).
  void Reset();
  // Frames `in_frames` input frames give, in the current state.
  size_t OutFrames(size_t in_frames) const;
  // The most input frames whose output fits in `out_room` frames.
  size_t InFramesFor(size_t out_room) const;
  // Writes OutFrames(in_frames) frames to `out`; returns that count.
  size_t Convert(const int16_t* in, size_t in_frames, void* out);

 private:
  void Put(const int32_t* frame, uint8_t* out) const;  // one frame, device channels
  void Map(const int16_t* in, int32_t* out) const;     // one frame to device channels
  int src_rate_ = 0, src_channels_ = 0;
  DeviceFormat dev_;
  // Resampling: the position of the next output, in 1/dev_.rate input frames, counted from
  // the frame kept from the previous call (index 0; this call's frames follow it).
  uint64_t phase_ = 0;
  int32_t prev_[8] = {};
};

}  // namespace quor
