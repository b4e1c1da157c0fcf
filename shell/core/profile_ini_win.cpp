#include "shell/core/profile_ini_win.h"

#include <windows.h>

#include <set>
#include <utility>

#include "shell/core/ansi_text.h"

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
  char buf[kValueBuffer];
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buf,
                                           kValueBuffer, path.c_str());
  std::string v(buf, n);
  if (v == kMissing) return std::nullopt;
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
  return it->second->Get(key);
}

void MakeArchiveOnly(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

bool WriteProfile(const std::string& path, const std::vector<IniWrite>& writes) {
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

}  // namespace config
