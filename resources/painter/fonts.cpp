/*
 * Draws text from glyph tables stored in the code: two bitmap fonts whose rows are strings of '#'
 * and '.', and digits made of seven strokes chosen by a bit mask. Both bitmap fonts find a
 * character by a linear search and share DrawRows. A character without a glyph draws nothing but
 * still moves the pen, so the rest of the string keeps its place. The width functions follow the
 * same advances as the drawing functions, so text can be measured first and placed afterwards.
 */
#include "resources/painter/fonts.h"

#include <array>
#include <string>

namespace painter {
namespace {

// The character is a string, not a char, because the ellipsis and the accented capitals take
// several bytes in UTF-8.
struct Glyph {
  std::string_view ch;  // UTF-8
  std::array<const char*, 5> rows;
};

// Designed for this skin: capitals 4 wide (M, W 5 wide), one blank column to the right.
constexpr Glyph kTextGlyphs[] = {
    {"A", {".##.", "#..#", "####", "#..#", "#..#"}},
    {"B", {"###.", "#..#", "###.", "#..#", "###."}},
    {"C", {".###", "#...", "#...", "#...", ".###"}},
    {"D", {"###.", "#..#", "#..#", "#..#", "###."}},
    {"E", {"####", "#...", "###.", "#...", "####"}},
    {"F", {"####", "#...", "###.", "#...", "#..."}},
    {"G", {".###", "#...", "#.##", "#..#", ".###"}},
    {"H", {"#..#", "#..#", "####", "#..#", "#..#"}},
    {"I", {"###.", ".#..", ".#..", ".#..", "###."}},
    {"J", {"..##", "...#", "...#", "#..#", ".##."}},
    {"K", {"#..#", "#.#.", "##..", "#.#.", "#..#"}},
    {"L", {"#...", "#...", "#...", "#...", "####"}},
    {"M", {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {"N", {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {"O", {".##.", "#..#", "#..#", "#..#", ".##."}},
    {"P", {"###.", "#..#", "###.", "#...", "#..."}},
    {"Q", {".##.", "#..#", "#..#", "#.#.", ".#.#"}},
    {"R", {"###.", "#..#", "###.", "#.#.", "#..#"}},
    {"S", {".###", "#...", ".##.", "...#", "###."}},
    {"T", {"###.", ".#..", ".#..", ".#..", ".#.."}},
    {"U", {"#..#", "#..#", "#..#", "#..#", ".##."}},
    {"V", {"#.#.", "#.#.", "#.#.", "#.#.", ".#.."}},
    {"W", {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {"X", {"#..#", "#..#", ".##.", "#..#", "#..#"}},
    {"Y", {"#.#.", "#.#.", ".#..", ".#..", ".#.."}},
    {"Z", {"####", "...#", ".##.", "#...", "####"}},
    {"\"", {"#.#.", "#.#.", "....", "....", "...."}},
    {"@", {".##.", "#..#", "#.##", "#...", ".###"}},
    {"0", {".##.", "#..#", "#..#", "#..#", ".##."}},
    {"1", {".#..", "##..", ".#..", ".#..", "###."}},
    {"2", {"###.", "...#", ".##.", "#...", "####"}},
    {"3", {"###.", "...#", ".##.", "...#", "###."}},
    {"4", {"#..#", "#..#", "####", "...#", "...#"}},
    {"5", {"####", "#...", "###.", "...#", "###."}},
    {"6", {".##.", "#...", "###.", "#..#", ".##."}},
    {"7", {"####", "...#", "..#.", ".#..", ".#.."}},
    {"8", {".##.", "#..#", ".##.", "#..#", ".##."}},
    {"9", {".##.", "#..#", ".###", "...#", ".##."}},
    {"\xE2\x80\xA6", {".....", ".....", ".....", ".....", "#.#.#"}},  // ellipsis
    {".", {"....", "....", "....", "....", ".#.."}},
    {":", {"....", ".#..", "....", ".#..", "...."}},
    {"(", {"..#.", ".#..", ".#..", ".#..", "..#."}},
    {")", {".#..", "..#.", "..#.", "..#.", ".#.."}},
    {"-", {"....", "....", "###.", "....", "...."}},
    {"'", {".#..", ".#..", "....", "....", "...."}},
    {"!", {".#..", ".#..", ".#..", "....", ".#.."}},
    {"_", {"....", "....", "....", "....", "####"}},
    // The window samples this glyph's centre (column 2, row 3) for its text colour.
    {"+", {".....", "..#..", ".###.", "..#..", "....."}},
    {"\\", {"#...", "#...", ".#..", "..#.", "..#."}},
    {"/", {"..#.", "..#.", ".#..", "#...", "#..."}},
    {"[", {".##.", ".#..", ".#..", ".#..", ".##."}},
    {"]", {".##.", "..#.", "..#.", "..#.", ".##."}},
    {"^", {".#..", "#.#.", "....", "....", "...."}},
    {"&", {".#..", "#.#.", ".#..", "#.#.", ".#.#"}},
    {"%", {"#..#", "..#.", ".#..", "#...", "#..#"}},
    {",", {"....", "....", "....", ".#..", "#..."}},
    {"=", {"....", "###.", "....", "###.", "...."}},
    {"$", {".###", "##..", ".##.", "..##", "###."}},
    {"#", {".#.#", "####", ".#.#", "####", ".#.#"}},
    {"\xC3\x85", {".##.", ".##.", "#..#", "####", "#..#"}},  // A with ring
    {"\xC3\x96", {"#..#", ".##.", "#..#", "#..#", ".##."}},  // O with diaeresis
    {"\xC3\x84", {"#..#", ".##.", "#..#", "####", "#..#"}},  // A with diaeresis
    {"?", {"###.", "...#", ".##.", "....", ".#.."}},
    {"*", {"....", "#.#.", ".#..", "#.#.", "...."}},
};

// The classic text.bmp order: letters on the first line, digits and punctuation on the second,
// accented capitals on the third; the rest of each line is blank.
constexpr std::array<std::array<std::string_view, kTextGridColumns>, kTextGridRows> kGrid{{
    {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
     "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "\"", "@", "", "", ""},
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xE2\x80\xA6", ".", ":", "(", ")",
     "-", "'", "!", "_", "+", "\\", "/", "[", "]", "^", "&", "%", ",", "=", "$", "#"},
    {"\xC3\x85", "\xC3\x96", "\xC3\x84", "?", "*", "", "", "", "", "", "", "", "", "", "",
     "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
}};

// The whole character has to match, so a multi-byte one must be passed complete. Lower-case
// letters and the space are not in the table and give null.
const Glyph* FindGlyph(std::string_view ch) {
  for (const Glyph& g : kTextGlyphs) {
    if (g.ch == ch) return &g;
  }
  return nullptr;
}

// 3 x 5 label font.
struct Label {
  char ch;
  std::array<const char*, 5> rows;
};
// No width is stored: LabelAdvance takes it from the length of the first row, so the five rows of
// an entry must be equally long. A changed width then reaches both drawing and measuring.
constexpr Label kLabels[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'.', {"...", "...", "...", "...", ".#."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
};

// The inner loop ends at the string's terminating zero, so glyphs of 3, 4 and 5 columns need no
// width argument. Only '#' touches the image; the background shows through elsewhere.
void DrawRows(Image& img, const std::array<const char*, 5>& rows, int x, int y, Rgba c) {
  for (int r = 0; r < 5; ++r) {
    for (int col = 0; rows[r][col]; ++col) {
      if (rows[r][col] == '#') img.Blend(x + col, y + r, c);
    }
  }
}

}  // namespace

std::string_view TextGridCell(int column, int row) {
  // A position outside the grid gives the same empty result as a blank cell, so a caller cannot
  // tell the two apart.
  if (row < 0 || row >= kTextGridRows || column < 0 || column >= kTextGridColumns) return {};
  // The table is indexed by row first, the reverse of the argument order.
  return kGrid[row][column];
}

void DrawTextGlyph(Image& img, std::string_view utf8_char, int x, int y, Rgba c) {
  if (const Glyph* g = FindGlyph(utf8_char)) DrawRows(img, g->rows, x, y, c);
}

// Works byte by byte, hence ASCII only: each of the three bytes of an ellipsis would find no
// glyph, leaving a gap of 15 pixels at the default advance. Such characters have to go through
// DrawTextGlyph.
void DrawTextString(Image& img, std::string_view s, int x, int y, Rgba c, int advance) {
  for (char ch : s) {
    DrawTextGlyph(img, std::string_view(&ch, 1), x, y, c);
    x += advance;
  }
}

int TextStringWidth(std::string_view s, int advance) {
  // Without this return, size() - 1 below would wrap round for an empty string.
  if (s.empty()) return 0;
  const Glyph* last = FindGlyph(s.substr(s.size() - 1));
  // A last character without a glyph counts as 4 pixels, the usual width of a capital.
  const int last_width = last ? static_cast<int>(std::string_view(last->rows[0]).size()) : 4;
  // The last glyph's own width, without the spacing column of the others.
  int trailing = last_width;
  if (last) {
    // Starts from zero so that the ink alone decides: a full stop, inked in column 1, gives 2
    // although its rows are 4 long.
    trailing = 0;
    for (const char* row : last->rows) {
      const std::string_view r(row);
      const auto at = r.find_last_of('#');
      // Blank rows have no '#' and are passed over; the widest of the others wins.
      if (at != std::string_view::npos) trailing = std::max(trailing, static_cast<int>(at) + 1);
    }
  }
  return advance * static_cast<int>(s.size() - 1) + trailing;
}

namespace {
const Label* FindLabel(char ch) {
  for (const Label& l : kLabels) {
    if (l.ch == ch) return &l;
  }
  return nullptr;
}
// Capitals are 3 wide except M, N, V and W; one blank column between characters.
int LabelAdvance(char ch) {
  // A character without a label, such as a space, counts as 3 wide, so it moves the pen by 4.
  const Label* l = FindLabel(ch);
  return (l ? static_cast<int>(std::string_view(l->rows[0]).size()) : 3) + 1;
}
}  // namespace

// Steps by the same LabelAdvance that LabelWidth adds up; the two must stay in step or centred
// labels would drift.
void DrawLabel(Image& img, std::string_view s, int x, int y, Rgba c) {
  for (char ch : s) {
    if (const Label* l = FindLabel(ch)) DrawRows(img, l->rows, x, y, c);
    x += LabelAdvance(ch);
  }
}

// Each advance includes the gap after the character, and the last gap is taken off again: "MIN" is
// 6 + 4 + 5 - 1 = 14. The empty string is handled apart, as it would otherwise give -1.
int LabelWidth(std::string_view s) {
  int w = 0;
  for (char ch : s) w += LabelAdvance(ch);
  return s.empty() ? 0 : w - 1;
}

// Segment a is the lowest bit, so the literals read g to a from left to right: 1 is 0b0000110,
// which lights b and c. Anything outside 0 to 9 gives no lit segments, which DrawSegments shows as
// ghosts alone.
unsigned DigitSegments(int digit) {
  // Bits: a b c d e f g.
  static constexpr unsigned kDigits[10] = {
      0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
      0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
  };
  return digit >= 0 && digit <= 9 ? kDigits[digit] : 0;
}

void DrawSegments(Image& img, unsigned lit, int x, int y, Rgba on, Rgba ghost) {
  // Segment strokes in a 7 x 9 box whose top-left is (x, y).
  struct Stroke {
    // Both ends belong to the stroke, which is why the loops below run with <=.
    int x0, y0, x1, y1;  // inclusive
  };
  // The position in this table is the bit number in `lit`, so the order must follow the Segment
  // enum. No two strokes share a pixel, since the corners are left out; each pixel is thus blended
  // once, and a translucent ghost colour stays even.
  static constexpr Stroke kStrokes[SEGMENT_COUNT] = {
      {1, 0, 5, 0},  // a
      {6, 1, 6, 3},  // b
      {6, 5, 6, 7},  // c
      {1, 8, 5, 8},  // d
      {0, 5, 0, 7},  // e
      {0, 1, 0, 3},  // f
      {1, 4, 5, 4},  // g
  };
  for (int s = 0; s < SEGMENT_COUNT; ++s) {
    const bool is_lit = lit & (1u << s);
    // With a fully transparent ghost colour the unlit segments are left out, and the image below
    // them stays as it was.
    if (!is_lit && ghost.a == 0) continue;
    const Rgba c = is_lit ? on : ghost;
    const Stroke& k = kStrokes[s];
    for (int yy = k.y0; yy <= k.y1; ++yy) {
      for (int xx = k.x0; xx <= k.x1; ++xx) img.Blend(x + xx, y + yy, c);
    }
  }
}

}  // namespace painter
