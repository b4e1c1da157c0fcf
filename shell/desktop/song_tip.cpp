/*
 * Builds the tray tip and shortens it to a byte limit at a character boundary.
 */
#include "shell/desktop/song_tip.h"

namespace desktop {

std::string SongTip(std::string_view song, std::string_view idle_tip) {
  if (song.empty()) return std::string(idle_tip);
  return std::string(song) + " - Sonarelle";
}

std::string CutTip(std::string_view text, size_t max_bytes, bool (*is_lead)(unsigned char)) {
  size_t end = 0;
  while (end < text.size()) {
    // With 62 bytes kept and a limit of 63, a two-byte character is dropped whole.
    const size_t step = is_lead(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + step > max_bytes) break;
    end += step;
  }
  return std::string(text.substr(0, end));
}

}  // namespace desktop
