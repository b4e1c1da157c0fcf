/*
 * Finds and reads the skin loader's raw bytes, from a folder on disk or from the module's
 * resources. SkinFolder lists its folder once when constructed, and Find then searches that list
 * without touching the disk; the path it returns can be given to ReadWholeFile, which delivers the
 * complete file or nothing.
 */
#include "skinplugin/skin/skin_files_win.h"

#include <algorithm>
#include <string>

#include "skinplugin/skin/skin_layout.h"

namespace skin {
namespace {

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; }

bool SameNameNoCase(const std::wstring& file, std::string_view name) {
  if (file.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Without the cast, a name byte above 127 could widen as a negative number, 0xE9 becoming
    // 0xFFE9, and never match.
    if (FoldAscii(file[i]) != FoldAscii(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

std::wstring WidenAscii(std::string_view s) { return std::wstring(s.begin(), s.end()); }

std::wstring WithFinalSeparator(std::wstring folder) {
  if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';
  return folder;
}

}  // namespace

SkinFolder::SkinFolder(std::wstring folder) : folder_(WithFinalSeparator(std::move(folder))) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((folder_ + L"*").c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // Folders are left out, so a subfolder called main.bmp is not mistaken for the sheet.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files_.emplace_back(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

std::optional<std::wstring> SkinFolder::Find(std::string_view name) const {
  for (const std::wstring& file : files_) {
    // Where two files differ only in case, the first one listed wins. The path keeps the stored
    // spelling, which a case-sensitive file system needs.
    if (SameNameNoCase(file, name)) return folder_ + file;
  }
  return std::nullopt;
}

bool ReadWholeFile(const std::wstring& path, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // The size is checked before the buffer is allocated, so an oversized file costs no memory. An
  // empty file passes and gives true with no bytes.
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
            static_cast<uint64_t>(size.QuadPart) <= limit;
  if (ok) {
    out.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (ok && done < out.size()) {
      // The cap of 16 MB for one read keeps the size within a DWORD, whatever limit the caller
      // sets.
      const DWORD want = static_cast<DWORD>(std::min<size_t>(out.size() - done, 1u << 24));
      DWORD got = 0;
      // A read that succeeds with no bytes means that the file ended early; counting it as a
      // failure also keeps the loop from running forever.
      ok = ReadFile(file, out.data() + done, want, &got, nullptr) && got > 0;
      done += got;
    }
  }
  CloseHandle(file);
  if (!ok) out.clear();
  return ok;
}

std::span<const uint8_t> SkinResource(HMODULE module, std::string_view name) {
  const std::wstring wide_name = WidenAscii(name);
  const std::wstring type = WidenAscii(layout::kSkinResourceType);
  HRSRC info = FindResourceW(module, wide_name.c_str(), type.c_str());
  if (!info) return {};
  HGLOBAL loaded = LoadResource(module, info);
  const DWORD size = SizeofResource(module, info);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size == 0) return {};
  // The span points into the loaded module, so there is nothing to free, but it must not outlive
  // the module.
  return {static_cast<const uint8_t*>(bytes), size};
}

bool IsExistingFolder(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit alone would make a missing path
  // look like a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFile(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace skin
