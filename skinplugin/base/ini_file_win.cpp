#include "skinplugin/base/ini_file_win.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "skinplugin/base/plugin_config.h"

namespace base {
namespace {

std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

// The per-key read's buffer: longer values come back cut to one less.
constexpr DWORD kValueBuffer = 64;
// Larger sections are read key by key (the section call only says that its buffer was full).
constexpr DWORD kLargestSection = 1 << 20;

std::optional<profile::Section<wchar_t>> ReadSection(const std::wstring& section,
                                                     const std::wstring& path) {
  // Our sections hold a few short keys: a buffer on the stack serves them.
  wchar_t small[2048];
  DWORD n = GetPrivateProfileSectionW(section.c_str(), small, 2048, path.c_str());
  if (n + 2 < 2048)
    return profile::Section<wchar_t>::Parse(std::wstring_view(small, n), kValueBuffer);
  std::wstring block(8 * 1024, L'\0');
  for (;;) {
    n = GetPrivateProfileSectionW(section.c_str(), block.data(),
                                  static_cast<DWORD>(block.size()), path.c_str());
    if (n + 2 < block.size()) {
      block.resize(n);
      return profile::Section<wchar_t>::Parse(block, kValueBuffer);
    }
    if (block.size() >= kLargestSection) return std::nullopt;
    block.assign(block.size() * 2, L'\0');
  }
}

// A value as ReadInt takes it: a missing key reads as empty, which is no number.
std::optional<int32_t> IntOf(const std::wstring& value) {
  std::string ascii;
  for (wchar_t c : value) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  return ParseIniInt(ascii);
}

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

bool IniFile::PrepareForAccess() const {
  kept_.clear();
  if (path_.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path_.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Already archive alone (the usual case after the first start): setting it again would open
  // the file for nothing.
  if (attributes != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  return true;
}

IniFile::FileStamp IniFile::Stamp() const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data)) return {};
  FileStamp s;
  s.present = true;
  s.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  s.written = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
              data.ftLastWriteTime.dwLowDateTime;
  return s;
}

IniFile::KeptSection& IniFile::Keep(const std::wstring& section) const {
  const FileStamp now = Stamp();
  for (KeptSection& k : kept_) {
    if (k.name != section) continue;
    if (!(k.stamp == now)) {
      k.keys = ReadSection(section, path_);
      k.stamp = now;
      k.written.clear();
    }
    return k;
  }
  return kept_.emplace_back(KeptSection{section, now, ReadSection(section, path_), {}});
}

std::optional<std::wstring> IniFile::Value(const std::wstring& section,
                                           const std::wstring& key) const {
  // Read key by key: a section kept from the window's creation until its first showing stays
  // on the heap through the skin load, which then left the process half a megabyte larger
  // under Wine - more than the two or three profile calls it saves are worth.
  wchar_t buffer[kValueBuffer] = {};
  GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer, kValueBuffer,
                           path_.c_str());
  return std::wstring(buffer);
}

std::optional<int32_t> IniFile::ReadInt(const char* section, const char* key) const {
  if (path_.empty()) return std::nullopt;
  return IntOf(Value(Wide(section), Wide(key)).value_or(L""));
}

std::vector<std::optional<int32_t>> IniFile::ReadInts(const char* section,
                                                      std::initializer_list<const char*> keys) const {
  std::vector<std::optional<int32_t>> out;
  if (path_.empty()) {
    out.resize(keys.size());
    return out;
  }
  // Read, used and dropped here: nothing of it stays on the heap (see Value).
  const std::optional<profile::Section<wchar_t>> block = ReadSection(Wide(section), path_);
  for (const char* key : keys) {
    if (!block) out.push_back(ReadInt(section, key));  // too large for one read
    else out.push_back(IntOf(block->Get(Wide(key)).value_or(L"")));
  }
  return out;
}

void IniFile::WriteInt(const char* section, const char* key, int32_t value) const {
  if (path_.empty()) return;
  const std::wstring name = Wide(section), wide_key = Wide(key), text = std::to_wstring(value);
  // The text the key holds already: the write would change nothing but still open the file.
  // Keys this object wrote since the section was read are not compared (the read is older).
  KeptSection& kept = Keep(name);
  std::wstring id = wide_key;
  for (wchar_t& c : id) c = static_cast<wchar_t>(towlower(c));
  const bool known = std::find(kept.written.begin(), kept.written.end(), id) == kept.written.end();
  if (known && kept.keys && kept.keys->Stored(wide_key) == text) return;
  WritePrivateProfileStringW(name.c_str(), wide_key.c_str(), text.c_str(), path_.c_str());
  // Our own change: later writes go on comparing with the read, but not for this key.
  kept.written.push_back(id);
  kept.stamp = Stamp();
}

}  // namespace base
