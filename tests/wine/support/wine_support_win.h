// Helpers for integration tests that run real Windows programs under Wine (or Windows).
// Plain functions and two small owners; no test framework inside, so any driver can use it.
//
// Files     TempFolder: a fresh folder under the user's temp folder, removed with its contents
//           when the owner goes. Lay out a program folder in it (Copy, MakeDir, Write, MoveIn).
//           Paths are wide Windows paths; folder paths end in a backslash.
// Processes Process: CreateProcessW with extra environment variables, the precise time just
//           before the start, wait for the exit, end by message (EndByMessage) or, as a last
//           resort, TerminateProcess of its own handle. Its destructor ends a process still
//           running, by that handle only. TopWindows / WaitForWindow find top-level windows
//           (hidden ones too) by process id and window class.
// INI       IniValue reads one key through the profile API; IniEntries parses the raw file in
//           file order (to check key order). Texts are ANSI, as the profile API gives them.
// Logs      ReadCalls parses a test double's call log (tests/doubles/call_log.h);
//           WaitForCalls polls a log until a call has been seen often enough.
// Dialogs   WaitForDialog finds a message box ("#32770") of a process; DialogText reads its
//           message; PressButton clicks a button by id (IDOK ...).
// Pictures  Picture holds 0x00RRGGBB pixels, top row first. CaptureWindow: a window of this
//           process prints itself (PrintWindow; its client shows only if it answers
//           WM_PRINTCLIENT); a window of another process is copied from the screen, because
//           Wine's PrintWindow cannot draw across processes - it must be shown and uncovered.
//           CaptureScreen copies any area of the screen.
//           SaveBmp24 writes a picture as a 24-bit BMP file for people to look at.
// Time      PreciseNow: the precise system wall clock in 100 ns units, the clock the doubles
//           stamp their log lines with, so a test can order its own acts against theirs.
//
// Everything runs on the caller's thread; nothing here is shared between threads.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/doubles/call_log.h"

namespace wt {

// ---- time and text ----
uint64_t PreciseNow();
// Polls `done` every `poll_ms` until it holds or `timeout_ms` passes; its last answer.
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms, DWORD poll_ms = 10);
std::wstring Utf8ToWide(const std::string& utf8);  // UI texts written as UTF-8 literals
std::wstring AnsiToWide(const std::string& ansi);
std::string WideToAnsi(const std::wstring& wide);
// An environment variable, empty when unset.
std::wstring Env(const wchar_t* name);
// "/work/x" -> "Z:\work\x": a Unix path as Wine shows it; other paths are returned unchanged.
std::wstring FromUnixPath(const std::wstring& path);

// ---- files ----
bool FileExists(const std::wstring& path);
bool DirExists(const std::wstring& path);
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// Last-write time in 100 ns units; 0 when the file is missing. File systems stamp with a
// coarse clock: a file time can lie a few milliseconds before a PreciseNow() taken earlier.
uint64_t LastWriteTime(const std::wstring& path);
bool RemoveTree(const std::wstring& folder);

class TempFolder {
 public:
  explicit TempFolder(const std::wstring& prefix = L"wt");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Root() const { return root_; }  // long form, ends in a backslash
  std::wstring Path(const std::wstring& relative) const { return root_ + relative; }
  bool MakeDir(const std::wstring& relative) const;  // with missing parents
  bool Copy(const std::wstring& from, const std::wstring& relative) const;
  bool Write(const std::wstring& relative, const std::string& bytes) const;
  // Renames `from` (same volume) into the folder: the file appears complete at once.
  bool MoveIn(const std::wstring& from, const std::wstring& relative) const;
  bool Exists(const std::wstring& relative) const { return FileExists(Path(relative)); }

 private:
  std::wstring root_;
};

// ---- processes and windows ----
struct Launch {
  std::wstring exe;   // full path
  std::wstring args;  // appended to the quoted exe path as they are (no quoting added)
  std::wstring cwd;   // empty: the exe's folder
  std::vector<std::pair<std::wstring, std::wstring>> env;  // added to (or replacing) ours
};

class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Start(const Launch& launch);
  DWORD Id() const { return pi_.dwProcessId; }
  HANDLE Handle() const { return pi_.hProcess; }
  HANDLE MainThread() const { return pi_.hThread; }
  uint64_t StartStamp() const { return start_stamp_; }  // PreciseNow() just before CreateProcess
  bool Running() const;
  bool WaitExit(DWORD timeout_ms) const;
  DWORD ExitCode() const;  // STILL_ACTIVE while running
  void Terminate() const;  // this process only
  // Posts `msg` to `window` and waits for the exit; terminates after `timeout_ms`.
  // True when the process ended by itself.
  bool EndByMessage(HWND window, UINT msg, DWORD timeout_ms) const;

 private:
  PROCESS_INFORMATION pi_{};
  uint64_t start_stamp_ = 0;
};

std::wstring ClassName(HWND window);
std::wstring WindowText(HWND window);
// Top-level windows of a process, hidden ones included; `class_name` null for any class.
std::vector<HWND> TopWindows(DWORD pid, const wchar_t* class_name = nullptr);
HWND WaitForWindow(DWORD pid, const wchar_t* class_name, DWORD timeout_ms);

// ---- INI files ----
std::optional<std::string> IniValue(const std::wstring& path, const std::string& section,
                                    const std::string& key);
bool IniWrite(const std::wstring& path, const std::string& section, const std::string& key,
              const std::string& value);
struct IniEntry {
  std::string section, key, value;
};
std::vector<IniEntry> IniEntries(const std::wstring& path);  // file order

// ---- test-double logs ----
std::vector<call_log::Call> ReadCalls(const std::wstring& path);  // missing file: none
size_t CountCalls(const std::vector<call_log::Call>& calls, const std::string& name);
// The first call of `name`, or null.
const call_log::Call* FindCall(const std::vector<call_log::Call>& calls, const std::string& name);
std::vector<std::string> CallNames(const std::vector<call_log::Call>& calls);
// Waits until the log holds `count` calls of `name`; the log as last read.
std::vector<call_log::Call> WaitForCalls(const std::wstring& path, const std::string& name,
                                         size_t count, DWORD timeout_ms);

// ---- dialogs ----
HWND WaitForDialog(DWORD pid, DWORD timeout_ms);
// Texts of the dialog's static controls that are not icons, joined by line breaks.
std::wstring DialogText(HWND dialog);
bool PressButton(HWND dialog, int id);

// ---- pictures ----
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row from the top
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Empty() const { return pixels.empty(); }
};
constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}
Picture CaptureWindow(HWND window);
Picture CaptureScreen(const RECT& area);
bool SaveBmp24(const Picture& picture, const std::wstring& path);

// ---- the registry ----
// The default value of HKEY_CURRENT_USER\Software\Classes\<key>; none when it is not there.
std::optional<std::string> ClassesValue(const std::string& key);

// ---- Linux processes behind Wine (benchmarks) ----
// A file of /proc/<pid>/ read through Z:\proc.
std::string ProcFile(const std::string& pid, const char* name);
// The Linux process whose command line holds `needle` and that belongs to our WINEPREFIX.
std::string FindLinuxProcess(const std::string& needle);
// CPU time of all threads of a Linux process, in nanoseconds.
uint64_t CpuNs(const std::string& pid);

}  // namespace wt
