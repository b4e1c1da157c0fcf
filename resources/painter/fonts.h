// The pixel fonts of the built-in skin, all drawn here: the 5 x 6 text.bmp font (classic grid
// order), a 3 x 5 label font for buttons and lamps, and the seven-segment digits of nums_ex.
#pragma once

#include <string_view>

#include "resources/painter/raster.h"

namespace painter {

// --- text.bmp font: 5 x 6 cells, glyphs in the top-left 4 or 5 x 5 pixels.
inline constexpr int kTextCellW = 5;
inline constexpr int kTextCellH = 6;
inline constexpr int kTextGridColumns = 31;
inline constexpr int kTextGridRows = 3;

// The character at a cell of the classic grid (UTF-8, empty for a blank cell).
std::string_view TextGridCell(int column, int row);
// Draws one glyph of the text font with its top-left at (x, y); unknown characters draw nothing.
void DrawTextGlyph(Image& img, std::string_view utf8_char, int x, int y, Rgba c);
// Draws an ASCII string in the text font, `advance` pixels per character.
void DrawTextString(Image& img, std::string_view s, int x, int y, Rgba c, int advance = 5);
int TextStringWidth(std::string_view s, int advance = 5);

// --- label font: 3 x 5 capitals and digits (M, N, V, W wider), one pixel apart.
void DrawLabel(Image& img, std::string_view s, int x, int y, Rgba c);
int LabelWidth(std::string_view s);

// --- seven-segment digits for the time display, 7 x 9 inside a 9 x 9 cell (column 0 and 8
// blank so that the shifted first digit still looks whole).
enum Segment { SEG_A, SEG_B, SEG_C, SEG_D, SEG_E, SEG_F, SEG_G, SEGMENT_COUNT };
// Bit i set when segment i is lit, for digits 0..9; kMinusSegments for the minus sign.
unsigned DigitSegments(int digit);
inline constexpr unsigned kMinusSegments = 1u << SEG_G;
inline constexpr unsigned kAllSegments = (1u << SEGMENT_COUNT) - 1;
// Draws the segments in `lit` with `on` and (if ghost.a > 0) the others with `ghost`.
void DrawSegments(Image& img, unsigned lit, int x, int y, Rgba on, Rgba ghost);

}  // namespace painter
