// The "now playing" text: what a streaming program shows of the player, rebuilt from each
// report of the player's data and written only when it differs from what was last written.
#pragma once
#include <cstdint>
#include <string>

namespace quor {

struct PlayerReport {
  std::string title;  // UTF-8
  std::string path;   // UTF-8
  std::string time_text, length_text;
  int32_t state = 3;  // 1 playing, 2 paused, 3 stopped
};

// Four lines, UTF-8, each ending in "\r\n": title, "time / length" (empty when the player gave
// no texts), state word, file path.
std::string NowPlayingText(const PlayerReport& r);

// Remembers the last text written; Changed() says whether `text` must be written.
class ChangeFilter {
 public:
  bool Changed(const std::string& text) const { return !has_ || text != last_; }
  void Written(const std::string& text) { last_ = text; has_ = true; }
  void Forget() { has_ = false; last_.clear(); }

 private:
  std::string last_;
  bool has_ = false;
};

}  // namespace quor
