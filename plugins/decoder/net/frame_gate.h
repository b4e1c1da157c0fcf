// Lets only whole MP3 frames through to the codec: a stream is taken up at a frame that the
// next frame confirms, and every later frame must match the first one's version, rate and
// channels. Bytes between frames (garbage after a lying metadata length, the seam of a new
// connection) are dropped. Holds at most two frames. One thread feeds one gate.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/decoder/mp3_format.h"

namespace quor::net {

class FrameGate {
 public:
  // Appends the whole frames found in `data` (with what was held before) to `out`.
  void Feed(const uint8_t* data, size_t n, std::vector<uint8_t>* out);
  // A new connection of a live stream: what is held is dropped, the next frame confirmed anew.
  void Restart();
  const std::optional<Mp3Header>& first() const { return first_; }
  uint64_t dropped() const { return dropped_; }
  size_t held() const { return buf_.size(); }

 private:
  bool Matches(const Mp3Header& h) const;

  std::vector<uint8_t> buf_;
  std::optional<Mp3Header> first_;
  bool locked_ = false;  // buf_ starts at a frame that follows a matching one
  uint64_t dropped_ = 0;
};

}  // namespace quor::net
