// The smallest window program: the yardstick for the shell's start-up time, and a window of
// known colours for the capture helpers of the Wine test support.
//
//   first_window.exe [<stamp file>|-] [stay|box]
//
// Writes the precise system time (100 ns units, as the doubles' logs) into the stamp file once
// its window is shown and painted; ends there unless "stay" is given, then runs until closed.
// "box" then shows kBoxText / kBoxCaption in an error message box and ends when it is closed.
// Picture: the client area is kBack, with a kMark rectangle at kMarkRect.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include "tests/doubles/call_clock_win.h"

namespace {

constexpr COLORREF kBack = RGB(20, 120, 220);
constexpr COLORREF kMark = RGB(250, 200, 0);
constexpr RECT kMarkRect = {10, 10, 50, 40};
constexpr wchar_t kClassName[] = L"SonarelleFirstWindow";
constexpr wchar_t kBoxText[] = L"第一行 (C:\\x y\\)\n第二行";
constexpr wchar_t kBoxCaption[] = L"提示信息";

uint64_t PreciseNow() {
  return call_log::Now();
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH back = CreateSolidBrush(kBack);
  HBRUSH mark = CreateSolidBrush(kMark);
  FillRect(dc, &client, back);
  FillRect(dc, &kMarkRect, mark);
  DeleteObject(back);
  DeleteObject(mark);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(hwnd, &client);
      HDC dc = reinterpret_cast<HDC>(wp);
      HBRUSH back = CreateSolidBrush(kBack);
      HBRUSH mark = CreateSolidBrush(kMark);
      FillRect(dc, &client, back);
      FillRect(dc, &kMarkRect, mark);
      DeleteObject(back);
      DeleteObject(mark);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring stamp_file = argc > 1 ? argv[1] : L"-";
  const std::wstring then = argc > 2 ? argv[2] : L"";

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"first window", WS_POPUP, 40, 40, 200,
                              120, nullptr, nullptr, inst, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  const uint64_t shown = PreciseNow();

  if (stamp_file != L"-") {
    const std::string text = std::to_string(shown) + "\r\n";
    HANDLE h = CreateFileW(stamp_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD put = 0;
      WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
      CloseHandle(h);
    }
  }
  if (then == L"box") MessageBoxW(hwnd, kBoxText, kBoxCaption, MB_OK | MB_ICONERROR);
  if (then != L"stay") {
    DestroyWindow(hwnd);
    return 0;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
