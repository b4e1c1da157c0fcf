// What was sent to the device lately, for the visualisation. The playback thread copies each
// buffer in as it is (a copy, no per-sample work); the mix to mono is done only for the few
// hundred samples a reader asks for, so nothing is spent while no one looks.
// Not locked: the Player guards it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quor {

class VisRing {
 public:
  // Room for `frames` frames of `channels` channels; forgets everything.
  void Reset(size_t frames, int channels);
  // The frame count restarts at zero (the device's count restarted); the samples are dropped.
  void Restart() { written_ = 0; }
  void Keep(const int16_t* samples, size_t frames);
  // The `count` frames before frame `played` (the device's count), mixed to mono, oldest first,
  // as far as they are still held; how many.
  int Read(uint64_t played, int16_t* out, int count) const;
  uint64_t Written() const { return written_; }

 private:
  std::vector<int16_t> ring_;  // interleaved
  size_t frames_ = 0;
  int channels_ = 1;
  uint64_t written_ = 0;
};

}  // namespace quor
