/*
 * Derives the INI path from the program's path and parses stored numbers strictly, without
 * touching the file itself.
 */
#include "skinplugin/base/plugin_config.h"

#include <charconv>

namespace base {

std::wstring IniPathForProgram(std::wstring_view program_path) {
  const size_t slash = program_path.find_last_of(L"\\/");
  const size_t name_start = slash == std::wstring_view::npos ? 0 : slash + 1;
  size_t dot = program_path.rfind(L'.');
  // A dot in a folder name is no extension: "D:\my.app\player" has its last dot before name_start,
  // so ".ini" is appended to the whole path.
  if (dot == std::wstring_view::npos || dot < name_start) dot = program_path.size();
  std::wstring ini(program_path.substr(0, dot));
  ini += L".ini";
  return ini;
}

std::optional<int32_t> ParseIniInt(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') {  // from_chars takes '-' only
    ++first;
    // Without this test "+-5" would be read as -5.
    if (first != last && *first == '-') return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, err] = std::from_chars(first, last, value);
  // "12x" stops before last and 2147483648 is out of range, so both are refused.
  if (err != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace base
