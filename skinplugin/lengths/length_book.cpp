/*
 * Picks the playlist rows that need a length, reads lengths from file contents and writes them
 * back into matching rows. Wanted selects paths, ReadLengthMs and LengthText turn a file into
 * text, and FillRows matches that text to rows by path, not by index. The only state kept is the
 * set of paths already asked for.
 */
#include "skinplugin/lengths/length_book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plugins/decoder/mp3_format.h"
#include "plugins/decoder/wav_format.h"

namespace lengths {

bool NoLength(std::string_view time_text) { return time_text.empty() || time_text == "000:00"; }

bool ReadsLengthOf(std::string_view path) {
  // Stopping at separators too keeps a dot in a folder name from counting: "a.mp3/song" finds the
  // slash and has no extension.
  const size_t dot = path.find_last_of(".\\/");
  if (dot == std::string_view::npos || path[dot] != '.') return false;
  std::string ext(path.substr(dot + 1));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == "mp3" || ext == "wav";
}

std::vector<std::string> LengthBook::Wanted(const std::vector<std::string>& paths,
                                            const std::vector<std::string>& times) {
  std::vector<std::string> wanted;
  const size_t n = std::min(paths.size(), times.size());
  for (size_t i = 0; i < n; ++i) {
    if (!NoLength(times[i]) || !ReadsLengthOf(paths[i])) continue;
    // Only rows that passed the filter are marked as asked; insert reports false for a repeated
    // path, which drops duplicates.
    if (asked_.insert(paths[i]).second) wanted.push_back(paths[i]);
  }
  return wanted;
}

bool FillRows(const std::string& path, const std::string& text,
              const std::vector<std::string>& paths, std::vector<std::string>& times) {
  // A file under one second reads as "000:00" and so fills no row.
  if (NoLength(text)) return false;
  bool changed = false;
  const size_t n = std::min(paths.size(), times.size());
  for (size_t i = 0; i < n; ++i) {
    if (paths[i] != path || !NoLength(times[i])) continue;
    times[i] = text;
    changed = true;
  }
  return changed;
}

std::string LengthText(uint64_t ms) {
  const uint64_t s = ms / 1000;
  const uint64_t minutes = std::min<uint64_t>(s / 60, 999);
  // 60000 s is 1000 minutes, so the seconds are pinned to 59 as well, giving "999:59".
  const unsigned sec = s / 60 > 999 ? 59 : static_cast<unsigned>(s % 60);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03u:%02u", static_cast<unsigned>(minutes), sec);
  return buf;
}

std::optional<uint32_t> ReadLengthMs(const quor::ByteSource& bytes) {
  uint8_t head[12];
  // The size check comes first, so a short read never compares unset bytes.
  if (bytes.ReadAt(0, head, sizeof head) == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    const quor::WavInfo wav = quor::ParseWav(bytes);
    if (!wav.ok || wav.LengthMs() == 0) return std::nullopt;
    return wav.LengthMs();
  }
  const quor::Mp3Info mp3 = quor::ParseMp3(bytes);
  if (!mp3.ok || mp3.length_ms == 0) return std::nullopt;
  return mp3.length_ms;
}

}  // namespace lengths
