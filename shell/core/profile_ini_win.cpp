#include "shell/core/profile_ini_win.h"

#include <windows.h>

namespace config {
namespace {

// String values are read through a buffer of this many characters.
constexpr DWORD kValueBuffer = 2048;

// The profile functions return the default for a missing key; a default no file holds tells
// "missing" from "empty".
constexpr char kMissing[] = "\x01\x02sonarelle-missing-key\x02\x01";

}  // namespace

bool ProfileIni::Exists() const {
  const DWORD a = GetFileAttributesA(path_.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> ProfileIni::Get(const std::string& section,
                                           const std::string& key) const {
  char buf[kValueBuffer];
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buf,
                                           kValueBuffer, path_.c_str());
  std::string v(buf, n);
  if (v == kMissing) return std::nullopt;
  return v;
}

void MakeArchiveOnly(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

bool WriteProfile(const std::string& path, const std::vector<IniWrite>& writes) {
  for (const IniWrite& w : writes) {
    if (!WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(),
                                    path.c_str()))
      return false;
  }
  return true;
}

}  // namespace config
