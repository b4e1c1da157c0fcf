/*
 * Runs two fake taskbar windows on a private thread and keeps a list of the notification calls
 * sent to them. The constructor starts Run and waits on an event until the windows exist; Run then
 * pumps messages, and Proc appends each usable WM_COPYDATA record to the list. That list is shared
 * with the test's thread, so a mutex guards it on both sides. The destructor ends the pump and
 * joins the thread.
 */
#include "tests/wine/desktop/taskbar_stand_in_win.h"

namespace {

// What Wine's Shell_NotifyIcon sends: the start of its platform-independent record.
struct NotifyDataHead {
  // A 32-bit field, not an HWND, which would take 8 bytes in a 64-bit build and shift every field
  // after it.
  LONG owner;
  UINT id;
  UINT flags;
  UINT callback_message;
  WCHAR tip[128];
};

}  // namespace

TaskbarStandIn::TaskbarStandIn(const RECT& bar, const RECT& area) {
  ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, bar, area] { Run(bar, area); });
  WaitForSingleObject(ready_, 10000);
}

TaskbarStandIn::~TaskbarStandIn() {
  // WM_QUIT goes to the thread's queue and makes GetMessageW return 0, so Run itself destroys the
  // windows; DestroyWindow works only on the thread that created them.
  if (thread_id_) PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  if (thread_.joinable()) thread_.join();
  CloseHandle(ready_);
}

std::vector<NotifyCall> TaskbarStandIn::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void TaskbarStandIn::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

LRESULT CALLBACK TaskbarStandIn::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  // Still null for messages that arrive before WM_NCCREATE has stored the pointer.
  auto* self = reinterpret_cast<TaskbarStandIn*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_COPYDATA && self) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (cds->cbData >= sizeof(NotifyDataHead)) {
      const auto* d = static_cast<const NotifyDataHead*>(cds->lpData);
      std::lock_guard<std::mutex> lock(self->mutex_);
      // The sender's data is valid only during this message, so the tip is copied; wcsnlen stops
      // at 128 if no terminator is found.
      self->calls_.push_back({static_cast<DWORD>(cds->dwData), d->id, d->callback_message,
                              std::wstring(d->tip, wcsnlen(d->tip, 128))});
    }
    return TRUE;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void TaskbarStandIn::Run(RECT bar, RECT area) {
  thread_id_ = GetCurrentThreadId();
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"Shell_TrayWnd";
  RegisterClassW(&wc);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
  wc.lpszClassName = L"TrayNotifyWnd";
  RegisterClassW(&wc);
  bar_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"Shell_TrayWnd",
                         L"", WS_POPUP | WS_VISIBLE, bar.left, bar.top, bar.right - bar.left,
                         bar.bottom - bar.top, nullptr, nullptr, wc.hInstance, this);
  // A child's position is relative to its parent: with bar.top 560 and area.top 564, y is 4.
  CreateWindowExW(0, L"TrayNotifyWnd", L"", WS_CHILD | WS_VISIBLE, area.left - bar.left,
                  area.top - bar.top, area.right - area.left, area.bottom - area.top, bar_,
                  nullptr, wc.hInstance, this);
  SetEvent(ready_);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyWindow(bar_);
  // A class can be unregistered only once its windows are gone; destroying the bar also destroyed
  // its child.
  UnregisterClassW(L"Shell_TrayWnd", wc.hInstance);
  UnregisterClassW(L"TrayNotifyWnd", wc.hInstance);
}
