// The pointer and the keyboard as the system delivers them (SendInput), for the tests where the
// system's own capture, double-click detection and focus matter. Screen pixels throughout; each
// input is followed by a short pump so the windows of this process see it.
#pragma once
#include <windows.h>

#include <string>

#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace vt {

inline void MouseAt(DWORD flags, POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = (screen.x * 65535 + (w - 1) / 2) / (w - 1);
  in.mi.dy = (screen.y * 65535 + (h - 1) / 2) / (h - 1);
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  Pump(20);
}
inline void PointerTo(POINT p) { MouseAt(0, p); }
inline void Press(POINT p) { MouseAt(MOUSEEVENTF_LEFTDOWN, p); }
inline void Release(POINT p) { MouseAt(MOUSEEVENTF_LEFTUP, p); }
inline void ClickAt(POINT p, bool right = false) {
  PointerTo(p);
  MouseAt(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, p);
  MouseAt(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, p);
}
inline void DoubleClickAt(POINT p) {
  ClickAt(p);
  Press(p);
  Release(p);
}
// A drag in steps, as a hand makes it.
inline void DragFromTo(POINT from, POINT to) {
  PointerTo(from);
  Press(from);
  for (int i = 1; i <= 4; ++i)
    PointerTo({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
  Release(to);
}
inline void Key(WORD vk) {
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof in[0]);
  Pump(30);
}
inline void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = c;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
  }
  Pump(50);
}
inline POINT OnScreen(HWND w, POINT client) {
  ClientToScreen(w, &client);
  return client;
}

}  // namespace vt
