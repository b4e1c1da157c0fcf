// Settings handed from the shell's thread to the playback thread: Post from any thread, Take
// from the one thread that owns the Equaliser. Take costs one atomic read when nothing changed.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "plugins/decoder/eq/equaliser.h"

namespace quor::eq {

class EqHandOver {
 public:
  void Post(const Settings& settings) {
    std::lock_guard<std::mutex> g(lock_);
    posted_ = settings;
    version_.fetch_add(1, std::memory_order_release);
  }
  // True, with the newest settings in `out`, when they were posted since the last Take.
  bool Take(Settings& out) {
    if (version_.load(std::memory_order_acquire) == taken_) return false;
    std::lock_guard<std::mutex> g(lock_);
    out = posted_;
    taken_ = version_.load(std::memory_order_relaxed);
    return true;
  }
  // The last settings posted (for a caller that wants to read them back).
  Settings Posted() {
    std::lock_guard<std::mutex> g(lock_);
    return posted_;
  }

 private:
  std::mutex lock_;
  Settings posted_;
  std::atomic<uint64_t> version_{0};
  uint64_t taken_ = 0;  // the taking thread's alone
};

}  // namespace quor::eq
