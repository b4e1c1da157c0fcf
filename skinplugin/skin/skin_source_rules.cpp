/*
 * Suffix tests and integer arithmetic on values the caller already holds, with no state kept
 * between calls.
 */
#include "skinplugin/skin/skin_source_rules.h"

#include <algorithm>

namespace skin {
namespace {

template <typename Char>
Char AsciiLower(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? Char(c - 'A' + 'a') : c;
}

// `tail` must be lower case, since only `text` is folded: "A.ZIP" matches ".zip", but nothing
// would match ".ZIP".
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  return std::equal(text.begin(), text.end(), tail.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

}  // namespace

bool IsTrueSkins(std::string_view path, bool is_existing_folder) {
  if (is_existing_folder) return true;
  return EndsWithNoCase(path, ".zip") || EndsWithNoCase(path, ".wsz");
}

DigitSize NumbersDigitSize(int bitmap_width, int bitmap_height) {
  const int cells = bitmap_width < 107 ? 11 : 12;
  // The division truncates: 99 / 11 and 108 / 12 both give 9, 107 / 12 gives 8.
  return {bitmap_width / cells, bitmap_height};
}

bool KnobPresent(int bitmap_height) { return bitmap_height >= kKnobMinBitmapHeight; }

}  // namespace skin
