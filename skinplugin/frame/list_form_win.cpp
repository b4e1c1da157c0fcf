/*
 * Keeps a plain popup window at tile-sized steps. Create registers the window class and parks the
 * new window off screen, and Unpark moves it back to created_at_. On a reload, LowerBeforeReload
 * has to run before ApplySkin, which snaps the current size to whole tiles. The only drawing is
 * the background fill in WindowProc.
 */
#include "skinplugin/frame/list_form_win.h"

namespace frame {
namespace {

constexpr COLORREF kNeutralFill = RGB(0x1C, 0x1F, 0x24);
constexpr int kDefaultWidth = 275;   // three horizontal tiles
constexpr int kDefaultHeight = 178;  // three vertical tiles (94 + 28 * 3)

// Playlist sizes come in tiles: W = 275 + 48 (n - 3), H = 94 + 28 m.
SIZE TiledSize(int width, int height) {
  int n = width <= 275 ? 3 : (width <= 299 ? 4 : (width - 275) / 24 / 2 + 3);
  // Height 178 would give m = 64 / 28 + 2 = 4, one tile too many; lowered by 20 to 158 it gives 44
  // / 28 + 2 = 3, which is 178 again.
  int m = height <= 114 ? 1 : (height <= 142 ? 2 : (height - 114) / 28 + 2);
  return {275 + 48 * (n - 3), 94 + 28 * m};
}

}  // namespace

std::unique_ptr<ListForm> ListForm::Create(HINSTANCE instance, HWND owner) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registering the same class name twice fails, so a later Create reuses the class it finds.
  if (!GetClassInfoExW(instance, kListClassName, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ListForm::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kListClassName;
    if (!RegisterClassExW(&wc)) return nullptr;
  }
  std::unique_ptr<ListForm> form(new ListForm());
  form->created_at_ = {0, 0};
  form->hwnd_ = CreateWindowExW(0, kListClassName, L"", WS_POPUP, form->created_at_.x,
                                form->created_at_.y, kDefaultWidth, kDefaultHeight, owner,
                                nullptr, instance, nullptr);
  if (!form->hwnd_) return nullptr;
  form->parked_ = true;
  SetWindowPos(form->hwnd_, nullptr, -GetSystemMetrics(SM_CXSCREEN),
               -GetSystemMetrics(SM_CYSCREEN), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(form->hwnd_, SW_SHOWNOACTIVATE);
  return form;
}

ListForm::~ListForm() {
  // Windows destroys an owned window along with its owner and hwnd_ is not cleared then, so the
  // form must go before its owner.
  if (hwnd_) DestroyWindow(hwnd_);
}

void ListForm::Unpark() {
  if (!parked_) return;
  // Hidden before the move, so it does not flash up on screen; it stays hidden until other code
  // shows it.
  ShowWindow(hwnd_, SW_HIDE);
  SetWindowPos(hwnd_, nullptr, created_at_.x, created_at_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  parked_ = false;
}

void ListForm::LowerBeforeReload() {
  RECT r;
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - 20,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListForm::ApplySkin(skin::SkinSource& /*source*/, bool /*reload*/) {
  RECT r;
  GetWindowRect(hwnd_, &r);
  const SIZE s = TiledSize(r.right - r.left, r.bottom - r.top);
  SetWindowPos(hwnd_, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK ListForm::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH brush = CreateSolidBrush(kNeutralFill);
      FillRect(reinterpret_cast<HDC>(wparam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_CLOSE:
      ShowWindow(hwnd, SW_HIDE);  // the playlist is hidden, never closed, by the user
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// This fails while a window of the class still exists, so destroy the forms first.
void UnregisterListClass(HINSTANCE instance) { UnregisterClassW(kListClassName, instance); }

}  // namespace frame
