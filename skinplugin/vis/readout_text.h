// The kbps (three places) and kHz (two places) fields, as text.bmp characters: digits, a space
// for a blank place, and 'H' for hundreds when the bit rate has four digits (1411 -> "14H").
#pragma once
#include <cstdint>
#include <string>

#include "skinplugin/skin/skin_layout.h"

namespace vis {

std::string KbpsText(int32_t kbps);      // "" when unknown (0 or less)
std::string KhzText(int32_t rate_hz);    // "" when unknown

// Where a character sits in text.bmp (5 x 6 cells: letters on the first row, digits on the
// second); an empty rect for a blank.
skin::layout::Rect GlyphRect(char c);

}  // namespace vis

namespace vis {
// Where the fields sit in the main window (normal mode).
inline constexpr skin::layout::Rect kKbpsField{111, 43, 126, 49};  // three characters
inline constexpr skin::layout::Rect kKhzField{156, 43, 166, 49};   // two characters
inline constexpr skin::layout::Rect kVisArea{24, 43, 99, 59};      // 75 x 16
}  // namespace vis
