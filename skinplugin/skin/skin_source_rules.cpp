#include "skinplugin/skin/skin_source_rules.h"

#include <algorithm>

namespace skin {
namespace {

template <typename Char>
bool IsSeparator(Char c) {
  return c == Char('\\') || c == Char('/');
}

template <typename Char>
Char AsciiLower(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? Char(c - 'A' + 'a') : c;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  return std::equal(text.begin(), text.end(), tail.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

bool IsDriveLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

bool IsTrueSkins(std::string_view path, bool is_existing_folder) {
  if (is_existing_folder) return true;
  return EndsWithNoCase(path, ".zip") || EndsWithNoCase(path, ".wsz");
}

DigitSize NumbersDigitSize(int bitmap_width, int bitmap_height) {
  const int cells = bitmap_width < 107 ? 11 : 12;
  return {bitmap_width / cells, bitmap_height};
}

bool KnobPresent(int bitmap_height) { return bitmap_height >= kKnobMinBitmapHeight; }

std::wstring SkinTempFolder(std::wstring_view user_temp, uint32_t process_id) {
  std::wstring folder(user_temp);
  if (folder.empty() || !IsSeparator(folder.back())) folder += L'\\';
  folder += L"Sonarelle\\skin-";
  folder += std::to_wstring(process_id);
  folder += L'\\';
  return folder;
}

bool IsDriveRoot(std::wstring_view folder) {
  // Long-path and device prefixes name the same roots: \\?\C:\ and \\.\C:\ .
  if (folder.size() >= 4 && IsSeparator(folder[0]) && IsSeparator(folder[1]) &&
      (folder[2] == L'?' || folder[2] == L'.') && IsSeparator(folder[3])) {
    folder.remove_prefix(4);
    if (folder.size() >= 4 && AsciiLower(folder[0]) == L'u' && AsciiLower(folder[1]) == L'n' &&
        AsciiLower(folder[2]) == L'c' && IsSeparator(folder[3])) {
      folder.remove_prefix(4);  // \\?\UNC\server\share
      std::wstring unc = L"\\\\";
      unc += folder;
      return IsDriveRoot(unc);
    }
  }
  while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
  // "" and "\" alone resolve to the current folder or drive: never remove them either.
  if (folder.empty()) return true;
  if (folder.size() == 2 && IsDriveLetter(folder[0]) && folder[1] == L':') return true;
  // \\server\share is the root of a network drive.
  if (folder.size() > 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    std::wstring_view rest = folder.substr(2);
    const size_t server_end = std::find_if(rest.begin(), rest.end(), IsSeparator<wchar_t>) - rest.begin();
    if (server_end == 0) return true;
    if (server_end == rest.size()) return true;  // \\server alone
    std::wstring_view share = rest.substr(server_end + 1);
    return std::none_of(share.begin(), share.end(), IsSeparator<wchar_t>);
  }
  return false;
}

}  // namespace skin
