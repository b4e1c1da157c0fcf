// Feeds the skin plug-in what the decoder plays: the read-outs at the once-a-second poll, the
// samples at the skin's frame rate on a timer of its own that runs only while a file plays and
// the skin shows something.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/core/host_timers_win.h"
#include "shell/plugins/stream_calls_win.h"

namespace shell {

class VisFeed {
 public:
  // At the poll: read-outs to the skin when they change, the frame timer set as the skin wants.
  void Poll(HWND host, HMODULE decoder, HMODULE skin, bool playing);
  // At a frame: one frame of samples, or the timer ends when it is no longer wanted.
  void Frame(HWND host, HMODULE decoder, HMODULE skin, bool playing);
  // Nothing plays any more: read-outs cleared, timer ended.
  void Stop(HWND host, HMODULE skin);

 private:
  void SetTimerMs(HWND host, int ms);
  int timer_ms_ = 0;
  stream::Info shown_;
};

}  // namespace shell
