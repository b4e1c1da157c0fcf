// File access of the skin loader: a skin folder whose files are found in any letter case, whole
// files read with a size limit, and the built-in pieces embedded in the plug-in.
//
// Thread: UI thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

// A skin folder listed once. Names are matched without regard to ASCII case: skins are made on
// Windows, where Main.BMP and main.bmp are one file, but a folder on another file system (or
// under Wine) keeps the case as stored.
class SkinFolder {
 public:
  // `folder` with or without a final separator; a folder that does not exist lists nothing.
  explicit SkinFolder(std::wstring folder);
  // `folder` holding exactly `files`: a folder this process just filled lists what it wrote
  // without asking the file system again.
  SkinFolder(std::wstring folder, std::vector<std::wstring> files);

  // Full path of the file named `name` (ASCII), if the folder holds one.
  std::optional<std::wstring> Find(std::string_view name) const;
  // The file's name as the folder stores it, for a path Find returned.
  std::wstring_view NameOf(const std::wstring& path) const {
    return std::wstring_view(path).substr(folder_.size());
  }
  const std::wstring& path() const { return folder_; }

 private:
  std::wstring folder_;  // ends in a separator
  std::vector<std::wstring> files_;
};

// Files just written to a folder, kept in memory for the loaders that run right after: an
// archive's bitmaps need not be read back from the disk they were unpacked to.
class FileCache {
 public:
  void Add(std::wstring name, std::span<const uint8_t> bytes);
  // The bytes of the file of that name (ASCII letters without regard to case), or null.
  const std::vector<uint8_t>* Find(std::wstring_view name) const;
  std::vector<std::wstring> Names() const;

 private:
  std::vector<std::pair<std::wstring, std::vector<uint8_t>>> files_;
};

// Largest skin bitmap read: a 4096 x 4096 sheet at 32 bits, with room for its headers.
inline constexpr size_t kMaxSkinFileBytes = (64u << 20) + 4096;

// Reads at most `limit` bytes; false when the file cannot be opened or is longer than `limit`.
bool ReadWholeFile(const std::wstring& path, size_t limit, std::vector<uint8_t>& out);

// The bytes of resource `name` of type "result_skins" in `module` (names without regard to
// case); empty when there is none.
std::span<const uint8_t> SkinResource(HMODULE module, std::string_view name);

bool IsExistingFolder(const std::wstring& path);
bool IsExistingFile(const std::wstring& path);

}  // namespace skin
