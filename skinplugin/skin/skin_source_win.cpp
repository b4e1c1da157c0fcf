#include "skinplugin/skin/skin_source_win.h"

#include <algorithm>
#include <set>
#include <vector>

#include "common/text_codec_win.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_rules.h"

namespace skin {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithSeparator(std::wstring folder) {
  if (folder.empty() || !IsSeparator(folder.back())) folder += L'\\';
  return folder;
}

std::wstring WithoutSeparator(std::wstring folder) {
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

// The stored name as the file system will see it. Entries not marked UTF-8 are in the OEM code
// page, as Windows' own compressed folders read them.
std::wstring NameOnDisk(const EntryName& name) {
  const UINT cp = name.utf8 ? CP_UTF8 : CP_OEMCP;
  const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, name.bytes.data(),
                                    static_cast<int>(name.bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, name.bytes.data(),
                      static_cast<int>(name.bytes.size()), wide.data(), n);
  // The reader has reduced the name already; this only keeps a conversion from smuggling in
  // what the bytes did not show.
  if (wide == L"." || wide == L"..") return {};
  for (wchar_t c : wide) {
    if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c)) return {};
  }
  return wide;
}

// Writes into the emptied, private unpacking folder, so the only files there are the ones it
// wrote itself: it answers Exists from its own list rather than asking the file system.
class FolderSink : public FileSink {
 public:
  FolderSink(std::wstring folder, FileCache& cache) : folder_(std::move(folder)), cache_(cache) {}

  bool Exists(const EntryName& name) override {
    for (const EntryName& w : written_) {
      if (SameFileName(w, name)) return true;
    }
    return false;
  }

  bool Write(const EntryName& name, std::span<const uint8_t> bytes) override {
    const std::wstring disk = NameOnDisk(name);
    if (disk.empty()) return false;
    const std::wstring path = folder_ + disk;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
      DWORD wrote = 0;
      ok = WriteFile(file, bytes.data() + done, want, &wrote, nullptr) && wrote == want;
      done += wrote;
    }
    CloseHandle(file);
    if (!ok) {
      DeleteFileW(path.c_str());  // a full disk leaves no half file behind
      return false;
    }
    written_.push_back(name);
    cache_.Add(disk, bytes);
    return true;
  }

 private:
  std::wstring folder_;
  FileCache& cache_;
  std::vector<EntryName> written_;
};

bool MakeFolderChain(const std::wstring& folder) {
  const std::wstring target = WithoutSeparator(folder);
  for (size_t i = 1; i <= target.size(); ++i) {
    if (i < target.size() && !IsSeparator(target[i])) continue;
    const std::wstring part = target.substr(0, i);
    if (IsDriveRoot(part) || IsExistingFolder(part)) continue;
    if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  return IsExistingFolder(target);
}

bool EmptyFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool ok = true;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring full = folder + name;
    const DWORD a = data.dwFileAttributes;
    if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(full.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
      ok = EmptyFolder(full + L"\\") && RemoveDirectoryW(full.c_str());
    } else if (a & FILE_ATTRIBUTE_DIRECTORY) {
      ok = RemoveDirectoryW(full.c_str()) != FALSE;  // the link, not what it points at
    } else {
      ok = DeleteFileW(full.c_str()) != FALSE;
    }
  } while (ok && FindNextFileW(find, &data));
  FindClose(find);
  return ok;
}

}  // namespace

std::wstring UnpackFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) return {};
  return SkinTempFolder(std::wstring_view(temp, n), GetCurrentProcessId());
}

