/*
 * Starts and ends child processes, and finds, reads and answers their windows. A Process owns the
 * handles from one successful Start; before that its queries report nothing running and its
 * Terminate does nothing. Windows are found by polling: the two wait functions repeat TopWindows
 * through WaitUntil until a window of that process id matches, and give null on a timeout. The
 * handles they return can then be passed to the text, button and EndByMessage helpers.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>

#include "tests/wine/support/wine_support_win.h"

namespace wt {
namespace {

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// Our environment with `extra` added or replacing (names compare case-insensitively), as a
// block for CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra) {
  // The upper-cased key makes "Path" and "PATH" one variable, the later one winning, and keeps the
  // block sorted by name without regard to case, as Windows expects it.
  std::map<std::wstring, std::wstring> vars;  // upper-cased name -> "Name=value"
  if (wchar_t* env = GetEnvironmentStringsW()) {
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
      const std::wstring entry = p;
      const size_t eq = entry.find(L'=', 1);  // names like "=C:" start with '='
      if (eq == std::wstring::npos) continue;
      vars[Upper(entry.substr(0, eq))] = entry;
    }
    FreeEnvironmentStringsW(env);
  }
  for (const auto& [name, value] : extra) vars[Upper(name)] = name + L"=" + value;
  std::wstring block;
  for (const auto& [key, entry] : vars) {
    block += entry;
    block += L'\0';
  }
  // Each entry ends in its own null; this further one ends the block.
  block += L'\0';
  return block;
}

struct WindowQuery {
  DWORD pid;
  const wchar_t* class_name;
  std::vector<HWND> found;
};

// Called by EnumWindows for each top-level window; `lp` carries the WindowQuery. The class name
// must match in case too, and a null one accepts any class.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
  auto* q = reinterpret_cast<WindowQuery*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == q->pid && (!q->class_name || ClassName(hwnd) == q->class_name))
    q->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

Process::~Process() {
  if (!pi_.hProcess) return;
  if (Running()) {
    // Closing a handle does not end a process, so one still running is terminated first and given
    // up to five seconds to go.
    Terminate();
    WaitExit(5000);
  }
  CloseHandle(pi_.hThread);
  CloseHandle(pi_.hProcess);
}

bool Process::Start(const Launch& launch) {
  // One object serves one process: a second Start is refused even after the first has exited,
  // because the handles stay open until the destructor.
  if (pi_.hProcess) return false;
  std::wstring cmd = L"\"" + launch.exe + L"\"";
  if (!launch.args.empty()) cmd += L" " + launch.args;
  std::wstring cwd = launch.cwd;
  // "C:\app\x.exe" gives "C:\app\".
  if (cwd.empty()) cwd = launch.exe.substr(0, launch.exe.find_last_of(L'\\') + 1);
  std::wstring env = EnvironmentBlock(launch.env);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // Taken before the call, so that whatever the child stamps comes later.
  start_stamp_ = PreciseNow();
  // CreateProcessW may write into the command line, hence the modifiable buffer of `cmd`.
  if (!CreateProcessW(launch.exe.c_str(), cmd.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, env.data(), cwd.c_str(), &si, &pi_)) {
    pi_ = {};
    return false;
  }
  return true;
}

bool Process::Running() const {
  // A wait of zero milliseconds only asks for the state and returns at once.
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(DWORD timeout_ms) const {
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, timeout_ms) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (pi_.hProcess) GetExitCodeProcess(pi_.hProcess, &code);
  return code;
}

void Process::Terminate() const {
  if (pi_.hProcess) TerminateProcess(pi_.hProcess, 0xDEAD);
}

bool Process::EndByMessage(HWND window, UINT msg, DWORD timeout_ms) const {
  // A process that has already exited, or was never started, counts as ended by itself.
  if (!Running()) return true;
  if (window) PostMessageW(window, msg, 0, 0);
  if (WaitExit(timeout_ms)) return true;
  Terminate();
  // TerminateProcess only begins the end; the wait lets the process be gone before the caller goes
  // on.
  WaitExit(5000);
  return false;
}

std::wstring ClassName(HWND window) {
  wchar_t buf[256] = {};
  const int n = GetClassNameW(window, buf, 256);
  return std::wstring(buf, n > 0 ? n : 0);
}

std::wstring WindowText(HWND window) {
  wchar_t buf[2048] = {};
  const int n = GetWindowTextW(window, buf, 2048);
  return std::wstring(buf, n > 0 ? n : 0);
}

std::vector<HWND> TopWindows(DWORD pid, const wchar_t* class_name) {
  WindowQuery q{pid, class_name, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

HWND WaitForWindow(DWORD pid, const wchar_t* class_name, DWORD timeout_ms) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        const std::vector<HWND> w = TopWindows(pid, class_name);
        found = w.empty() ? nullptr : w.front();
        return found != nullptr;
      },
      timeout_ms, 5);
  return found;
}

HWND WaitForDialog(DWORD pid, DWORD timeout_ms) {
  // A dialog exists before its controls hold their texts; it is shown once they do.
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopWindows(pid, L"#32770")) {
          // There is no early exit, so of several visible dialogs the last one listed is returned.
          if (IsWindowVisible(w)) found = w;
        }
        return found != nullptr;
      },
      timeout_ms, 5);
  return found;
}

std::wstring DialogText(HWND dialog) {
  struct Texts {
    std::wstring joined;
  } texts;
  // The callback must be a plain function, so its lambda captures nothing and gets `texts` through
  // the LPARAM.
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM lp) -> BOOL {
        if (_wcsicmp(ClassName(child).c_str(), L"Static") != 0) return TRUE;
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON) return TRUE;
        const std::wstring text = WindowText(child);
        if (text.empty()) return TRUE;
        auto* t = reinterpret_cast<Texts*>(lp);
        if (!t->joined.empty()) t->joined += L"\n";
        t->joined += text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts.joined;
}

bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return false;
  // A posted command works whatever window is active; BM_CLICK needs the dialog in front.
  return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)) != 0;
}


std::optional<std::string> ClassesValue(const std::string& key) {
  char buf[1024];
  DWORD size = sizeof buf;
  const std::string path = "Software\\Classes\\" + key;
  // A null value name reads the key's default value. A value that is not a string, or does not fit
  // in `buf`, gives an error and so nullopt; on success the text is null-terminated.
  if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buf, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::string(buf);
}

}  // namespace wt
