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
  // Full path of the file named `name` (ASCII), if the folder holds one.
  std::optional<std::wstring> Find(std::string_view name) const;
  const std::wstring& path() const { return folder_; }

 private:
  std::wstring folder_;  // ends in a separator
  std::vector<std::wstring> files_;
};

// Largest skin file read: far above any sheet within its size limit (main.bmp at 1100 x 600
// and 32 bits is 2.6 MB), far below what would strain memory.
inline constexpr size_t kMaxSkinFileBytes = 16u << 20;

// Reads at most `limit` bytes; false when the file cannot be opened or is longer than `limit`.
bool ReadWholeFile(const std::wstring& path, size_t limit, std::vector<uint8_t>& out);

// The bytes of resource `name` of type "result_skins" in `module` (names without regard to
// case); empty when there is none.
std::span<const uint8_t> SkinResource(HMODULE module, std::string_view name);

bool IsExistingFolder(const std::wstring& path);
bool IsExistingFile(const std::wstring& path);

}  // namespace skin
