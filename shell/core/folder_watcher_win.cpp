#include "shell/core/folder_watcher_win.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "shell/core/ansi_text.h"
#include "shell/plugins/plugin_platform_win.h"

namespace shell {
namespace {

// A burst of changes is reported once the folder has been quiet this long...
constexpr ULONGLONG kSettleMs = 150;
// ...or this long after its first change, whichever comes first: a file rewritten without
// pause beside the plug-ins (a tool's own log) must not keep a library copied in unbound.
constexpr ULONGLONG kMaxDelayMs = 1000;

constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                  FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

// The one thread that waits on every active watcher's folder. The watchers' burst state is
// touched only under the mutex, so that a watcher taken out of the list is never touched
// again; Remove returns once the thread waits without its handle.
class WatchThread {
 public:
  static WatchThread& Get() {
    // Never destroyed: a watcher may still be deactivated by a static destructor.
    static WatchThread* thread = new WatchThread;
    return *thread;
  }

  void Add(FolderWatcher* w) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      watchers_.push_back(w);
      ++generation_;
    }
    if (thread_.joinable()) {
      SetEvent(wake_);
      return;
    }
    if (!wake_) wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    thread_ = std::thread([this] { Run(); });
  }

  void Remove(FolderWatcher* w) {
    bool last = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), w), watchers_.end());
      const uint64_t target = ++generation_;
      last = watchers_.empty();
      if (thread_.joinable()) {
        SetEvent(wake_);
        seen_changed_.wait(lock, [&] { return seen_ >= target; });
      }
    }
    // The thread ends when it finds no folder to watch.
    if (last && thread_.joinable()) thread_.join();
  }

 private:
  WatchThread() = default;

  // Posts the watcher's report; under the mutex.
  static void Report(FolderWatcher* w, ULONGLONG now) {
    // A report still waiting in the queue covers this burst too: the GUI thread looks at the
    // folder only when it takes the report.
    if (w->pending_.exchange(true) || PostMessageW(w->target_, w->message_, w->id_, 0)) {
      w->changed_ = false;
    } else {
      // The post failed (a full queue): try again shortly instead of falling silent.
      w->pending_ = false;
      w->quiet_at_ = w->latest_at_ = now + kSettleMs;
    }
  }

  // A change seen in the watcher's folder; under the mutex.
  static void Changed(FolderWatcher* w, ULONGLONG now) {
    if (!w->changed_) w->latest_at_ = now + kMaxDelayMs;
    w->changed_ = true;
    w->quiet_at_ = now + kSettleMs;
    if (!FindNextChangeNotification(w->change_)) {
      // The folder can no longer be watched (removed, say): it falls silent, as it did with a
      // thread of its own, and stays out of the wait.
      w->broken_ = true;
      w->changed_ = false;
    }
  }

  void Run() {
    std::vector<HANDLE> waits;
    std::vector<FolderWatcher*> owners;
    for (;;) {
      waits.assign(1, wake_);
      owners.clear();
      DWORD timeout = INFINITE;
      uint64_t snapshot = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (seen_ != generation_) {
          seen_ = generation_;
          seen_changed_.notify_all();
        }
        if (watchers_.empty()) return;
        snapshot = seen_;
        const ULONGLONG now = GetTickCount64();
        for (FolderWatcher* w : watchers_) {
          if (w->changed_) {
            if (std::min(w->quiet_at_, w->latest_at_) <= now) Report(w, now);
            if (w->changed_) {
              const ULONGLONG due = std::min(w->quiet_at_, w->latest_at_);
              timeout = std::min<DWORD>(timeout, static_cast<DWORD>(due - now));
            }
          }
          if (!w->broken_ && waits.size() < MAXIMUM_WAIT_OBJECTS) {
            waits.push_back(w->change_);
            owners.push_back(w);
          }
        }
      }
      const DWORD r =
          WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, timeout);
      if (r == WAIT_OBJECT_0 || r == WAIT_TIMEOUT) continue;
      if (r > WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + waits.size()) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A list changed since the wait began: its handles are looked at again in the next
        // wait (a change notification stays signalled until taken).
        if (generation_ != snapshot) continue;
        const ULONGLONG now = GetTickCount64();
        // The lowest signalled handle wins a wait: take every folder's change now, so that a
        // folder changing without pause cannot starve the others.
        for (size_t i = r - WAIT_OBJECT_0 - 1; i < owners.size(); ++i)
          if (WaitForSingleObject(owners[i]->change_, 0) == WAIT_OBJECT_0) Changed(owners[i], now);
        continue;
      }
      Sleep(static_cast<DWORD>(kSettleMs));  // the wait failed: no spinning
    }
  }

  std::mutex mutex_;
  std::condition_variable seen_changed_;
  std::vector<FolderWatcher*> watchers_;
  uint64_t generation_ = 0;  // changes of watchers_
  uint64_t seen_ = 0;        // the generation the thread's next wait covers
  HANDLE wake_ = nullptr;    // auto-reset: the list changed
  std::thread thread_;
};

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
  pending_ = false;
  changed_ = false;
  broken_ = false;
  if (plugin_folder_)
    last_state_ = plugins::PluginFolderState(plugins::ListFolderEntries(text::WithBackslash(folder)));
  change_ = change;
  WatchThread::Get().Add(this);
}

void FolderWatcher::Deactivate() {
  if (!change_) return;
  WatchThread::Get().Remove(this);
  FindCloseChangeNotification(change_);
  change_ = nullptr;
}

}  // namespace shell
