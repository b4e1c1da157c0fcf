/*
 * Gives tests both sides of a skin check: a capture of the main window, and a sheet decoded from
 * the library's own resources. DifferingPixels compares a piece of the sheet with a place in the
 * capture, one to one. MiddleOf samples a single window pixel instead.
 */
#include "tests/wine/vexillo/pixels_win.h"

#include <cstdio>

#include "skinplugin/skin/bmp_image.h"

namespace vt {

wt::Picture CaptureMain() { return wt::CaptureWindow(MainWindow()); }

std::optional<SheetPicture> BuiltInSheet(skin::layout::SheetId id) {
  const HMODULE module = Library::Get().module();
  const std::string name = skin::layout::SheetOf(id).resource;
  HRSRC info = FindResourceW(module, std::wstring(name.begin(), name.end()).c_str(),
                             L"result_skins");
  if (!info) return std::nullopt;
  HGLOBAL data = LoadResource(module, info);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(data));
  skin::BmpImage image;
  if (!bytes ||
      skin::DecodeBmp({bytes, SizeofResource(module, info)}, image) != skin::BmpError::kNone)
    return std::nullopt;
  SheetPicture p{image.width, image.height, image.pixels};
  // Clears the top byte so that just the 24 colour bits are compared.
  for (uint32_t& px : p.pixels) px &= 0x00FFFFFF;
  return p;
}

int DifferingPixels(const wt::Picture& window, const RECT& place, const SheetPicture& sheet,
                    const skin::layout::Rect& source, std::string* where) {
  int differing = 0;
  const int w = place.right - place.left, h = place.bottom - place.top;
  // One more than the area, which no real count reaches: 10 x 5 gives 51. `where` stays untouched.
  if (w != source.Width() || h != source.Height()) return w * h + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = source.left + x, sy = source.top + y;
      // Source pixels outside the sheet are skipped, not counted as differing.
      if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
      const int wx = place.left + x, wy = place.top + y;
      if (wx >= window.width || wy >= window.height ||
          window.At(wx, wy) != sheet.At(sx, sy)) {
        if (differing++ == 0 && where) {
          char text[96];
          snprintf(text, sizeof text, "(%d,%d) shows %06x, sheet (%d,%d) has %06x", wx, wy,
                   wx < window.width && wy < window.height ? window.At(wx, wy) : 0, sx, sy,
                   sheet.At(sx, sy));
          *where = text;
        }
      }
    }
  }
  return differing;
}

uint32_t MiddleOf(const wt::Picture& window, main_ui::MainElement e) {
  const RECT r = Element(e).place;
  // Right and bottom are exclusive, hence the -1: 10..20 gives 14, and 10..11 gives 10.
  return window.At((r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2);
}

}  // namespace vt
