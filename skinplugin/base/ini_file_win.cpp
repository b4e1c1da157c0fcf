#include "skinplugin/base/ini_file_win.h"

#include <windows.h>

#include <string>

#include "skinplugin/base/plugin_config.h"

namespace base {
namespace {

std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

}  // namespace

IniFile IniFile::ForHostProgram() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (n == 0) return IniFile();
    if (n < program.size()) {
      program.resize(n);
      break;
    }
    if (program.size() >= 32768) return IniFile();
    program.resize(program.size() * 2);
  }
  return IniFile(IniPathForProgram(program));
}

bool IniFile::Exists() const {
  if (path_.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path_.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void IniFile::PrepareForAccess() const {
  if (Exists()) SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

std::optional<int32_t> IniFile::ReadInt(const char* section, const char* key) const {
  if (path_.empty()) return std::nullopt;
  wchar_t buffer[64] = {};
  GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"", buffer, 64,
                           path_.c_str());
  std::string ascii;
  for (const wchar_t* p = buffer; *p; ++p) {
    if (*p > 0x7F) return std::nullopt;
    ascii += static_cast<char>(*p);
  }
  return ParseIniInt(ascii);
}

void IniFile::WriteInt(const char* section, const char* key, int32_t value) const {
  if (path_.empty()) return;
  WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(),
                             std::to_wstring(value).c_str(), path_.c_str());
}

}  // namespace base
