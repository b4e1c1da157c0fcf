/*
 * Carries list files between the disk and the byte-level code of playlist_logic. Both readers of
 * whole lists share Header, which checks the claimed lengths against the real file size before
 * memory for the blocks is taken; the reader of stored favourites accepts a cut file instead and
 * passes on whatever arrived. Writing goes to a temporary file that is closed and then moved over
 * the target. Folder arguments are joined directly with file names, so they must end in a
 * backslash.
 */
#include "skinplugin/playlist/list_files_win.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "common/text_codec_win.h"

namespace playlist_ui {
namespace pl = playlist_logic;

namespace {

// Closes the handle at the end of the scope, on early returns too. INVALID_HANDLE_VALUE is what
// CreateFileW gives on failure, and there is nothing to close then.
struct Handle {
  HANDLE h;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

// Asks for at most 1 GiB at a time, as ReadFile takes a 32-bit count, and goes on after short
// reads. A read of zero bytes is the end of the file, so too few bytes give false.
bool ReadExactly(HANDLE h, char* to, uint64_t n) {
  while (n > 0) {
    const DWORD want = static_cast<DWORD>(n > (1u << 30) ? (1u << 30) : n);
    DWORD got = 0;
    if (!ReadFile(h, to, want, &got, nullptr) || got == 0) return false;
    to += got;
    n -= got;
  }
  return true;
}

// The open file's header when it has the signature and its blocks fit the file.
std::optional<pl::ListHeader> Header(HANDLE h, std::string& bytes) {
  // On success `bytes` holds the header and the file position stands right behind it;
  // ReadListFileAt goes on reading from there.
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) return std::nullopt;
  bytes.assign(pl::kListHeaderSize, '\0');
  if (!ReadExactly(h, bytes.data(), bytes.size())) return std::nullopt;
  std::optional<pl::ListHeader> header = pl::ReadListHeader(bytes);
  if (!header || !pl::BlocksFit(*header, static_cast<uint64_t>(size.QuadPart)))
    return std::nullopt;
  return header;
}

HANDLE OpenForReading(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring FavouritesFolder() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    // A path that did not fit makes the call return the full buffer size, so only a smaller result
    // is a whole path; otherwise the buffer doubles. On failure the result is 0, and the folder
    // comes out relative.
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  const size_t slash = exe.find_last_of(L"\\/");
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash + 1);
  return folder + L"Quor SCJ\\";
}

std::optional<pl::ListHeader> ReadListHeaderAt(const std::wstring& path) {
  Handle file(OpenForReading(path));
  if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  return Header(file.h, bytes);
}

std::optional<pl::ListFile> ReadListFileAt(const std::wstring& path) {
  Handle file(OpenForReading(path));
  if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  const std::optional<pl::ListHeader> header = Header(file.h, bytes);
  if (!header) return std::nullopt;
  // Bounded by the file's real size and the cap per block (BlocksFit).
  const uint64_t blocks = uint64_t{header->paths_length} + header->names_length +
                          header->times_length;
  // The header stays in front and the blocks are read in behind it. Others may write meanwhile: if
  // the file has shrunk since its size was taken, ReadExactly comes up short and the result is
  // none.
  bytes.resize(pl::kListHeaderSize + blocks);
  if (!ReadExactly(file.h, bytes.data() + pl::kListHeaderSize, blocks)) return std::nullopt;
  return pl::ReadListFile(bytes);
}

bool ReplaceFile(const std::wstring& path, const std::string& bytes) {
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
  wchar_t temp[MAX_PATH + 16] = {};
  // GetTempFileNameW takes no folder longer than MAX_PATH - 14 characters. With 0 as its number it
  // also creates the file, which reserves the name.
  if (folder.size() > MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), L"scj", 0, temp))
    return false;
  // The inner block ends the life of `out` before the move: the file is open without sharing, and
  // the move would fail while the handle exists.
  bool written = false;
  {
    Handle out(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr));
    if (out.h != INVALID_HANDLE_VALUE) {
      written = true;
      const char* p = bytes.data();
      size_t left = bytes.size();
      while (written && left > 0) {
        const DWORD chunk = static_cast<DWORD>(left > (1u << 30) ? (1u << 30) : left);
        DWORD put = 0;
        // A short write, as on a full disk, counts as a failure.
        written = WriteFile(out.h, p, chunk, &put, nullptr) && put == chunk;
        p += put;
        left -= put;
      }
      // Flushed before the move, so the old file is not given up for data still waiting in a
      // cache.
      written = written && FlushFileBuffers(out.h);
    }
  }
  if (written) {
    // So that a read-only file can be replaced.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    written = MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (written) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  }
  // The temporary file exists even when opening it failed, so it is deleted after any failure past
  // its creation.
  if (!written) DeleteFileW(temp);
  return written;
}

std::vector<std::wstring> ListFilesOf(const std::wstring& folder) {
  std::vector<std::string> names;  // UTF-8 for the logic's ordering
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW((folder + L"*.scj").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      // In a do-while loop `continue` goes on to the condition, so FindNextFileW still runs.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::wstring name = found.cFileName;
      // The "*.scj" pattern also matches the 8.3 names of longer extensions.
      if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".scj") != 0) continue;
      names.push_back(codec::WideToUtf8(name));
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  std::vector<std::wstring> out;
  for (const std::string& n : pl::FavouriteLoadOrder(std::move(names)))
    out.push_back(codec::Utf8ToWide(n));
  return out;
}

StoredRead ReadStoredFavouriteAt(const std::wstring& path) {
  StoredRead out;
  Handle file(OpenForReading(path));
  if (file.h == INVALID_HANDLE_VALUE) return out;
  out.opened = true;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.h, &size)) return out;
  // Never more than the header and three blocks at the cap: what a reader takes of any file.
  const uint64_t most = pl::kListHeaderSize + 3 * uint64_t{pl::kMaxListBlock};
  // The buffer follows the file's size up to that limit; anything behind it is ignored.
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size.QuadPart, most)), '\0');
  uint64_t got = 0;
  // An error or an early end just stops the loop: what was read so far is still handed to
  // ReadStoredFavourite.
  while (got < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<uint64_t>(bytes.size() - got, 1u << 30));
    DWORD n = 0;
    if (!ReadFile(file.h, bytes.data() + got, want, &n, nullptr) || n == 0) break;
    got += n;
  }
  bytes.resize(static_cast<size_t>(got));
  out.favourite = pl::ReadStoredFavourite(bytes);
  return out;
}

void RemoveOwnTempFiles(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW((folder + L"scj*.tmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (pl::IsOwnTempName(codec::WideToUtf8(found.cFileName)))
      DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

bool BackUpFile(const std::wstring& folder, const std::wstring& name) {
  // The lambda tells BackupName whether a candidate is already taken in this folder.
  const std::string backup = pl::BackupName(codec::WideToUtf8(name), [&](const std::string& n) {
    return GetFileAttributesW((folder + codec::Utf8ToWide(n)).c_str()) != INVALID_FILE_ATTRIBUTES;
  });
  // TRUE makes the copy fail if the target exists, so a file that appeared after the lambda's test
  // is not overwritten.
  return CopyFileW((folder + name).c_str(), (folder + codec::Utf8ToWide(backup)).c_str(), TRUE);
}

bool RecycleFile(const std::wstring& path) {
  // Double zero ended, as the shell's file operations want.
  std::wstring from = path;
  // This zero and the string's own terminator make the two that end the list of names.
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  // The file's absence is tested as well, so a call that reports success but leaves the file there
  // still gives false.
  return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted &&
         GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace playlist_ui
