// What keeps the shell's state still while a modal dialog runs. A dialog's message loop
// dispatches every message of the thread: without this, a click on the skin's close button or a
// hotkey would free the skin or open a second dialog while the first one's caller (often the
// skin's own code) is still on the stack.
//
// While any modal dialog runs (the shell's own, the system's file and folder dialogs), every
// top-level window of the thread is disabled; hotkeys and tray menus are ignored; a close asked
// for inside a host message or a dialog's loop is carried out once the outermost host message
// has returned. GUI thread only; a member of the host window.
#pragma once
#include <windows.h>

#include <vector>

namespace shell {

class ModalState {
 public:
  // A modal dialog runs now.
  bool active() const { return modal_depth_ > 0; }
  // A close now would free what some caller on the stack still uses.
  bool close_unsafe() const { return modal_depth_ > 0 || dispatch_depth_ > 1; }

  // The window that receives the deferred close as WM_CLOSE.
  void SetCloseTarget(HWND w) { close_target_ = w; }
  // Remembers a close that close_unsafe() held back.
  void DeferClose() { close_deferred_ = true; }

  // Around each host or application window message.
  void EnterDispatch() { ++dispatch_depth_; }
  void LeaveDispatch();

  // The first entry disables every enabled top-level window of the thread but `dialog`; the
  // last leave enables them again.
  void Enter(HWND dialog);
  void Leave();

 private:
  // Once no message and no dialog is in progress, the deferred close is posted: it then runs
  // from the message loop with no plug-in code on the stack.
  void PostDeferredClose();

  int modal_depth_ = 0;
  int dispatch_depth_ = 0;
  bool close_deferred_ = false;
  HWND close_target_ = nullptr;
  std::vector<HWND> disabled_;
};

// One modal dialog's run. A second dialog asked for while one runs does not open: `refused()`.
class ModalScope {
 public:
  explicit ModalScope(ModalState& state, HWND dialog = nullptr)
      : state_(state), refused_(state.active()) {
    if (!refused_) state_.Enter(dialog);
  }
  ~ModalScope() {
    if (!refused_) state_.Leave();
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
  bool refused() const { return refused_; }

 private:
  ModalState& state_;
  bool refused_;
};

}  // namespace shell
