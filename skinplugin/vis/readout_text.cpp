/*
 * Formats the stream's bit rate and sample rate as right-aligned text of fixed width, and maps a
 * character to its cell in text.bmp, so a caller can draw a field by walking the string.
 */
#include "skinplugin/vis/readout_text.h"

#include <cstdio>

namespace vis {

std::string KbpsText(int32_t kbps) {
  if (kbps <= 0) return {};
  char buf[16];
  if (kbps > 999) {
    const int hundreds = kbps / 100;
    // Keeps the text to three places: 12000 gives 120 hundreds, which would need four characters.
    if (hundreds > 99) return "99H";
    std::snprintf(buf, sizeof buf, "%2dH", hundreds);
  } else {
    std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(kbps));
  }
  return buf;
}

std::string KhzText(int32_t rate_hz) {
  if (rate_hz <= 0) return {};
  int khz = rate_hz / 1000;
  // 176.4 and 192 kHz keep their first two digits: the field has two places.
  while (khz > 99) khz /= 10;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", khz);
  return buf;
}

skin::layout::Rect GlyphRect(char c) {
  namespace t = skin::layout::text;
  if (c >= '0' && c <= '9') return t::SmallDigitRect(c - '0');
  if (c >= 'A' && c <= 'Z') {
    const int x = (c - 'A') * t::kGlyph.width;
    return {x, 0, x + t::kGlyph.width, t::kGlyph.height};
  }
  return {};
}

}  // namespace vis
