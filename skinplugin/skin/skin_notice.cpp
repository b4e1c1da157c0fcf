/*
 * Remembers the last reported state of each skin path, found by linear search over one record per
 * ASCII-folded path.
 */
#include "skinplugin/skin/skin_notice.h"

namespace skin {

bool NoticeMemory::FirstTime(std::wstring_view path, FileStamp stamp, std::wstring_view text) {
  std::wstring folded(path);
  for (wchar_t& c : folded) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  for (Shown& s : shown_) {
    if (s.path != folded) continue;
    if (s.stamp == stamp && s.text == text) return false;
    // Overwriting forgets the earlier state: texts A, B, A return true each time.
    s.stamp = stamp;
    s.text = std::wstring(text);
    return true;
  }
  shown_.push_back({std::move(folded), stamp, std::wstring(text)});
  return true;
}

}  // namespace skin
