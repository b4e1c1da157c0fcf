/*
 * Turns one player report into the text to be written, reading every state except 1 and 2 as
 * stopped.
 */
#include "plugins/tool/now_playing.h"

namespace quor {

std::string NowPlayingText(const PlayerReport& r) {
  const char* state = r.state == 1 ? "playing" : r.state == 2 ? "paused" : "stopped";
  std::string times;
  if (!r.time_text.empty() || !r.length_text.empty()) times = r.time_text + " / " + r.length_text;
  return r.title + "\r\n" + times + "\r\n" + state + "\r\n" + r.path + "\r\n";
}

}  // namespace quor
