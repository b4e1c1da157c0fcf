// The main tray icon's tip while a song is loaded: the song's name before the program's. Texts
// in the ANSI code page; the system's tip holds 63 bytes, which the caller cuts to.
#pragma once
#include <string>
#include <string_view>

namespace desktop {

// "<song> - Sonarelle"; `idle_tip` when no song is loaded (`song` empty).
std::string SongTip(std::string_view song, std::string_view idle_tip);

// The longest start of `text` of at most `max_bytes` bytes that does not cut a double-byte
// character in two; `is_lead` tells the code page's lead bytes.
std::string CutTip(std::string_view text, size_t max_bytes, bool (*is_lead)(unsigned char));

}  // namespace desktop
