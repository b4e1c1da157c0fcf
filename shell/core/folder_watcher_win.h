// A folder watcher (the form's DirChange components): it waits for changes in one folder and
// posts `message` with `id` in wParam to the target window, where the GUI thread rescans. A
// burst of changes (a library being copied) is reported once, 150 ms after the folder went
// quiet or 1 s after the burst began, whichever comes first, and no second report is posted
// while one is still waiting in the queue (TakeChange clears that; a post that fails is tried
// again). Activate and Deactivate run on the GUI thread; Deactivate returns once the folder is
// no longer watched.
//
// Every active watcher of the process shares one background thread, which waits on all their
// folders at once and ends when none is watched: under Wine each thread keeps about 1 MB
// resident, whatever its stack.
//
// A plug-in folder's watcher reports a change only when the folder's plug-in files differ
// from what the last look saw (see PluginFolderState): plug-ins that write files of their own
// beside themselves must not set off rescan after rescan.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "shell/plugins/plugin_scan.h"

namespace shell {

class FolderWatcher {
 public:
  FolderWatcher() = default;
  ~FolderWatcher() { Deactivate(); }
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // `plugin_folder`: report only changes of the folder's plug-in files.
  void Setup(HWND target, UINT message, WPARAM id, bool plugin_folder);
  // Watches `folder` from now on (a running watch is stopped first). A folder that cannot be
  // watched leaves the watcher inactive.
  void Activate(const std::string& folder);
  void Deactivate();
  bool active() const { return change_ != nullptr; }
  const std::string& folder() const { return folder_; }
  // Called by the GUI thread when it takes the posted report: true when the change is one to
  // act on.
  bool TakeChange();

 private:
  friend class WatchThread;

  HWND target_ = nullptr;
  UINT message_ = 0;
  WPARAM id_ = 0;
  bool plugin_folder_ = false;
  std::vector<plugins::FolderEntry> last_state_;
  std::string folder_;
  HANDLE change_ = nullptr;  // the change notification while watched
  std::atomic<bool> pending_{false};
  // The burst being gathered; only the watch thread touches these while the watcher is active.
  bool changed_ = false;
  ULONGLONG quiet_at_ = 0;   // report when nothing changed since
  ULONGLONG latest_at_ = 0;  // report at the latest (1 s after the burst's first change)
  bool broken_ = false;      // the folder can no longer be watched
};

}  // namespace shell
