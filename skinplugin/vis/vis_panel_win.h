// The main window's stream read-outs (kbps, kHz from text.bmp) and its visualisation area, in
// the skin's viscolor.txt colours. The window owns one, paints it after its pieces in normal
// mode, and forwards the skin plug-in's exports to it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_source_win.h"
#include "skinplugin/vis/spectrum.h"
#include "skinplugin/vis/readout_text.h"
#include "skinplugin/vis/viscolor.h"

namespace vis {

inline constexpr int kFrameMs = 30;  // the rate at which the area is fed while it shows

class VisPanel {
 public:
  void LoadColours(const skin::SkinSource& source, HMODULE module);
  Mode mode() const { return mode_; }
  void SetMode(Mode m);
  // The read-outs; true when they changed (the caller repaints the fields).
  bool SetStreamInfo(int32_t kbps, int32_t rate_hz, int32_t channels);
  // One frame of samples: the bars step.
  void Feed(std::span<const int16_t> samples);
  // Nothing plays: the area shows the skin's picture again.
  void Clear();
  // Paints what lies inside `area`. `sheet_dc` is a memory DC the caller owns.
  void Paint(HDC dc, HDC sheet_dc, const skin::SkinBitmap& text_sheet, const RECT& area);
  // The area alone, straight onto the window (it covers the whole area): a frame costs one
  // copy instead of a repaint of the window's pieces beneath it.
  void PaintFrame(HDC dc);

 private:
  void PaintText(HDC dc, HDC sheet_dc, const skin::SkinBitmap& text_sheet,
                 const std::string& text, int left, int top);
  void PaintArea(HDC dc);

  Palette palette_ = DefaultPalette();
  Mode mode_ = Mode::Analyser;
  int32_t kbps_ = 0, rate_hz_ = 0, channels_ = 0;
  bool fed_ = false;  // a frame came since the last clear
  Falling falling_;
  Heights scope_{};
};

}  // namespace vis
