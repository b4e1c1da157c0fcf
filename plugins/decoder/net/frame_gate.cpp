/*
 * Collects input in buf_ and walks it with a cursor, parsing a header at each step and either
 * passing on a whole frame or moving one byte further. Whatever lies past the cursor when data
 * runs short stays for the next Feed.
 */
#include "plugins/decoder/net/frame_gate.h"

namespace quor::net {

bool FrameGate::Matches(const Mp3Header& h) const {
  return !first_ || (h.version == first_->version && h.sample_rate == first_->sample_rate &&
                     h.channels == first_->channels);
}

void FrameGate::Restart() {
  dropped_ += buf_.size();
  buf_.clear();
  locked_ = false;
}

void FrameGate::Feed(const uint8_t* data, size_t n, std::vector<uint8_t>* out) {
  buf_.insert(buf_.end(), data, data + n);
  size_t at = 0;
  while (buf_.size() - at >= 4) {
    std::optional<Mp3Header> h = ParseMp3Header(buf_.data() + at);
    bool ok = h && Matches(*h);
    if (ok && !locked_) {
      const size_t next = at + static_cast<size_t>(h->frame_bytes);
      // Nothing is consumed here, so the next Feed parses this same header again with more bytes
      // behind it.
      if (next + 4 > buf_.size()) break;  // the confirming header has not come yet
      std::optional<Mp3Header> h2 = ParseMp3Header(buf_.data() + next);
      ok = h2 && h2->version == h->version && h2->sample_rate == h->sample_rate &&
           h2->channels == h->channels;
      if (ok) {
        locked_ = true;
        // Set once and kept through Restart, so frames from a new connection must match it too.
        if (!first_) first_ = *h;
      }
    }
    if (!ok) {
      // After a mismatch the next candidate needs a confirming second header again.
      locked_ = false;
      ++at;
      ++dropped_;
      continue;
    }
    const size_t len = static_cast<size_t>(h->frame_bytes);
    if (buf_.size() - at < len) break;  // the rest of the frame has not come yet
    out->insert(out->end(), buf_.begin() + static_cast<std::ptrdiff_t>(at),
                buf_.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  }
  buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace quor::net
