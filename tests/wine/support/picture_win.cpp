/*
 * Copies windows or screen areas into arrays of 32-bit pixels and writes such arrays as BMP files.
 * Both captures end in Grab, which owns the bitmap and its memory DC and takes the drawing step as
 * a callable. A window of another process takes the screen route. A failed capture gives an empty
 * Picture, which SaveBmp24 refuses.
 */
#include <windows.h>

#include "tests/wine/support/wine_support_win.h"

namespace wt {
namespace {

// Copies a w x h area through `draw` (which paints into a memory DC) into a Picture.
template <typename Draw>
Picture Grab(int w, int h, Draw draw) {
  Picture pic;
  if (w <= 0 || h <= 0) return pic;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!mem || !dib || !bits) {
    if (dib) DeleteObject(dib);
    if (mem) DeleteDC(mem);
    return pic;
  }
  HGDIOBJ old = SelectObject(mem, dib);
  const bool ok = draw(mem);
  // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
  // read directly.
  GdiFlush();
  if (ok) {
    pic.width = w;
    pic.height = h;
    const auto* p = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels need no padding, so the bitmap is one run of w * h values.
    pic.pixels.assign(p, p + static_cast<size_t>(w) * h);
    // BI_RGB leaves the top byte without a meaning; cleared, pixels compare equal to Rgb() values.
    for (uint32_t& px : pic.pixels) px &= 0x00FFFFFF;
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  return pic;
}

}  // namespace

Picture CaptureWindow(HWND window) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return {};
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Wine's PrintWindow hands our DC to the window's own process, where it means nothing.
  if (pid != GetCurrentProcessId()) return CaptureScreen(r);
  return Grab(r.right - r.left, r.bottom - r.top,
              [&](HDC mem) { return PrintWindow(window, mem, 0) != 0; });
}

Picture CaptureScreen(const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  return Grab(w, h, [&](HDC mem) {
    HDC screen = GetDC(nullptr);
    const bool ok = BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY) != 0;
    ReleaseDC(nullptr, screen);
    return ok;
  });
}

bool SaveBmp24(const Picture& picture, const std::wstring& path) {
  if (picture.Empty()) return false;
  const int w = picture.width, h = picture.height;
  // BMP rows are padded to a multiple of four bytes: a width of 275 needs 825 bytes and takes 828.
  const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;  // bottom row first, as most readers expect
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  ih.biSizeImage = static_cast<DWORD>(row * h);
  fh.bfType = 0x4D42;  // "BM"
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  std::string data(reinterpret_cast<const char*>(&fh), sizeof fh);
  data.append(reinterpret_cast<const char*>(&ih), sizeof ih);
  // Reused for each row; the loop writes only the first w * 3 bytes, so the padding stays zero.
  std::string line(row, '\0');
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t px = picture.At(x, y);
      line[x * 3 + 0] = static_cast<char>(px & 0xFF);
      line[x * 3 + 1] = static_cast<char>((px >> 8) & 0xFF);
      line[x * 3 + 2] = static_cast<char>((px >> 16) & 0xFF);
    }
    data += line;
  }
  return WriteBytes(path, data);
}

}  // namespace wt
