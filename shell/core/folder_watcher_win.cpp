#include "shell/core/folder_watcher_win.h"

#include "shell/core/ansi_text.h"
#include "shell/plugins/plugin_platform_win.h"

namespace shell {
namespace {

// A burst of changes is reported once the folder has been quiet this long...
constexpr DWORD kSettleMs = 150;
// ...or this long after its first change, whichever comes first: a file rewritten without
// pause beside the plug-ins (a tool's own log) must not keep a library copied in unbound.
constexpr ULONGLONG kMaxDelayMs = 1000;

constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                  FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

void FolderWatcher::Setup(HWND target, UINT message, WPARAM id, bool plugin_folder) {
  target_ = target;
  message_ = message;
  id_ = id;
  plugin_folder_ = plugin_folder;
}

bool FolderWatcher::TakeChange() {
  pending_ = false;
  if (!plugin_folder_) return true;
  auto state = plugins::PluginFolderState(plugins::ListFolderEntries(text::WithBackslash(folder_)));
  if (state == last_state_) return false;
  last_state_ = std::move(state);
  return true;
}

void FolderWatcher::Activate(const std::string& folder) {
  Deactivate();
  folder_ = folder;
  HANDLE change = FindFirstChangeNotificationA(folder.c_str(), FALSE, kWatchedChanges);
  if (change == INVALID_HANDLE_VALUE) return;
  stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!stop_) {
    FindCloseChangeNotification(change);
    return;
  }
  pending_ = false;
  if (plugin_folder_)
    last_state_ = plugins::PluginFolderState(plugins::ListFolderEntries(text::WithBackslash(folder)));
  HANDLE stop = stop_;
  thread_ = std::thread([this, change, stop] { Run(change, stop); });
}

void FolderWatcher::Deactivate() {
  if (!thread_.joinable()) return;
  SetEvent(stop_);
  thread_.join();
  CloseHandle(stop_);
  stop_ = nullptr;
}

void FolderWatcher::Run(HANDLE change, HANDLE stop) {
  const HANDLE waits[2] = {stop, change};
  bool changed = false;
  ULONGLONG quiet_at = 0;  // report when nothing changed since
  ULONGLONG latest_at = 0;  // report at the latest (kMaxDelayMs after the burst's first change)
  for (;;) {
    DWORD wait = INFINITE;
    if (changed) {
      const ULONGLONG now = GetTickCount64();
      const ULONGLONG due = quiet_at < latest_at ? quiet_at : latest_at;
      wait = due > now ? static_cast<DWORD>(due - now) : 0;
    }
    const DWORD r = WaitForMultipleObjects(2, waits, FALSE, wait);
    if (r == WAIT_OBJECT_0 + 1) {
      const ULONGLONG now = GetTickCount64();
      if (!changed) latest_at = now + kMaxDelayMs;
      changed = true;
      quiet_at = now + kSettleMs;
      if (!FindNextChangeNotification(change)) break;
    } else if (r == WAIT_TIMEOUT) {
      // A report still waiting in the queue covers this burst too: the GUI thread looks at
      // the folder only when it takes the report.
      if (pending_.exchange(true) || PostMessageW(target_, message_, id_, 0)) {
        changed = false;
      } else {
        // The post failed (a full queue): try again shortly instead of falling silent.
        pending_ = false;
        quiet_at = latest_at = GetTickCount64() + kSettleMs;
      }
    } else {
      break;  // stop, or the wait failed
    }
  }
  FindCloseChangeNotification(change);
}

}  // namespace shell
