#include "shell/core/folder_watcher_win.h"

#include "shell/core/ansi_text.h"
#include "shell/plugins/plugin_platform_win.h"

namespace shell {
namespace {

// Quiet time after the last change before the folder is reported.
constexpr DWORD kSettleMs = 150;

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
  for (;;) {
    const DWORD r = WaitForMultipleObjects(2, waits, FALSE, changed ? kSettleMs : INFINITE);
    if (r == WAIT_OBJECT_0 + 1) {
      changed = true;
      if (!FindNextChangeNotification(change)) break;
    } else if (r == WAIT_TIMEOUT) {
      changed = false;
      if (!pending_.exchange(true)) PostMessageW(target_, message_, id_, 0);
    } else {
      break;  // stop, or the wait failed
    }
  }
  FindCloseChangeNotification(change);
}

}  // namespace shell
