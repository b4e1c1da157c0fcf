#include "skinplugin/skin/zip_entry_name.h"

#include <algorithm>
#include <array>

namespace skin {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool ForbiddenByte(unsigned char c) {
  if (c < 0x20) return true;
  switch (c) {
    case '<': case '>': case '"': case '|': case '?': case '*': case ':': case '\\': case '/':
      return true;
    default:
      return false;
  }
}

// Windows opens a device for these whatever the extension ("con.bmp", "nul .txt").
bool IsDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view device : kPlain)
    if (EqualsNoCase(stem, device)) return true;
  // COM1-9 and LPT1-9, also with the superscript digits 1-3 (UTF-8 C2 B9, C2 B2, C2 B3).
  if (stem.size() < 4) return false;
  std::string_view head = stem.substr(0, 3);
  if (!EqualsNoCase(head, "COM") && !EqualsNoCase(head, "LPT")) return false;
  std::string_view digit = stem.substr(3);
  if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

ReducedName ReduceEntryName(std::string_view stored) {
  if (!stored.empty() && (stored.back() == '/' || stored.back() == '\\')) return {NameVerdict::kDirectory, {}};
  const size_t cut = stored.find_last_of("/\\");
  std::string_view name = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
  // A drive prefix ("C:x") leaves a colon; the reduced name must be plain.
  if (name.empty() || name == "." || name == ".." || name.size() > kMaxEntryNameBytes)
    return {NameVerdict::kRejected, {}};
  if (std::any_of(name.begin(), name.end(), [](char c) { return ForbiddenByte(static_cast<unsigned char>(c)); }))
    return {NameVerdict::kRejected, {}};
  // Windows drops trailing dots and spaces, so "main.bmp." would land on main.bmp under
  // another entry's name; such names are not ordinary files.
  if (name.back() == '.' || name.back() == ' ') return {NameVerdict::kRejected, {}};
  if (IsDeviceName(name)) return {NameVerdict::kRejected, {}};
  return {NameVerdict::kFile, std::string(name)};
}

bool SameFileName(const EntryName& a, const EntryName& b) {
  if (a.utf8 != b.utf8) {
    // Only pure ASCII names can be compared across encodings.
    auto ascii = [](const std::string& s) {
      return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (!ascii(a.bytes) || !ascii(b.bytes)) return false;
  }
  if (a.bytes.size() != b.bytes.size()) return false;
  // In a double-byte code page the byte after a lead byte (0x81-0xFE) may look like an ASCII
  // letter without being one. UTF-8 multi-byte sequences never contain ASCII bytes.
  const bool dbcs = !a.utf8 && !b.utf8;
  for (size_t i = 0; i < a.bytes.size(); ++i) {
    const unsigned char x = a.bytes[i], y = b.bytes[i];
    if (x != y && AsciiUpper(char(x)) != AsciiUpper(char(y))) return false;
    if (dbcs && x >= 0x81 && x <= 0xFE && i + 1 < a.bytes.size()) {
      ++i;
      if (a.bytes[i] != b.bytes[i]) return false;
    }
  }
  return true;
}

}  // namespace skin
