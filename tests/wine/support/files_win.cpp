/*
 * Gives the tests file, environment and waiting helpers, with a scratch folder built on top of
 * them. The file helpers report failure through their result (false, 0 or an empty string) and do
 * not throw for it. A TempFolder makes its directory when constructed, resolves the relative
 * targets of its calls through Path, and deletes the whole tree when destroyed, retrying through
 * WaitUntil. Folder strings end in a backslash here, and the length comparison in MakeDir relies
 * on that.
 */
#include <windows.h>

#include "tests/wine/support/wine_support_win.h"
#include "common/text_codec_win.h"
#include "tests/doubles/call_clock_win.h"

namespace wt {
namespace {

std::wstring WithSlash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

// The search starts before a trailing backslash, so a folder's own ending is not taken for the
// separator: "C:\a\b\" has 7 characters, the search runs back from index 5, finds index 4 and
// gives "C:\a\".
std::wstring ParentOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\', path.size() > 1 ? path.size() - 2 : 0);
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

uint64_t PreciseNow() {
  return call_log::Now();
}

// Checks the condition at least once, even with a timeout of 0, and once more at the deadline. As
// `done` can run many times, it must bear being repeated; a slow one extends the wait beyond
// timeout_ms.
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms, DWORD poll_ms) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return done();
    Sleep(poll_ms);
  }
}

// The product's own conversions, under the names the tests use.
std::wstring Utf8ToWide(const std::string& utf8) { return codec::Utf8ToWide(utf8); }
std::wstring AnsiToWide(const std::string& ansi) { return codec::AnsiToWide(ansi); }
std::string WideToAnsi(const std::wstring& w) { return codec::WideToAnsi(w); }

std::wstring Env(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  // The first call counts the terminating null and the second does not, so the resize cuts it off.
  // An unset variable and an empty one both give an empty string.
  std::wstring v(n, L'\0');
  v.resize(GetEnvironmentVariableW(name, v.data(), n));
  return v;
}

std::wstring FromUnixPath(const std::wstring& path) {
  if (path.empty() || path[0] != L'/') return path;
  // Wine maps Z: to the Unix root by default: "/tmp/a.wav" becomes "Z:\tmp\a.wav". Paths that do
  // not start with a slash pass unchanged.
  std::wstring out = L"Z:" + path;
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  return out;
}

bool FileExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Shares reading, writing and deleting, so a file that another process still has open for writing
// can be read. A missing file and an empty one look the same to the caller.
std::string ReadBytes(const std::wstring& path) {
  std::string data;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return data;
  char buf[8192];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
  CloseHandle(h);
  return data;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                  put == bytes.size();
  CloseHandle(h);
  return ok;
}

// The FILETIME as one number, in units of 100 ns, so two results compare directly; 0 means the
// attributes could not be read.
uint64_t LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) return 0;
  return (static_cast<uint64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) |
         d.ftLastWriteTime.dwLowDateTime;
}

bool RemoveTree(const std::wstring& folder) {
  const std::wstring base = WithSlash(folder);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((base + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring p = base + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // One of the two calls fits the kind of link, directory or file, and the other just fails.
        RemoveDirectoryW(p.c_str());  // a link goes as a link; what it points at stays
        DeleteFileW(p.c_str());
      } else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(p);
      } else {
        // DeleteFileW refuses read-only files, so the attribute is cleared first.
        SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(p.c_str());
      }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  // Failures further down need no tracking: whatever is left keeps this folder from being removed.
  // A folder that was already gone counts as success.
  return RemoveDirectoryW(base.c_str()) || !DirExists(base);
}

TempFolder::TempFolder(const std::wstring& prefix) {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  wchar_t long_form[MAX_PATH * 2] = {};
  const DWORD n = GetLongPathNameW(temp, long_form, MAX_PATH * 2);
  // The temp path may hold 8.3 short names; the long form is used unless the call fails (0) or
  // reports that it needs a larger buffer.
  const std::wstring base = WithSlash(n > 0 && n < MAX_PATH * 2 ? long_form : temp);
  static unsigned counter = 0;
  for (;;) {
    // The process id keeps parallel test processes apart and the counter keeps folders within one
    // process apart; a name left over from an earlier run just moves on to the next number.
    root_ = base + prefix + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter) + L"\\";
    if (CreateDirectoryW(root_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

TempFolder::~TempFolder() {
  // A process that just ended may hold its files a moment longer.
  WaitUntil([&] { return RemoveTree(root_); }, 3000, 50);
}

bool TempFolder::MakeDir(const std::wstring& relative) const {
  const std::wstring p = WithSlash(Path(relative));
  if (DirExists(p)) return true;
  const std::wstring parent = ParentOf(p);
  // Creates missing parents first, by recursion. For "a\b" the parent is the root plus "a\",
  // longer than the root, so "a\" is made first; its own parent is the root, which ends the
  // recursion.
  if (!parent.empty() && parent.size() > root_.size() && !DirExists(parent)) {
    if (!MakeDir(parent.substr(root_.size()))) return false;
  }
  return CreateDirectoryW(p.c_str(), nullptr) || DirExists(p);
}

bool TempFolder::Copy(const std::wstring& from, const std::wstring& relative) const {
  return CopyFileW(from.c_str(), Path(relative).c_str(), FALSE) != 0;
}

bool TempFolder::Write(const std::wstring& relative, const std::string& bytes) const {
  return WriteBytes(Path(relative), bytes);
}

bool TempFolder::MoveIn(const std::wstring& from, const std::wstring& relative) const {
  // Without MOVEFILE_COPY_ALLOWED the move fails between volumes instead of turning into a copy.
  return MoveFileExW(from.c_str(), Path(relative).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace wt
