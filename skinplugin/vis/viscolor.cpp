#include "skinplugin/vis/viscolor.h"

#include <algorithm>

namespace vis {
namespace {

constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Up to three numbers at the start of a line, separated by commas and blanks; stops at the
// first other character (a comment, say).
bool ReadThree(std::string_view line, int out[3]) {
  size_t i = 0;
  auto skip = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
  };
  for (int n = 0; n < 3; ++n) {
    skip();
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
    int v = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
      v = std::min(v * 10 + (line[i] - '0'), 100000);
      ++i;
    }
    out[n] = std::min(v, 255);
  }
  return true;
}

}  // namespace

Palette DefaultPalette() {
  Palette p{};
  p[kBackground] = Rgb(0, 0, 0);
  p[kGridDots] = Rgb(40, 44, 52);
  // Bars: warm at the top, cool green at the bottom.
  for (int i = 0; i < 16; ++i) {
    const int t = i * 255 / 15;
    p[kFirstBar + i] = Rgb(230 - t * 180 / 255, 60 + t * 150 / 255 - (i > 10 ? (i - 10) * 12 : 0),
                           30 + t * 40 / 255);
  }
  const int scope[5] = {250, 210, 170, 130, 90};
  for (int i = 0; i < 5; ++i) p[kFirstScope + i] = Rgb(scope[i] * 3 / 4, scope[i], scope[i] / 2);
  p[kPeak] = Rgb(200, 200, 210);
  return p;
}

Palette ParseVisColours(std::string_view text) {
  Palette p = DefaultPalette();
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  int index = 0;
  size_t start = 0;
  while (index < kVisColours && start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    int rgb[3];
    if (ReadThree(text.substr(start, end - start), rgb)) p[index] = Rgb(rgb[0], rgb[1], rgb[2]);
    ++index;
    // CRLF is one line end, as are a lone CR or LF.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return p;
}

}  // namespace vis
