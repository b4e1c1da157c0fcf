// Puts the shell's dialogs and the system's dialogs it opens over the player's main window.
#pragma once
#include <windows.h>

namespace dialogs {

// The top-left corner for a dialog of the given outer size (see dialog_place.h).
POINT PlaceOverPlayer(int width, int height);

// Moves `dialog` there, size and z-order kept.
void MoveOverPlayer(HWND dialog);

// While alive, the first dialog box (class #32770) this thread activates is moved over the
// player: the system's file dialogs place themselves by their owner, here a hidden window.
class CentreNextSystemDialog {
 public:
  CentreNextSystemDialog();
  ~CentreNextSystemDialog();
  CentreNextSystemDialog(const CentreNextSystemDialog&) = delete;
  CentreNextSystemDialog& operator=(const CentreNextSystemDialog&) = delete;

 private:
  static LRESULT CALLBACK CbtProc(int code, WPARAM wp, LPARAM lp);
  HHOOK hook_ = nullptr;
  bool done_ = false;
  CentreNextSystemDialog* outer_ = nullptr;  // a scope still open around this one
};

}  // namespace dialogs
