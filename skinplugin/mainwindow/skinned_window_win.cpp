/*
 * Ties a window handle to its C++ object through GWLP_USERDATA and steers messages, painting and
 * hover from there. WindowProc offers each message to HandleBase first and passes it on to the
 * virtual OnMessage unless the base has consumed it. WM_PAINT and PaintNow meet in PaintThrough,
 * which redraws part of a kept back buffer and copies it out, while printing calls Paint straight
 * on the caller's DC. Hover and cursor both work from the same element list.
 */
#include "skinplugin/mainwindow/skinned_window_win.h"

#include <windowsx.h>

#include <string>

namespace main_ui {
namespace {

// Classes this module registered, so that skins_free leaves none behind.
std::vector<std::wstring>& RegisteredClasses() {
  // Built on the first call, so it does not depend on the order in which static objects are
  // initialised.
  static std::vector<std::wstring> classes;
  return classes;
}

bool EnsureClass(HINSTANCE instance, const wchar_t* class_name, WNDPROC proc) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, class_name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A DC of its own: the title's animation draws through GetDC twenty times a second, and
  // under Wine a shared DC is made up afresh for each of those calls.
  wc.style = CS_DBLCLKS | CS_OWNDC;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  // DefWindowProcW falls back to this class cursor when OnSetCursor finds no element cursor to
  // show.
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = class_name;
  if (!RegisterClassExW(&wc)) return false;
  RegisteredClasses().emplace_back(class_name);
  return true;
}

}  // namespace

SkinnedWindow::~SkinnedWindow() { DestroyOwnWindow(); }

void SkinnedWindow::ReleaseBuffer() {
  if (buffer_dc_) {
    // GDI does not delete a bitmap that is still selected into a DC, so the original object goes
    // back first.
    SelectObject(buffer_dc_, buffer_original_);
    DeleteDC(buffer_dc_);
  }
  if (buffer_) DeleteObject(buffer_);
  buffer_dc_ = nullptr;
  buffer_ = nullptr;
  buffer_size_ = {};
}

// A second call finds hwnd_ null and returns, so a derived destructor and the base destructor can
// both run this.
void SkinnedWindow::DestroyOwnWindow() {
  ReleaseBuffer();
  if (!hwnd_) return;
  // Messages that DestroyWindow sends no longer reach the object.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

// Windows of these classes have to be destroyed beforehand: UnregisterClassW refuses a class still
// in use.
void SkinnedWindow::UnregisterClasses(HINSTANCE instance) {
  for (const std::wstring& name : RegisteredClasses()) UnregisterClassW(name.c_str(), instance);
  RegisteredClasses().clear();
}

bool SkinnedWindow::CreateWindowOfClass(HINSTANCE instance, const wchar_t* class_name,
                                        const wchar_t* caption, DWORD style, DWORD ex_style,
                                        HWND owner, int x, int y, int width, int height) {
  if (!EnsureClass(instance, class_name, &SkinnedWindow::WindowProc)) return false;
  // The last argument reaches WindowProc in WM_NCCREATE, which sets hwnd_ before this call
  // returns, so handlers running during creation can already use it.
  hwnd_ = CreateWindowExW(ex_style, class_name, caption, style, x, y, width, height, owner,
                          nullptr, instance, this);
  return hwnd_ != nullptr;
}

void SkinnedWindow::Invalidate() const {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK SkinnedWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<SkinnedWindow*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<SkinnedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // No object is attached before WM_NCCREATE or after DestroyOwnWindow has cleared the pointer.
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  // A window procedure is a boundary the host's message loop crosses: nothing may escape it.
  try {
    bool handled = false;
    const LRESULT result = self->HandleBase(message, wparam, lparam, handled);
    if (handled) return result;
    return self->OnMessage(message, wparam, lparam);
  } catch (...) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

LRESULT SkinnedWindow::HandleBase(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
  // A return inside the switch means consumed; a break falls through to the reset below, so a
  // press updates the hover state and still reaches OnMessage.
  handled = true;
  switch (message) {
    case WM_ERASEBKGND:
      // Nonzero reports the background as erased, which avoids a flash before the buffer is copied
      // over it.
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      OnPrintClient(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;  // the derived window may want it too
    case WM_MOUSEMOVE:
    // A press says where the pointer is, whatever moves came before it.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // The signed macros matter because a captured pointer can lie left of or above the client
      // area: -1 read with LOWORD would become 65535.
      OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      break;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT && OnSetCursor()) return TRUE;
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

LRESULT SkinnedWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void SkinnedWindow::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  PaintThrough(dc, ps.rcPaint);
  EndPaint(hwnd_, &ps);
}

void SkinnedWindow::PaintThrough(HDC dc, const RECT& shown) {
  RECT client;
  GetClientRect(hwnd_, &client);
  // A minimised window has an empty client area; any existing buffer is left as it is.
  if (client.right <= 0 || client.bottom <= 0) return;
  RECT area = shown;
  // A new size starts a new picture: the whole of it is painted.
  if (!buffer_ || buffer_size_.cx != client.right || buffer_size_.cy != client.bottom) {
    ReleaseBuffer();
    // Made from the target DC, because a new memory DC holds a monochrome bitmap and would yield a
    // monochrome buffer.
    buffer_ = CreateCompatibleBitmap(dc, client.right, client.bottom);
    buffer_dc_ = CreateCompatibleDC(dc);
    if (!buffer_ || !buffer_dc_) {
      ReleaseBuffer();
      return;
    }
    buffer_original_ = SelectObject(buffer_dc_, buffer_);
    buffer_size_ = {client.right, client.bottom};
    // Only `shown` is copied out below, but later partial paints count on the rest of the buffer
    // being filled.
    area = client;
  }
  // The DC outlives this paint, so its state is restored afterwards; otherwise successive clip
  // rectangles would intersect until little or nothing could be drawn.
  const int saved = SaveDC(buffer_dc_);
  IntersectClipRect(buffer_dc_, area.left, area.top, area.right, area.bottom);
  Paint(buffer_dc_, area);
  RestoreDC(buffer_dc_, saved);
  BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, buffer_dc_,
         shown.left, shown.top, SRCCOPY);
}

void SkinnedWindow::PaintNow(const RECT& area) {
  // Until a first WM_PAINT has built the buffer, the request is only queued as an invalidation.
  if (!hwnd_ || !buffer_) {
    if (hwnd_) InvalidateRect(hwnd_, &area, FALSE);
    return;
  }
  HDC dc = GetDC(hwnd_);
  if (!dc) return;
  PaintThrough(dc, area);
  ReleaseDC(hwnd_, dc);
}

void SkinnedWindow::OnPrintClient(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (client.right > 0 && client.bottom > 0) Paint(dc, client);
}

void SkinnedWindow::OnMouseMove(int x, int y) {
  // TME_LEAVE is a one-time request that ends with WM_MOUSELEAVE, so the first move after a leave
  // asks again. If the request fails, the flag stays false and the next move retries.
  if (!tracking_leave_) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd_;
    tracking_leave_ = TrackMouseEvent(&tme) != FALSE;
  }
  hover_.Move(elements_, x, y);
}

void SkinnedWindow::OnMouseLeave() {
  tracking_leave_ = false;
  hover_.Leave(elements_);
}

bool SkinnedWindow::OnSetCursor() {
  POINT p;
  if (!GetCursorPos(&p) || !ScreenToClient(hwnd_, &p)) return false;
  const int hit = base::HitTest(elements_, p.x, p.y);
  if (hit < 0) return false;
  HCURSOR cursor = CursorFor(elements_[hit].cursor);
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

}  // namespace main_ui
