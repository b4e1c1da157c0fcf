// A folder watcher (the form's DirChange components): a background thread waits for changes
// in one folder and posts `message` with `id` in wParam to the target window, where the GUI
// thread rescans. A burst of changes (a library being copied) is reported once, after the
// folder has been quiet for a moment, and no second report is posted while one is still
// waiting in the queue (Acknowledge clears that). Activate and Deactivate run on the GUI
// thread; Deactivate returns once the thread has ended.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace shell {

class FolderWatcher {
 public:
  FolderWatcher() = default;
  ~FolderWatcher() { Deactivate(); }
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  void Setup(HWND target, UINT message, WPARAM id);
  // Watches `folder` from now on (a running watch is stopped first). A folder that cannot be
  // watched leaves the watcher inactive.
  void Activate(const std::string& folder);
  void Deactivate();
  bool active() const { return thread_.joinable(); }
  const std::string& folder() const { return folder_; }
  // Called by the GUI thread when it takes the posted report.
  void Acknowledge() { pending_ = false; }

 private:
  void Run(HANDLE change, HANDLE stop);

  HWND target_ = nullptr;
  UINT message_ = 0;
  WPARAM id_ = 0;
  std::string folder_;
  std::thread thread_;
  HANDLE stop_ = nullptr;
  std::atomic<bool> pending_{false};
};

}  // namespace shell
