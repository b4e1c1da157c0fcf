// Stand-in taskbar windows: a "Shell_TrayWnd" with a "TrayNotifyWnd" child at known places,
// run on a thread of their own so that they answer while the test waits. Wine's own taskbar
// window is hidden and has no notification area; Wine's Shell_NotifyIcon hands every call to the
// first "Shell_TrayWnd" as WM_COPYDATA (dwData = NIM_ADD, NIM_DELETE, ...; the data begins with
// the owner window as 32 bits, the identifier, the flags, the callback message and a 128-wide
// tip). The stand-in is topmost, so it is that first window, and it records every call.
#pragma once
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct NotifyCall {
  DWORD action;  // NIM_ADD, NIM_DELETE, ...
  UINT id;
  UINT callback_message;
  std::wstring tip;
};

class TaskbarStandIn {
 public:
  // `bar` and `area` in screen coordinates; `area` lies inside `bar`.
  TaskbarStandIn(const RECT& bar, const RECT& area);
  ~TaskbarStandIn();
  std::vector<NotifyCall> Calls() const;
  void ClearCalls();
  HWND bar() const { return bar_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Run(RECT bar, RECT area);

  mutable std::mutex mutex_;
  std::vector<NotifyCall> calls_;
  HWND bar_ = nullptr;
  DWORD thread_id_ = 0;
  HANDLE ready_ = nullptr;
  std::thread thread_;
};
