/*
 * Holds the latest frames in a ring where frame number n sits in slot n % frames_. Keep advances
 * written_, and Read turns a device position into the frames just before it, so both counts must
 * restart together.
 */
#include "plugins/decoder/output/vis_ring.h"

#include <algorithm>
#include <cstring>

namespace quor {

void VisRing::Reset(size_t frames, int channels) {
  channels_ = std::max(channels, 1);
  frames_ = frames;
  ring_.assign(frames_ * channels_, 0);
  written_ = 0;
}

void VisRing::Keep(const int16_t* samples, size_t frames) {
  if (frames_ == 0) return;
  // Only the tail fits, but the skipped frames still count, or numbers would drift from the
  // device's.
  if (frames > frames_) {
    samples += (frames - frames_) * channels_;
    written_ += frames - frames_;
    frames = frames_;
  }
  const size_t at = static_cast<size_t>(written_ % frames_);
  const size_t first = std::min(frames, frames_ - at);
  std::memcpy(&ring_[at * channels_], samples, first * channels_ * sizeof(int16_t));
  if (first < frames)
    std::memcpy(&ring_[0], samples + first * channels_, (frames - first) * channels_ * sizeof(int16_t));
  written_ += frames;
}

int VisRing::Read(uint64_t played, int16_t* out, int count) const {
  if (frames_ == 0 || count <= 0) return 0;
  const uint64_t end = std::min(played, written_);
  const uint64_t oldest = written_ > frames_ ? written_ - frames_ : 0;
  const uint64_t want = static_cast<uint64_t>(count);
  // With 4 slots, 10 written, played 9 and count 5, oldest is 6, so frames 6 to 8 come back.
  const uint64_t start = std::max<uint64_t>(end >= want ? end - want : 0, oldest);
  int n = 0;
  for (uint64_t i = start; i < end; ++i) {
    const int16_t* f = &ring_[static_cast<size_t>(i % frames_) * channels_];
    int sum = 0;
    for (int c = 0; c < channels_; ++c) sum += f[c];
    out[n++] = static_cast<int16_t>(sum / channels_);
  }
  return n;
}

}  // namespace quor
