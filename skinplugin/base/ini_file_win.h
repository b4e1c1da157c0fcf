// The shell's INI file as the plug-in reads and writes it (profile API, decimal values).
//
// Before every read pass and every write the file's attributes are reduced to "archive", so a
// read-only flag left by the user or a copy tool does not make the writes fail silently.
// Thread: UI thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace base {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::wstring path) : path_(std::move(path)) {}

  // The INI file of the program that loaded us: beside it, named after it.
  static IniFile ForHostProgram();

  const std::wstring& path() const { return path_; }
  bool Exists() const;
  // Clears read-only and the like; call once before a pass of reads or writes.
  void PrepareForAccess() const;
  std::optional<int32_t> ReadInt(const char* section, const char* key) const;
  void WriteInt(const char* section, const char* key, int32_t value) const;

 private:
  std::wstring path_;
};

}  // namespace base
