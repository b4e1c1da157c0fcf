// The favourites folder as the next start reads it: "*.scj" files, "MY SCJ_<n>" by n, other
// names after them by name. Written here from the rule, not taken from the library.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "skinplugin/playlist/list_file.h"
#include "tests/wine/support/wine_support_win.h"

namespace vt {

struct StoredFile {
  std::wstring name;
  std::optional<playlist_logic::ListFile> list;  // none: not readable as a list
};

// n of "MY SCJ_<n>.scj" (no leading zero), else 0.
inline unsigned long FavouriteFileNumber(const std::wstring& name) {
  std::wstring lower = name;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  const std::wstring prefix = L"my scj_", ext = L".scj";
  if (lower.size() <= prefix.size() + ext.size() || lower.compare(0, prefix.size(), prefix) != 0 ||
      lower.compare(lower.size() - ext.size(), ext.size(), ext) != 0)
    return 0;
  const std::wstring digits = lower.substr(prefix.size(), lower.size() - prefix.size() - ext.size());
  if (digits.empty() || digits.size() > 9 || digits[0] == L'0' ||
      !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
    return 0;
  return std::stoul(digits);
}

inline std::vector<StoredFile> StoredFiles(const std::wstring& folder) {
  std::vector<StoredFile> files;
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW((folder + L"*.scj").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    const std::wstring name = fd.cFileName;
    if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".scj") != 0) continue;
    StoredFile f{name, std::nullopt};
    if (wt::FileExists(folder + name))
      f.list = playlist_logic::ReadListFile(wt::ReadBytes(folder + name));
    files.push_back(std::move(f));
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  std::sort(files.begin(), files.end(), [](const StoredFile& a, const StoredFile& b) {
    const unsigned long na = FavouriteFileNumber(a.name), nb = FavouriteFileNumber(b.name);
    if (na && nb) return na < nb;
    if (na || nb) return na != 0;
    return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  return files;
}

// The stored favourites' names in load order ("<unreadable>" for a file that is none).
inline std::vector<std::string> StoredNames(const std::wstring& folder) {
  std::vector<std::string> names;
  for (const StoredFile& f : StoredFiles(folder)) names.push_back(f.list ? f.list->name : "<unreadable>");
  return names;
}

// Names of the folder's files matching `pattern`.
inline std::vector<std::wstring> FilesLike(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW((folder + pattern).c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (FindNextFileW(find, &fd));
  FindClose(find);
  return names;
}

}  // namespace vt
