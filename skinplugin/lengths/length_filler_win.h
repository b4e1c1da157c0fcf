// The playlist's background reader of lengths: one thread at the lowest priority reads the
// headers of the files it is given, one at a time, and tells a window after each length found.
// The window takes the lengths on its own thread. Destroying the filler stops the thread: the
// file in hand is finished (its reads are bounded), the rest are dropped.
#pragma once
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lengths {

class LengthFiller {
 public:
  struct Found {
    std::string path;  // as given
    std::string text;  // "MMM:SS"
  };

  // Each length found is posted to `window` as `message` (no parameters).
  LengthFiller(HWND window, UINT message) : window_(window), message_(message) {}
  ~LengthFiller();
  LengthFiller(const LengthFiller&) = delete;
  LengthFiller& operator=(const LengthFiller&) = delete;

  // ANSI paths to read, after those asked for before.
  void Ask(std::vector<std::string> paths);
  // The lengths found since the last call.
  std::vector<Found> Take();

 private:
  void Run();

  HWND window_;
  UINT message_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::vector<Found> found_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace lengths