bool PrepareUnpackFolder(const std::wstring& folder) {
  if (folder.empty() || IsDriveRoot(folder)) return false;
  // Usually the folder and its parent are gone since the last load: making them afresh gives
  // an empty folder without asking the file system about every part of the path.
  const std::wstring bare = WithoutSeparator(folder);
  if (CreateDirectoryW(bare.c_str(), nullptr)) return true;
  if (GetLastError() == ERROR_PATH_NOT_FOUND) {
    const size_t cut = bare.find_last_of(L"\\/");
    if (cut != std::wstring::npos && cut > 0 &&
        CreateDirectoryW(bare.substr(0, cut).c_str(), nullptr) &&
        CreateDirectoryW(bare.c_str(), nullptr))
      return true;
  }
  if (IsExistingFolder(folder)) return EmptyFolder(WithSeparator(folder));
  return MakeFolderChain(folder);
}

UnpackResult UnpackArchive(const std::wstring& archive, const std::wstring& folder) {
  UnpackResult result;
  std::vector<uint8_t> bytes;
  // One byte over the reader's limit lets it say "too large" rather than see a cut archive.
  if (!ReadWholeFile(archive, kZipMaxArchiveBytes + 1, bytes)) {
    const DWORD a = GetFileAttributesW(archive.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
      result.read_failed = true;
      return result;
    }
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (GetFileAttributesExW(archive.c_str(), GetFileExInfoStandard, &info) &&
        (static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow) >
            kZipMaxArchiveBytes) {
      result.zip.problems.push_back({ZipProblem::kArchiveTooLarge, {}});
    } else {
      result.read_failed = true;
    }
    return result;
  }
  FolderSink sink(WithSeparator(folder), result.files);
  result.zip = ExtractAllFlat(bytes, sink);
  return result;
}

void ReportUnpackProblems(HWND owner, const std::wstring& archive, const UnpackResult& result) {
  std::wstring text = codec::Utf8ToWide("皮肤文件已损坏或无法读取：") + archive;
  std::set<ZipProblem> seen;
  int lines = 0;
  if (result.read_failed) {
    text += L"\r\n" + codec::Utf8ToWide("无法打开文件。");
  }
  for (const ZipIssue& issue : result.zip.problems) {
    if (!seen.insert(issue.problem).second) continue;
    if (++lines > 6) break;
    text += L"\r\n" + codec::Utf8ToWide(ZipProblemText(issue.problem));
    if (!issue.entry.empty()) text += L"（" + codec::AnsiToWide(issue.entry.substr(0, 80)) + L"）";
  }
  MessageBoxW(owner, text.c_str(), codec::Utf8ToWide("提示信息").c_str(),
              MB_OK | MB_ICONWARNING);
}

bool DeleteFolderTree(const std::wstring& folder) {
  if (folder.empty()) return false;
  const std::wstring with_sep = WithSeparator(folder);
  const DWORD a = GetFileAttributesW(with_sep.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveDirectoryW(WithoutSeparator(folder).c_str());
  if (!EmptyFolder(with_sep)) return false;
  if (IsDriveRoot(folder)) return true;
  const std::wstring bare = WithoutSeparator(folder);
  if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(bare.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
  return RemoveDirectoryW(bare.c_str()) != FALSE;
}

void RemoveUnpackFolder(const std::wstring& folder, const FileCache* written) {
  if (folder.empty()) return;
  const std::wstring bare = WithoutSeparator(folder);
  bool removed = false;
  const DWORD a = GetFileAttributesW(bare.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (written && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // What this load wrote is known by name: no listing, and the folder goes with the last
    // file. Anything else in it makes RemoveDirectory fail, and the full sweep below runs.
    const std::wstring with_sep = WithSeparator(folder);
    for (const std::wstring& name : written->Names()) DeleteFileW((with_sep + name).c_str());
    removed = RemoveDirectoryW(bare.c_str()) != FALSE;
  }
  if (!removed && !DeleteFolderTree(folder)) return;
  std::wstring parent = bare;
  const size_t cut = parent.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return;
  parent.resize(cut);
  if (!IsDriveRoot(parent)) RemoveDirectoryW(parent.c_str());  // only succeeds when empty
}

}  // namespace skin
