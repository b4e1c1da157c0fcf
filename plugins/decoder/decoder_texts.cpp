/*
 * Stateless helpers that turn playback times, paths and tags into display text, each returning a
 * new string. Two format milliseconds, clamping negatives to zero first. The path helpers work on
 * the text alone and never touch the disk.
 */
#include "plugins/decoder/decoder_texts.h"

#include <algorithm>
#include <cstdio>

namespace quor {

std::string TimeText(int64_t ms) {
  if (ms < 0) ms = 0;
  int64_t s = ms / 1000;
  int64_t m = std::min<int64_t>(s / 60, 999);
  // Seconds are pinned along with the minutes: 60000 s is 1000 minutes and gives 999:59, not
  // 999:00.
  int sec = s / 60 > 999 ? 59 : static_cast<int>(s % 60);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d:%02d", static_cast<int>(m), sec);
  return buf;
}

std::string HumanTime(int64_t ms) {
  const int64_t s = std::max<int64_t>(ms, 0) / 1000;
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", static_cast<long long>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  else
    std::snprintf(buf, sizeof buf, "%d:%02d", static_cast<int>(s / 60), static_cast<int>(s % 60));
  return buf;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot is kept, so ".wav" stays whole instead of becoming an empty name.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string Extension(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder: "a.b\c" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext;
}

bool IsLocalPath(const std::string& text) {
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
    return true;
  if (text.rfind("\\\\", 0) == 0) return true;
  const size_t scheme = text.find("://");
  if (scheme == std::string::npos || scheme == 0) return true;
  for (size_t i = 0; i < scheme; ++i) {
    const char c = text[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '-' || c == '.';
    if (!ok) return true;
  }
  return false;
}

std::string TagDisplayName(const std::string& title, const std::string& artist) {
  if (title.empty()) return {};
  return artist.empty() ? title : artist + " - " + title;
}

}  // namespace quor
