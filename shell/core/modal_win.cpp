/*
 * While a modal dialog is open, the thread's other windows are disabled, and a deferred close
 * waits until no dialog and no nested message is left. Both Leave and LeaveDispatch try to post
 * it, so whichever finishes last succeeds.
 */
#include "shell/core/modal_win.h"

namespace shell {
namespace {

struct Collect {
  HWND dialog;
  std::vector<HWND>* out;
};

BOOL CALLBACK DisableOne(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<Collect*>(lp);
  // Windows already disabled are not recorded, so Leave will not enable them by mistake.
  if (w == c->dialog || !IsWindowEnabled(w)) return TRUE;
  // The input method's windows serve the dialog's own edit boxes.
  wchar_t cls[32] = L"";
  GetClassNameW(w, cls, 32);
  if (lstrcmpW(cls, L"IME") == 0 || lstrcmpW(cls, L"MSCTFIME UI") == 0) return TRUE;
  EnableWindow(w, FALSE);
  c->out->push_back(w);
  return TRUE;
}

}  // namespace

void ModalState::Enter(HWND dialog) {
  // Only the outermost dialog disables windows; nested ones just count.
  if (modal_depth_++ > 0) return;
  disabled_.clear();
  Collect c{dialog, &disabled_};
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&c));
}

void ModalState::Leave() {
  if (modal_depth_ == 0 || --modal_depth_ > 0) return;
  for (HWND w : disabled_)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  disabled_.clear();
  PostDeferredClose();
}

void ModalState::LeaveDispatch() {
  if (dispatch_depth_ > 0) --dispatch_depth_;
  PostDeferredClose();
}

void ModalState::PostDeferredClose() {
  if (!close_deferred_ || modal_depth_ > 0 || dispatch_depth_ > 0) return;
  // Cleared before posting, so one request yields one WM_CLOSE.
  close_deferred_ = false;
  if (close_target_) PostMessageW(close_target_, WM_CLOSE, 0, 0);
}

}  // namespace shell
