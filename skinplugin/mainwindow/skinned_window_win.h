// A top-level window drawn entirely from skin pieces: the base of Vexillo's windows.
//
// The window keeps its Tqz_image elements (frame/qz_image.h) as data, paints them in one
// double-buffered pass (Paint) limited to the invalidated area, raises their mouse-enter and
// mouse-leave events from the pointer moves and presses (TrackMouseEvent for the leave of the
// whole window), and shows the cursor of the element under the pointer. WM_PRINTCLIENT paints
// the same picture, so PrintWindow captures it.
// Messages reach the derived class through OnMessage (static procedure, virtual handler).
//
// Ownership: the object owns its window; destroying the object destroys the window. A window
// class is registered on first use for the module given and unregistered by UnregisterClasses.
// Thread: the thread that created the window.
#pragma once
#include <windows.h>

#include <vector>

#include "skinplugin/base/qz_image.h"

namespace main_ui {

class SkinnedWindow {
 public:
  SkinnedWindow() = default;
  SkinnedWindow(const SkinnedWindow&) = delete;
  SkinnedWindow& operator=(const SkinnedWindow&) = delete;
  virtual ~SkinnedWindow();

  HWND hwnd() const { return hwnd_; }
  std::vector<base::QzImage>& elements() { return elements_; }
  const std::vector<base::QzImage>& elements() const { return elements_; }

  // Paints what lies in `area` (client pixels) into `dc` (the back buffer, clipped to the
  // area, or a printing DC with the whole client area).
  virtual void Paint(HDC dc, const RECT& area) = 0;

  static void UnregisterClasses(HINSTANCE instance);

 protected:
  bool CreateWindowOfClass(HINSTANCE instance, const wchar_t* class_name, const wchar_t* caption,
                           DWORD style, DWORD ex_style, HWND owner, int x, int y, int width,
                           int height);
  // Everything the derived window handles; the base handles painting, hover and cursor first.
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // The cursor for a number of the window's cursor table; null keeps the arrow.
  virtual HCURSOR CursorFor(int number) const { return nullptr; }
  void Invalidate() const;
  // Draws `area` at once, without a WM_PAINT: for an animation tick. Under Wine the paint
  // message's round trips cost more than the drawing of a small strip.
  void PaintNow(const RECT& area);
  // Destroys the window while the derived object is still whole (call from its destructor).
  void DestroyOwnWindow();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleBase(UINT message, WPARAM wparam, LPARAM lparam, bool& handled);
  void OnPaint();
  // Paints `shown` into the back buffer and copies it onto `dc`.
  void PaintThrough(HDC dc, const RECT& shown);
  void OnPrintClient(HDC dc);
  void OnMouseMove(int x, int y);
  void OnMouseLeave();
  bool OnSetCursor();

  void ReleaseBuffer();

  HWND hwnd_ = nullptr;
  // The back buffer and a DC holding it, kept between paints; the buffer always holds the
  // whole last picture.
  HBITMAP buffer_ = nullptr;
  HDC buffer_dc_ = nullptr;
  HGDIOBJ buffer_original_ = nullptr;
  SIZE buffer_size_{};
  std::vector<base::QzImage> elements_;
  base::HoverTracker hover_;
  bool tracking_leave_ = false;
};

}  // namespace main_ui
