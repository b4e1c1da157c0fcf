#include "shell/core/profile_ini_win.h"

#include <windows.h>

#include <set>
#include <utility>

#include "shell/core/ansi_text.h"
#include "shell/core/profile_writer.h"

namespace config {
namespace {

// String values are read through a buffer of this many characters.
constexpr DWORD kValueBuffer = 2048;

// The profile functions return the default for a missing key; a default no file holds tells
// "missing" from "empty".
constexpr char kMissing[] = "\x01\x02sonarelle-missing-key\x02\x01";

// A section larger than this is read key by key (the section call has no way to say how much
// it needs; it fills the buffer and reports the buffer's size less two).
constexpr DWORD kLargestSection = 1 << 20;

// A file larger than this is left to the profile functions (which read it whole just as well).
constexpr LONGLONG kLargestFile = 256LL << 20;

// Values longer than this are a file's damage or an attack, never a setting: taken as missing.
constexpr size_t kLongestValue = 4096;

std::optional<profile::Section<char>> ReadSection(const std::string& section,
                                                  const std::string& path) {
  // Most sections fit a buffer on the stack.
  char small[4096];
  DWORD n = GetPrivateProfileSectionA(section.c_str(), small, sizeof small, path.c_str());
  if (n + 2 < sizeof small)
    return profile::Section<char>::Parse(std::string_view(small, n), kValueBuffer);
  std::string block(16 * 1024, '\0');
  for (;;) {
    n = GetPrivateProfileSectionA(section.c_str(), block.data(), static_cast<DWORD>(block.size()),
                                  path.c_str());
    if (n + 2 < block.size()) {
      block.resize(n);
      return profile::Section<char>::Parse(block, kValueBuffer);
    }
    if (block.size() >= kLargestSection) return std::nullopt;
    block.assign(block.size() * 2, '\0');
  }
}

std::optional<std::string> ReadKey(const std::string& section, const std::string& key,
                                   const std::string& path) {
  // Room for one character past the longest value, to tell a too long one.
  char buf[kLongestValue + 2];
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buf,
                                           sizeof buf, path.c_str());
  if (n > kLongestValue) return std::nullopt;
  std::string v(buf, n);
  if (v == kMissing) return std::nullopt;
  if (v.size() >= kValueBuffer) v.resize(kValueBuffer - 1);
  return v;
}

}  // namespace

bool ProfileIni::Exists() const {
  const DWORD a = GetFileAttributesA(path_.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> ProfileIni::Get(const std::string& section,
                                           const std::string& key) const {
  auto it = sections_.find(section);
  if (it == sections_.end()) it = sections_.emplace(section, ReadSection(section, path_)).first;
  if (!it->second) return ReadKey(section, key, path_);
  if (const auto raw = it->second->Stored(key); raw && raw->size() > kLongestValue)
    return std::nullopt;
  return it->second->Get(key);
}

void MakeArchiveOnly(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

bool WriteProfileByCalls(const std::string& path, const std::vector<IniWrite>& writes) {
  // A write of the text a key already holds changes nothing, yet the profile API opens the
  // file for it. Each section is read once, when its first write comes; a key written in
  // this list is never compared again (the read no longer shows it).
  std::map<std::string, std::optional<profile::Section<char>>> stored;
  std::set<std::pair<std::string, std::string>> written;
  for (const IniWrite& w : writes) {
    const auto id = std::make_pair(text::Lower(w.section), text::Lower(text::Trim(w.key)));
    if (!written.count(id)) {
      auto it = stored.find(id.first);
      if (it == stored.end()) it = stored.emplace(id.first, ReadSection(w.section, path)).first;
      if (it->second && it->second->Stored(w.key) == w.value) continue;
    }
    written.insert(id);
    if (!WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(),
                                    path.c_str()))
      return false;
  }
  return true;
}

bool WriteProfile(const std::string& path, const std::vector<IniWrite>& writes) {
  if (writes.empty()) return true;
  std::string before;
  const HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER size{};
    const bool sized = GetFileSizeEx(in, &size) && size.QuadPart < kLargestFile;
    DWORD got = 0;
    if (sized) before.resize(static_cast<size_t>(size.QuadPart));
    const bool read = sized && (before.empty() || (ReadFile(in, before.data(),
                                                            static_cast<DWORD>(before.size()),
                                                            &got, nullptr) &&
                                                   got == before.size()));
    CloseHandle(in);
    if (!read) return WriteProfileByCalls(path, writes);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return WriteProfileByCalls(path, writes);
  }
  // Unicode files are the system's to write: their text is not this writer's ANSI.
  if (before.rfind("\xEF\xBB\xBF", 0) == 0 || before.rfind("\xFF\xFE", 0) == 0 ||
      before.rfind("\xFE\xFF", 0) == 0)
    return WriteProfileByCalls(path, writes);
  const std::string after = ApplyProfileWrites(before, writes);
  if (after == before && in != INVALID_HANDLE_VALUE) return true;
  // Written beside the file and moved over it: a kill meanwhile leaves the old file whole.
  const std::string fresh = path + ".new";
  const HANDLE out = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (out == INVALID_HANDLE_VALUE) return WriteProfileByCalls(path, writes);
  DWORD put = 0;
  const bool wrote = WriteFile(out, after.data(), static_cast<DWORD>(after.size()), &put,
                               nullptr) && put == after.size();
  CloseHandle(out);
  if (wrote && MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(fresh.c_str());
  return WriteProfileByCalls(path, writes);
}

}  // namespace config
