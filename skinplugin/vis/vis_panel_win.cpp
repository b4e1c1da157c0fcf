/*
 * Keeps the stream figures and the visualisation state between calls and draws them with GDI. Feed
 * advances the state of the current mode and marks that a frame has come; painting only reads that
 * state, so extra repaints don't make the bars fall faster. Without that mark, or in Mode::Off,
 * the area is left undrawn and what the window painted there stays visible.
 */
#include "skinplugin/vis/vis_panel_win.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_layout.h"
#include "skinplugin/vis/readout_text.h"

namespace vis {
namespace {

// Right and bottom edges are exclusive, so rectangles that merely touch don't meet.
bool Meets(const skin::layout::Rect& r, const RECT& area) {
  return r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
}

}  // namespace

void VisPanel::LoadColours(const skin::SkinSource& source, HMODULE module) {
  const skin::layout::Extra& file = skin::layout::kExtras[skin::layout::EXTRA_VISCOLOR];
  std::vector<uint8_t> bytes;
  // The skin's own file wins over the built-in resource. Lines it lacks come from DefaultPalette
  // inside ParseVisColours, not from the resource.
  if (source.Read(file.file, bytes)) {
    palette_ = ParseVisColours(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return;
  }
  const std::span<const uint8_t> built_in = skin::SkinResource(module, file.resource);
  palette_ = built_in.empty()
                 ? DefaultPalette()
                 : ParseVisColours(std::string_view(reinterpret_cast<const char*>(built_in.data()),
                                                    built_in.size()));
}

void VisPanel::SetMode(Mode m) {
  mode_ = m;
  falling_ = Falling{};
  scope_ = Heights{};
  // Hides the area until the next Feed, so the zeroed state is not drawn as a trace along the top
  // row.
  fed_ = false;
}

bool VisPanel::SetStreamInfo(int32_t kbps, int32_t rate_hz, int32_t channels) {
  if (kbps == kbps_ && rate_hz == rate_hz_ && channels == channels_) return false;
  kbps_ = kbps;
  // Feed uses this rate to place frequencies, so set it before feeding the samples it describes.
  rate_hz_ = rate_hz;
  channels_ = channels;
  return true;
}

void VisPanel::Feed(std::span<const int16_t> samples) {
  fed_ = true;
  if (mode_ == Mode::Analyser) Step(falling_, SpectrumHeights(samples, rate_hz_));
  if (mode_ == Mode::Scope) scope_ = ScopeRows(samples);
}

void VisPanel::Clear() {
  falling_ = Falling{};
  scope_ = Heights{};
  fed_ = false;
}

void VisPanel::Paint(HDC dc, HDC sheet_dc, const skin::SkinBitmap& text_sheet, const RECT& area) {
  if (sheet_dc && text_sheet.valid()) {
    if (Meets(kKbpsField, area))
      PaintText(dc, sheet_dc, text_sheet, KbpsText(kbps_), kKbpsField.left, kKbpsField.top);
    if (Meets(kKhzField, area))
      PaintText(dc, sheet_dc, text_sheet, KhzText(rate_hz_), kKhzField.left, kKhzField.top);
  }
  if (fed_ && mode_ != Mode::Off && Meets(kVisArea, area)) PaintArea(dc);
}

void VisPanel::PaintFrame(HDC dc) {
  if (fed_ && mode_ != Mode::Off) PaintArea(dc);
}

void VisPanel::PaintText(HDC dc, HDC sheet_dc, const skin::SkinBitmap& text_sheet,
                         const std::string& text, int left, int top) {
  // GDI won't delete a bitmap while it is selected into a DC, so the previous object is put back
  // after the loop.
  const HGDIOBJ previous = SelectObject(sheet_dc, text_sheet.handle());
  for (size_t i = 0; i < text.size(); ++i) {
    const skin::layout::Rect g = GlyphRect(text[i]);
    // Skips blanks and glyphs outside a smaller sheet, leaving the background there. Later
    // characters keep their place, since it comes from i: the H of "14H" lands at 111 + 2 * 5 =
    // 121.
    if (g.Empty() || g.right > text_sheet.width() || g.bottom > text_sheet.height()) continue;
    BitBlt(dc, left + static_cast<int>(i) * g.Width(), top, g.Width(), g.Height(), sheet_dc,
           g.left, g.top, SRCCOPY);
  }
  SelectObject(sheet_dc, previous);
}

void VisPanel::PaintArea(HDC dc) {
  constexpr int w = kColumns, h = kHeight;
  uint32_t px[w * h];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[y * w + x] = (x % 2 == 1 && y % 2 == 1) ? palette_[kGridDots] : palette_[kBackground];
  if (mode_ == Mode::Analyser) {
    for (int x = 0; x < w; ++x) {
      // Clamped to 0..kHeight, which keeps the rows below inside px: a bar of 5 fills rows 11 to
      // 15.
      const int bar = BarPixels(falling_, x);
      // Row r (0 top) takes bar colour r: a bar shows the lower part of the ramp.
      for (int y = h - bar; y < h; ++y) px[y * w + x] = palette_[kFirstBar + y];
      const int peak = PeakPixels(falling_, x);
      // Drawn after the bar so that it covers the bar's top row when both are equal. A peak of 16
      // is row 0; a peak of 0 would index row 16, past the array.
      if (peak > 0) px[(h - peak) * w + x] = palette_[kPeak];
    }
  } else {
    for (int x = 0; x < w; ++x) {
      const int row = scope_[x];
      // Brightest near the middle line, darker towards the edges.
      const int dist = std::abs(row * 2 + 1 - h) / 2;
      px[row * w + x] = palette_[kFirstScope + std::min(dist / 2, 4)];
    }
  }
  // A 32-bit BI_RGB pixel is laid out as 0x00RRGGBB, so palette entries are copied unchanged.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, kVisArea.left, kVisArea.top, w, h, 0, 0, 0, h, px, &bi, DIB_RGB_COLORS);
}

}  // namespace vis
