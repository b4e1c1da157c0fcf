// The shell's INI file as the plug-in reads and writes it (profile API, decimal values).
//
// Before every read pass and every write the file's attributes are reduced to "archive", so a
// read-only flag left by the user or a copy tool does not make the writes fail silently.
//
// Reads: ReadInt goes key by key; ReadInts reads the section once and answers every key from
// it as the per-key read would (common/profile_section.h), then drops it. Writes first read the section once and leave out a write of the text a
// key already holds (the file would not change); the section read is kept for the next writes
// until the pass ends (PrepareForAccess) or the file's size or write time is no longer what it
// was after our last write.
// Thread: UI thread.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/profile_section.h"

namespace base {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::wstring path) : path_(std::move(path)) {}

  // The INI file of the program that loaded us: beside it, named after it.
  static IniFile ForHostProgram();

  const std::wstring& path() const { return path_; }
  bool Exists() const;
  // Clears read-only and the like; call once before a pass of reads or writes. True when the
  // file exists (as Exists() would say).
  bool PrepareForAccess() const;
  std::optional<int32_t> ReadInt(const char* section, const char* key) const;
  // The keys' values, in order, as ReadInt gives each, with one read of the file.
  std::vector<std::optional<int32_t>> ReadInts(const char* section,
                                               std::initializer_list<const char*> keys) const;
  void WriteInt(const char* section, const char* key, int32_t value) const;

 private:
  struct FileStamp {
    uint64_t size = 0, written = 0;
    bool present = false;
    bool operator==(const FileStamp&) const = default;
  };
  struct KeptSection {
    std::wstring name;
    FileStamp stamp;
    std::optional<profile::Section<wchar_t>> keys;  // none: too large, read key by key
    std::vector<std::wstring> written;  // keys (lower case) this object wrote since the read
  };
  FileStamp Stamp() const;
  // The section as last read: read again when the file changed behind us.
  KeptSection& Keep(const std::wstring& section) const;
  std::optional<std::wstring> Value(const std::wstring& section, const std::wstring& key) const;

  std::wstring path_;
  mutable std::vector<KeptSection> kept_;
};

}  // namespace base
