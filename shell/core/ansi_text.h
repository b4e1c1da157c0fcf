// Text rules for the program's 8-bit ANSI texts (file names, INI values, plug-in texts).
// The users' code page is usually 936 (GBK), a double-byte code page whose trail bytes include
// '\' and the ASCII letters: splitting a path or lower-casing it byte by byte would cut or change
// a Chinese character, so the walks below step over a lead byte and its trail byte together.
// Which bytes lead is the system code page's business: under 1252 "é" (0xE9) is a letter of its
// own, and taking it for a lead byte would swallow the "\" after "Café".
// Lower-casing touches ASCII letters only, as the system's own comparisons of file names here do.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace text {

// For each byte value: does it start a two-byte character?
using LeadByteSet = std::array<bool, 256>;

// The set in use. The program fills it from the system's code page once at start, before any
// other thread runs (UseSystemCodePage, ansi_text_win.h); until then no byte leads, as in every
// single-byte code page. Tests choose theirs with SetLeadBytes.
inline LeadByteSet& CurrentLeadBytes() {
  static LeadByteSet set{};
  return set;
}
inline void SetLeadBytes(const LeadByteSet& set) { CurrentLeadBytes() = set; }

inline bool IsLeadByte(unsigned char c) { return CurrentLeadBytes()[c]; }

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c) && i + 1 < out.size()) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// Drops control characters and spaces at both ends.
inline std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Index of the last single-byte character of `s` found in `set`, or npos.
inline size_t LastDelimiter(std::string_view s, std::string_view set) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (IsLeadByte(c) && i + 1 < s.size()) {
      ++i;
    } else if (set.find(static_cast<char>(c)) != std::string_view::npos) {
      found = i;
    }
  }
  return found;
}

inline bool EndsWithBackslash(std::string_view s) {
  return !s.empty() && LastDelimiter(s, "\\") == s.size() - 1;
}

inline std::string WithBackslash(std::string_view s) {
  std::string out(s);
  if (!EndsWithBackslash(out)) out += '\\';
  return out;
}

// The part after the last "\", "/" or ":".
inline std::string FileNameOf(std::string_view path) {
  const size_t d = LastDelimiter(path, "\\/:");
  return std::string(d == std::string_view::npos ? path : path.substr(d + 1));
}

// Everything up to and including the last "\", "/" or ":" (empty without one).
inline std::string FolderOf(std::string_view path) {
  const size_t d = LastDelimiter(path, "\\/:");
  return std::string(d == std::string_view::npos ? std::string_view{} : path.substr(0, d + 1));
}

// The file name's extension with its dot ("" when the name has no dot).
inline std::string ExtensionOf(std::string_view path) {
  const size_t d = LastDelimiter(path, ".\\/:");
  if (d == std::string_view::npos || path[d] != '.') return {};
  return std::string(path.substr(d));
}

}  // namespace text
