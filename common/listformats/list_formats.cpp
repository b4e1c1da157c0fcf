/*
 * Turns the text of a shared playlist into entries and back, with no state and no file access. A
 * caller picks the kind from the name, then the encoding from the bytes, decodes, and only then
 * parses; bytes found to be ANSI must be converted in between, since decoding hands them back
 * unchanged. Both parsers split the text into trimmed lines and send each location through
 * ResolveLocation, which makes it a folded Windows path or leaves an address alone. The writers
 * replace line breaks inside fields, because a break would start a new line for the parsers.
 */
#include "common/listformats/list_formats.h"

#include <algorithm>
#include <map>

namespace list_formats {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsNoCase(a, b);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, 3) == kBom) text.remove_prefix(3);
  return text;
}

// Lines ended by CR, LF or CR LF; a last line without an end counts.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into `text`, which must outlive them. In "a\r\nb" the search stops at the CR
  // and the two steps below skip CR and LF together, so the pair makes no empty line in between.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  return lines;
}

// Strict, since DetectEncoding takes a failure to mean ANSI when neither a mark nor the name has
// decided. Lead bytes 0xC0 and 0xC1 could only start overlong forms and are refused at once.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    size_t more = 0;
    uint32_t min = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1, min = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, min = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto t = static_cast<uint8_t>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 80 has the right
    // shape but yields 0, below the 0x800 a three-byte form must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  constexpr uint32_t kReplacement = 0xFFFD;
  size_t i = 0;
  while (i + 1 < bytes.size()) {
    const uint32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < bytes.size()) {
        const uint32_t low = unit(i);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          i += 2;
          // For D83D DE00, 0x3D << 10 is 0xF400; adding 0x10000 and 0x200 gives U+1F600.
          PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          continue;
        }
      }
      // Only the high half has been consumed here, so the unit after it is read again on its own
      // and not lost.
      PutUtf8(out, kReplacement);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      PutUtf8(out, kReplacement);
    } else {
      PutUtf8(out, u);
    }
  }
  if (i < bytes.size()) PutUtf8(out, kReplacement);  // an odd last byte
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      // Control characters name no file; kept escaped they cannot break a line either.
      if (hi >= 2 && lo >= 0) {
        out += static_cast<char>(hi << 4 | lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasDrive(std::string_view p) { return p.size() >= 2 && IsLetter(p[0]) && p[1] == ':'; }

// "scheme://" with a scheme of two or more letters, digits, '+', '-' or '.' (one letter would
// be a drive).
bool IsAddress(std::string_view s) {
  const size_t colon = s.find("://");
  if (colon == std::string_view::npos || colon < 2 || !IsLetter(s[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    const char c = s[i];
    if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Works on UTF-8 bytes as well: '/' never occurs inside a multi-byte character.
std::string Backslashed(std::string_view s) {
  std::string out(s);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// Folds "." and ".." after the root ("C:\", "\\server\share\" or "\"); ".." never climbs above
// the root. Repeated separators become one; names lose trailing spaces.
std::string Folded(const std::string& path) {
  // root_end marks the prefix that ".." may not remove; it stays 0 for a relative path. For
  // "C:\a\.\b\..\c" it is 3, the parts go a, b, back to a, then c, and the result is "C:\a\c".
  size_t root_end = 0;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // The server and share names.
    size_t at = path.find('\\', 2);
    if (at != std::string::npos) at = path.find('\\', at + 1);
    root_end = at == std::string::npos ? path.size() : at + 1;
  } else if (HasDrive(path)) {
    root_end = path.size() > 2 && path[2] == '\\' ? 3 : 2;
  } else if (!path.empty() && path[0] == '\\') {
    root_end = 1;
  }
  std::vector<std::string_view> parts;
  const std::string_view rest = std::string_view(path).substr(root_end);
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string_view::npos) end = rest.size();
    // Windows drops a name's trailing spaces; a list's line would lose them at its end.
    std::string_view part = rest.substr(start, end - start);
    while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
    if (part == "..") {
      // Without a root, leading ".." parts must be kept, as nothing here says what they climb
      // from: "a\..\..\b" becomes "..\b".
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (root_end == 0) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = path.substr(0, root_end);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

// The drive ("C:") or share ("\\server\share") a folder lies on; empty for none.
std::string RootOf(const std::string& folder) {
  // The root ends without a backslash because the rooted paths joined to it bring their own:
  // "C:\Lists" gives "C:", and "\\srv\pub\Lists" gives "\\srv\pub".
  if (HasDrive(folder)) return folder.substr(0, 2);
  if (folder.size() >= 2 && folder[0] == '\\' && folder[1] == '\\') {
    size_t at = folder.find('\\', 2);
    if (at != std::string::npos) at = folder.find('\\', at + 1);
    return folder.substr(0, at == std::string::npos ? folder.size() : at);
  }
  return std::string();
}

std::string FileUrlPath(std::string_view url, const std::string& base) {
  std::string_view rest = url.substr(7);  // after "file://"
  // Drops the nine letters of "localhost" but keeps the slash, so the rest looks like the form
  // without a host: "/C:/My%20Music/a.mp3", which becomes "\C:\My Music\a.mp3" and then loses its
  // first character.
  if (StartsNoCase(rest, "localhost/")) rest.remove_prefix(9);
  // Decoding comes first, so an escaped slash also turns into a separator and an escaped space at
  // either end is trimmed.
  std::string path = Backslashed(Trim(PercentDecoded(rest)));
  // file:///C:/x → C:\x; file://server/share → \\server\share; file:///x (no drive) → \x.
  if (path.size() >= 3 && path[0] == '\\' && HasDrive(std::string_view(path).substr(1)))
    return Folded(path.substr(1));
  if (!path.empty() && path[0] != '\\') return Folded("\\\\" + path);
  return Folded(RootOf(base) + path);
}

void CleanLineBreaks(std::string& s) {
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

// "123", "-1", "123.45": the whole seconds; -1 when not a number or not positive-or-zero.
int64_t SecondsOfNumber(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s[0] == '-') return -1;
  if (s[0] == '+') s.remove_prefix(1);
  int64_t value = 0;
  size_t i = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Checked before multiplying: value can reach at most 10,000,000,009, far inside int64_t, and
    // a longer number is refused instead of wrapping.
    if (value > 1'000'000'000) return -1;
    value = value * 10 + (s[i] - '0');
  }
  if (i == 0) return -1;
  // A fraction is cut, neither rounded nor checked: "123.45" gives 123, while "12x" gives -1.
  if (i < s.size() && s[i] != '.') return -1;
  return value;
}

// "#EXTINF:<length>[ attributes],<title>": the comma that ends the length part is the first one
// outside quotes (attributes such as tvg-name="a, b" may hold commas).
void ReadExtinf(std::string_view info, Entry& entry) {
  bool quoted = false;
  size_t comma = std::string_view::npos;
  for (size_t i = 0; i < info.size(); ++i) {
    if (info[i] == '"') quoted = !quoted;
    else if (info[i] == ',' && !quoted) {
      comma = i;
      break;
    }
  }
  // Cutting at the comma first keeps spaces in the title out of the search below: `123
  // tvg-name="a, b",Song` gives the length 123 and the title "Song". Without a comma the head is
  // the whole text and has_title stays false.
  std::string_view head = info.substr(0, comma);
  const size_t space = head.find_first_of(" \t");
  entry.seconds = SecondsOfNumber(head.substr(0, space));
  if (comma != std::string_view::npos) {
    entry.title.assign(info.substr(comma + 1));
    entry.has_title = true;
  }
}

std::vector<Entry> ReadM3u(std::string_view text, std::string_view folder) {
  std::vector<Entry> entries;
  // Carries an #EXTINF line to the next path line, across blank lines and other # lines. A second
  // #EXTINF replaces it, and one with no path after it is dropped.
  Entry pending;
  bool has_pending = false;
  for (std::string_view line : Lines(text)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (trimmed[0] == '#') {
      if (StartsNoCase(trimmed, "#EXTINF:")) {
        // ReadExtinf leaves title and has_title alone when it finds no comma, so values of an
        // earlier #EXTINF must be cleared first.
        pending = Entry{};
        // The title keeps its own spaces but not those the line ends with.
        ReadExtinf(trimmed.substr(8), pending);
        has_pending = true;
      }
      continue;
    }
    Entry entry = has_pending ? std::move(pending) : Entry{};
    has_pending = false;
    pending = Entry{};
    entry.path = ResolveLocation(trimmed, folder);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// "File12" → 12 for the prefix "file"; 0 when the key is not prefix + a positive number.
int64_t KeyNumber(std::string_view key, std::string_view prefix) {
  // 0 is free to mean "no match" because entries count from 1; a line "File0=x" is therefore
  // ignored.
  if (!StartsNoCase(key, prefix) || key.size() == prefix.size()) return 0;
  int64_t n = 0;
  for (char c : key.substr(prefix.size())) {
    if (c < '0' || c > '9' || n > 1'000'000'000) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<Entry> ReadPls(std::string_view text, std::string_view folder) {
  // By number, whatever order and whatever NumberOfEntries says: writers get both wrong.
  std::map<int64_t, Entry> numbered;
  // Set only by a FileN line with a value: titles and lengths may arrive before their file, and a
  // number that never gets one is left out at the end.
  std::map<int64_t, bool> has_file;
  for (std::string_view line : Lines(text)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '[' || trimmed[0] == ';' || trimmed[0] == '#') continue;
    const size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(trimmed.substr(0, eq));
    const std::string_view value = Trim(trimmed.substr(eq + 1));
    if (const int64_t n = KeyNumber(key, "file")) {
      if (value.empty()) continue;
      numbered[n].path = ResolveLocation(value, folder);
      has_file[n] = true;
    } else if (const int64_t n = KeyNumber(key, "title")) {
      numbered[n].title.assign(value);
      numbered[n].has_title = true;
    } else if (const int64_t n = KeyNumber(key, "length")) {
      numbered[n].seconds = SecondsOfNumber(value);
    }
  }
  std::vector<Entry> entries;
  // The map walks in ascending number order and gaps close up: File5 before File2 gives two
  // entries, File2's first.
  for (auto& [n, entry] : numbered)
    if (has_file[n]) entries.push_back(std::move(entry));
  return entries;
}

std::string Resolved(std::string_view location, std::string_view folder) {
  std::string base = Backslashed(folder);
  if (StartsNoCase(location, "file://")) return FileUrlPath(location, base);
  if (IsAddress(location)) return std::string(location);
  std::string path = Backslashed(location);
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return Folded(path);
  if (HasDrive(path)) return Folded(path);
  // From the root of the list's drive or share.
  if (!path.empty() && path[0] == '\\') return Folded(RootOf(base) + path);
  if (base.empty()) return Folded(path);
  if (base.back() != '\\') base += '\\';
  // "..\b.mp3" in a list from "C:\Lists" is joined as "C:\Lists\..\b.mp3" and folds to "C:\b.mp3".
  return Folded(base + path);
}

}  // namespace

ListKind KindOfName(std::string_view name) {
  // A dot left of the last separator belongs to a folder: "C:\my.dir\list" has no extension.
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("\\/");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return ListKind::Other;
  const std::string_view ext = name.substr(dot);
  if (EqualNoCase(ext, ".scj")) return ListKind::Scj;
  if (EqualNoCase(ext, ".m3u")) return ListKind::M3u;
  if (EqualNoCase(ext, ".m3u8")) return ListKind::M3u8;
  if (EqualNoCase(ext, ".pls")) return ListKind::Pls;
  return ListKind::Other;
}

bool IsSharedListName(std::string_view name) {
  const ListKind k = KindOfName(name);
  return k == ListKind::M3u || k == ListKind::M3u8 || k == ListKind::Pls;
}

Encoding DetectEncoding(std::string_view bytes, ListKind kind) {
  if (bytes.substr(0, 3) == kBom) return Encoding::Utf8;
  if (bytes.substr(0, 2) == "\xFF\xFE") return Encoding::Utf16Le;
  if (bytes.substr(0, 2) == "\xFE\xFF") return Encoding::Utf16Be;
  if (kind == ListKind::M3u8) return Encoding::Utf8;
  return ValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Ansi;
}

std::string DecodeText(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return std::string(WithoutBom(bytes));
    // substr(2) skips the mark and throws on fewer than two bytes, so a UTF-16 value must come
    // from DetectEncoding on the same bytes.
    case Encoding::Utf16Le: return Utf16ToUtf8(bytes.substr(2), false);
    case Encoding::Utf16Be: return Utf16ToUtf8(bytes.substr(2), true);
    case Encoding::Ansi: break;
  }
  return std::string(bytes);
}

std::string ResolveLocation(std::string_view location, std::string_view folder) {
  // A list's line loses its outer spaces when read: a path ending in one could not come back.
  return std::string(Trim(Resolved(Trim(location), folder)));
}

std::vector<Entry> ReadList(std::string_view text, ListKind kind, std::string_view folder) {
  // A caller that converted the text itself may have left the mark in; it would hide the first
  // line's '#' or '['.
  text = WithoutBom(text);
  return kind == ListKind::Pls ? ReadPls(text, folder) : ReadM3u(text, folder);
}

std::string WriteM3u(const std::vector<Entry>& entries) {
  std::string out = "#EXTM3U\r\n";
  for (const Entry& e : entries) {
    // has_title is not consulted: an entry without a title is written with nothing after the comma
    // and reads back with has_title true and an empty title.
    std::string title = e.title, path = e.path;
    CleanLineBreaks(title);
    CleanLineBreaks(path);
    out += "#EXTINF:";
    out += std::to_string(e.seconds < 0 ? -1 : e.seconds);
    out += ',';
    out += title;
    out += "\r\n";
    out += path;
    out += "\r\n";
  }
  return out;
}

std::string WritePls(const std::vector<Entry>& entries) {
  std::string out = "[playlist]\r\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    std::string title = entries[i].title, path = entries[i].path;
    CleanLineBreaks(title);
    CleanLineBreaks(path);
    out += "File" + n + "=" + path + "\r\n";
    out += "Title" + n + "=" + title + "\r\n";
    out += "Length" + n + "=" + std::to_string(entries[i].seconds < 0 ? -1 : entries[i].seconds) +
           "\r\n";
  }
  out += "NumberOfEntries=" + std::to_string(entries.size()) + "\r\nVersion=2\r\n";
  return out;
}

int64_t SecondsOfLengthText(std::string_view text) {
  const size_t colon = text.find(':');
  // Takes one to nine minute digits, which keeps `minutes` far from overflow, and exactly two for
  // the seconds. "003:45" has its colon at 3 and size 6, and gives 3 * 60 + 45 = 225.
  if (colon == std::string_view::npos || colon == 0 || colon > 9 || text.size() != colon + 3)
    return -1;
  int64_t minutes = 0;
  for (char c : text.substr(0, colon)) {
    if (c < '0' || c > '9') return -1;
    minutes = minutes * 10 + (c - '0');
  }
  const char a = text[colon + 1], b = text[colon + 2];
  if (a < '0' || a > '5' || b < '0' || b > '9') return -1;
  return minutes * 60 + (a - '0') * 10 + (b - '0');
}

std::string LengthTextOf(int64_t seconds) {
  if (seconds < 0) return std::string();
  std::string minutes = std::to_string(seconds / 60);
  // Pads to three digits but never cuts: 225 seconds gives "003:45" and 60000 gives "1000:00".
  if (minutes.size() < 3) minutes.insert(0, 3 - minutes.size(), '0');
  const int64_t s = seconds % 60;
  return minutes + ':' + static_cast<char>('0' + s / 10) + static_cast<char>('0' + s % 10);
}

std::string TitleFromPath(std::string_view path) {
  if (IsAddress(path)) return std::string(path);
  const size_t slash = path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // dot > 0 keeps a name such as ".mp3" whole, and only the last dot counts: "C:\Music\01.
  // Song.mp3" gives "01. Song".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace list_formats
