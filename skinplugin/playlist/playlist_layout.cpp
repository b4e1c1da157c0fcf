/*
 * Computes the playlist window's geometry, skin colours and row texts from plain values, keeping
 * no state between calls. Sizes pass through Tiles: a window size or a drag becomes a count of
 * columns and rows, SizeOf turns that back into pixels, and FacePieces lays out a list of Blits
 * for that size. Hit areas are taken from the window size instead, so they follow its right and
 * bottom edges. ReadPleditText finds its keys with Lookup and passes the colour texts to ColourOf,
 * which splits them for HexPairValue. SnapPlaylist tests the raw moved rectangle and returns a
 * corrected position, plus the dock if one applies.
 */
#include "skinplugin/playlist/playlist_layout.h"

#include <algorithm>
#include <cstdlib>

namespace playlist_logic {
namespace {

constexpr int kCaption = 20;
constexpr int kBottomBar = 38;

Rect At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// Copies of `piece` side by side from `from` to `to`, the last one cut where the room ends:
// authors draw tiles that repeat at their own width.
void Tile(std::vector<Blit>& out, pledit::Id piece, int from, int to, int top, int height) {
  // The piece must be wider than 0, or x would never reach `to`. With width 25, from 25 and to 87,
  // the copies start at 25, 50 and 75, the last one 12 wide. Nothing is added when `from` is not
  // below `to`.
  const int width = pledit::RectOf(piece).Width();
  for (int x = from; x < to; x += width) out.push_back({piece, At(x, top, std::min(width, to - x), height)});
}

int CornerWidth() { return pledit::RectOf(pledit::TOP_LEFT).Width(); }

// All measures come from the active pieces, so the inactive ones get the same rectangles and can
// be painted straight over the active caption.
void TopRow(std::vector<Blit>& out, Tiles t, bool active) {
  using namespace pledit;
  const int w = SizeOf(t).width;
  const Id filler = active ? TOP_FILLER : TOP_FILLER_INACTIVE;
  const int title_width = RectOf(TITLE).Width();
  // The title starts at 87 for the smallest width, 275, and moves by half of each added column:
  // 323 gives 37 + 148 / 2 = 111. Widths from SizeOf keep w - 175 even, so the division loses
  // nothing.
  const int title = 37 + (w - 175) / 2;
  const int right = w - RectOf(TOP_RIGHT).Width();
  Tile(out, filler, CornerWidth(), title, 0, kCaption);
  Tile(out, filler, title + title_width, right, 0, kCaption);
  out.push_back({active ? TOP_LEFT : TOP_LEFT_INACTIVE, At(0, 0, CornerWidth(), kCaption)});
  out.push_back({active ? TITLE : TITLE_INACTIVE, At(title, 0, title_width, kCaption)});
  out.push_back({active ? TOP_RIGHT : TOP_RIGHT_INACTIVE, At(right, 0, w - right, kCaption)});
}

}  // namespace

Tiles TilesForSize(int width, int height) {
  Tiles t;
  t.n = width <= 275 ? 3 : width <= 299 ? 4 : (width - 275) / 24 / 2 + 3;
  t.m = height <= 114 ? 1 : height <= 142 ? 2 : (height - 114) / 28 + 2;
  return t;
}

Tiles TilesForDrag(int dx, int dy) {
  Tiles t;
  // A column is added only when its full 48 pixels are reached: dx 322 still gives 3, 323 gives 4.
  t.n = dx <= 275 ? 3 : 3 + (dx - 275) / 48;
  // The middle case holds dy 142 at two rows, where the formula alone would give 28 / 28 + 2 = 3.
  t.m = dy <= 114 ? 1 : dy <= 142 ? 2 : (dy - 114) / 28 + 2;
  return t;
}

Tiles TilesForGripDrag(Tiles at_press, int moved_x, int moved_y) {
  // Nearest step, a half step rounding up: floor((d + step / 2) / step).
  auto steps = [](int d, int step) {
    // Integer division truncates toward zero, so a negative value needs its own branch to round
    // down. With step 48, d 24 gives 1, d -24 gives 0, and d -25 gives shifted -1 and so -1.
    const int shifted = d + step / 2;
    return shifted >= 0 ? shifted / step : -((-shifted + step - 1) / step);
  };
  Tiles t;
  // Both counts start from the tiles at the press, not from the last step, so rounding does not
  // add up during a drag.
  t.n = std::max(3, at_press.n + steps(moved_x, 48));
  t.m = std::max(1, at_press.m + steps(moved_y, 28));
  return t;
}

Size SizeOf(Tiles t) { return {275 + 48 * (t.n - 3), 94 + 28 * t.m}; }
Size OutlineOf(Tiles t) { return {275 + 48 * (t.n - 3), 96 + 28 * t.m}; }

std::vector<Blit> FacePieces(Tiles t) {
  using namespace pledit;
  const Size s = SizeOf(t);
  std::vector<Blit> out;
  TopRow(out, t, true);
  // Side tiles one under the other at their own height, the last cut by the bottom bar.
  const int bar_top = s.height - kBottomBar;
  // With m 1 the window is 122 high and bar_top is 84, so the sides fill y 20 to 84. Each side
  // steps by its own piece's height, which must be above 0 for its loop to end.
  const Rect left = RectOf(LEFT_SIDE), right = RectOf(RIGHT_SIDE);
  for (int y = kCaption; y < bar_top; y += left.Height())
    out.push_back({LEFT_SIDE, At(0, y, left.Width(), std::min(left.Height(), bar_top - y))});
  for (int y = kCaption; y < bar_top; y += right.Height())
    out.push_back({RIGHT_SIDE, At(s.width - right.Width(), y, right.Width(),
                                  std::min(right.Height(), bar_top - y))});
  const int bottom_left = RectOf(BOTTOM_LEFT).Width(), bottom_right = RectOf(BOTTOM_RIGHT).Width();
  Tile(out, BOTTOM_FILLER, bottom_left, s.width - bottom_right, bar_top, kBottomBar);
  out.push_back({BOTTOM_LEFT, At(0, bar_top, bottom_left, kBottomBar)});
  out.push_back({BOTTOM_RIGHT, At(s.width - bottom_right, bar_top, bottom_right, kBottomBar)});
  return out;
}

std::vector<Blit> InactiveCaptionPieces(Tiles t) {
  std::vector<Blit> out;
  TopRow(out, t, false);
  return out;
}

std::vector<Blit> ShadeBarPieces(int width) {
  using namespace pledit;
  std::vector<Blit> out;
  // Expects a width of at least both end pieces together; below that the filler is left out and
  // the ends overlap.
  const int left = RectOf(SHADE_LEFT).Width(), right = RectOf(SHADE_RIGHT).Width();
  Tile(out, SHADE_FILLER, left, width - right, 0, kShadedHeight);
  out.push_back({SHADE_LEFT, At(0, 0, left, kShadedHeight)});
  out.push_back({SHADE_RIGHT, At(width - right, 0, right, kShadedHeight)});
  return out;
}

Rect GripRect(Size w) { return {w.width - 17, w.height - 18, w.width, w.height}; }

// Menus 0 to 3 keep fixed distances from the left edge, while menu 4 follows the right edge as the
// window widens. A number outside 0..4 would read past kLefts.
Rect MenuButtonRect(int menu, Size w) {
  static constexpr int kLefts[4] = {13, 42, 71, 100};
  if (menu == 4) return {w.width - 45, w.height - 31, w.width - 21, w.height - 13};
  return {kLefts[menu], w.height - 31, kLefts[menu] + 23, w.height - 13};
}

// Between the side tiles, which stay whole.
Rect ListArea(Size w) {
  // The 20 and 38 here and in ScrollTrack equal kCaption and kBottomBar; they must change
  // together, or the rows no longer fit between the caption and the bar.
  const int left = pledit::RectOf(pledit::LEFT_SIDE).Width();
  return {left, 20, w.width - pledit::RectOf(pledit::RIGHT_SIDE).Width(), w.height - 38};
}
Rect ScrollTrack(Size w) { return {w.width - 15, 20, w.width - 7, w.height - 38}; }
// The close button begins at width - 11, just where the shade button ends, so widening either
// towards the other makes them overlap.
Rect CloseButton(Size w) { return At(w.width - 11, 3, 9, 9); }
Rect ShadeButton(Size w) { return At(w.width - 20, 3, 9, 9); }

Rect MenuPanel(int menu, Size w) {
  static constexpr int kLefts[4] = {12, 41, 70, 99};
  const int left = menu == 4 ? w.width - 46 : kLefts[menu];
  // The bottom edge stays 12 above the window's and further items grow the panel upwards: three
  // items of 18 give 54, from height - 66 to height - 12.
  const int height = pledit::kMenus[menu].items * pledit::kMenuItemHeight;
  return At(left, w.height - height - 12, 24, height);
}

int MenuItemAt(int menu, int y) {
  // Must come before the division, since -5 / 18 truncates to 0 and would count as the first item.
  if (y < 0) return -1;
  const int item = y / pledit::kMenuItemHeight;
  return item < pledit::kMenus[menu].items ? item : -1;
}

// ---- colours ----

int HexPairValue(std::string_view pair) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (pair.size() > 2) return 0;
  int value = 0;
  for (char c : pair) {
    const int d = digit(c);
    if (d < 0) return 0;
    // The first digit becomes the high one: "D5" gives 13 * 16 + 5 = 213. A lone digit is not
    // doubled, so "F" gives 15, and an empty pair gives 0.
    value = value * 16 + d;
  }
  return value;
}

ColourValue ColourOf(std::string_view value) {
  if (!value.empty() && value.front() == '#') value.remove_prefix(1);
  // substr throws when its start lies past the end, so a short value yields empty pairs instead:
  // "#33D" gives red 51, green 13 and blue 0.
  auto pair = [&](size_t at) { return at < value.size() ? value.substr(at, 2) : std::string_view(); };
  return static_cast<ColourValue>(HexPairValue(pair(0))) |
         static_cast<ColourValue>(HexPairValue(pair(2))) << 8 |
         static_cast<ColourValue>(HexPairValue(pair(4))) << 16;
}

namespace {

// A '\r' is dropped only at the back, because Lookup splits at '\n' and a CRLF line end leaves it
// there.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The value of `key` in section [Text], as the profile functions give it: first match, the
// text after the first '=', trimmed, one pair of surrounding quotes removed.
std::optional<std::string> Lookup(std::string_view text, std::string_view key) {
  // Some editors start the file with a UTF-8 byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool in_section = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a further '\n', end is npos and substr takes the whole rest, so a last line with no
    // line end is still read.
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.starts_with("//")) continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header without its ']' closes the section, as any other name does. A later [Text] opens
      // it again and the search continues there.
      in_section = close != std::string_view::npos && SameText(Trim(line.substr(1, close - 1)), "Text");
      continue;
    }
    if (!in_section) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameText(Trim(line.substr(0, eq)), key)) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // A lone quote is too short to be a pair and stays. Spaces inside the quotes survive, since
    // nothing is trimmed afterwards.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // A key that is present but empty gives an empty string, not nullopt; ReadPleditText depends
    // on the difference.
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace

PlaylistColours ReadPleditText(std::string_view text, PlaylistColours colours) {
  ColourValue* targets[] = {&colours.normal, &colours.current, &colours.normal_bg,
                            &colours.selected_bg};
  const char* keys[] = {"Normal", "Current", "NormalBG", "SelectedBG"};
  std::string previous;  // a missing key takes the value read for the key before it
  for (int i = 0; i < 4; ++i) {
    std::string value = Lookup(text, keys[i]).value_or(previous);
    // Also taken when Normal is missing, since `previous` is still empty then. Returning here
    // skips Font as well as the remaining colours.
    if (value.empty()) return colours;
    *targets[i] = ColourOf(value);
    previous = std::move(value);
  }
  std::string font = Lookup(text, "Font").value_or(colours.font);
  if (!font.empty()) colours.font = std::move(font);
  return colours;
}

// The extern declaration in the header gives this array external linkage; a const at namespace
// scope would otherwise be local to this source file.
const char kBuiltInPleditText[] =
    "[Text]\r\nNormal=#33D5FF\r\nCurrent=#FFFFFF\r\nNormalBG=#00425E\r\nSelectedBG=#007BA8\r\n"
    "Font=Tahoma";

// ---- rows ----

namespace {
int Digits(int64_t x) {
  int d = 1;
  while (x >= 10) {
    x /= 10;
    ++d;
  }
  return d;
}
}  // namespace

std::string RowText(int32_t row, int32_t count, std::string_view name) {
  // With 12 rows, number 5 gets 2 - 1 + 1 = 2 spaces and number 12 gets 1. The minimum covers a
  // row number longer than the count, and int64_t keeps row + 1 from overflowing.
  const int spaces = std::max(1, Digits(count) - Digits(int64_t{row} + 1) + 1);
  std::string text(static_cast<size_t>(spaces), ' ');
  text += std::to_string(int64_t{row} + 1);
  text += ". ";
  text += name;
  return text;
}

std::string TimeText(std::string_view time) {
  std::string text(time);
  if (!text.empty() && text.front() == '0') text.front() = ' ';
  return text;
}

// ---- settings ----

ListFormPlace PlaceFromKeys(const ListFormKeys& k, Size screen, Size main_window) {
  ListFormPlace p;
  // The width must be settled before the test of `left` below, which uses it.
  p.size.width = k.width && *k.width >= 0 && *k.width <= screen.width ? *k.width : 0;
  p.size.height = k.height && *k.height >= 0 && *k.height <= screen.height - 20 ? *k.height : 0;
  p.at.y = k.top && *k.top > -10 && *k.top < screen.height - 20
               ? *k.top
               : screen.height / 2 - 2 * main_window.height;
  // The right edge must lie more than 20 pixels inside the screen: with width 275, a left of -254
  // is accepted and -255 is not. A width that became 0 requires a left above 20.
  p.at.x = k.left && *k.left > 20 - p.size.width && *k.left < screen.width - 20
               ? *k.left
               : screen.width / 2 - main_window.width / 2;
  p.scj_width = k.scj_width.value_or(73);
  p.scj_visible = k.scj_visible.value_or(1) != 0;
  return p;
}

// ---- moving ----

SnapResult SnapPlaylist(const Rect& moved, const Rect& main, const Rect& work) {
  constexpr int d = main_logic::kSnapDistance;
  const int w = moved.Width(), h = moved.Height();
  auto near = [](int a, int b) { return std::abs(a - b) <= d; };
  // Edges that merely touch count as overlapping.
  const bool v_overlap = moved.top <= main.bottom && moved.bottom >= main.top;
  const bool h_overlap = moved.left <= main.right && moved.right >= main.left;
  Point at{moved.left, moved.top};
  main_logic::DockState dock;
  dock.docked = true;
  auto snap_vertical = [&] {
    if (near(moved.top, main.top)) at.y = main.top;
    else if (near(moved.bottom, main.bottom)) at.y = main.bottom - h;
  };
  auto snap_horizontal = [&] {
    if (near(moved.left, main.left)) at.x = main.left;
    else if (near(moved.right, main.right)) at.x = main.right - w;
  };
  // The first match wins, so at a corner of the main window a side dock goes before one above or
  // below. The tests read `moved`, which stays unchanged; only `at` is corrected.
  if (near(moved.right, main.left) && v_overlap) {
    dock.side = main_logic::kDockLeft;
    at.x = main.left - w;
    snap_vertical();
  } else if (near(moved.left, main.right) && v_overlap) {
    dock.side = main_logic::kDockRight;
    at.x = main.right;
    snap_vertical();
  } else if (near(moved.bottom, main.top) && h_overlap) {
    dock.side = main_logic::kDockAbove;
    at.y = main.top - h;
    snap_horizontal();
  } else if (near(moved.top, main.bottom) && h_overlap) {
    dock.side = main_logic::kDockBelow;
    at.y = main.bottom;
    snap_horizontal();
  } else {
    // The work area counts only when no dock applies, and each axis snaps independently.
    if (near(moved.left, work.left)) at.x = work.left;
    else if (near(moved.right, work.right)) at.x = work.right - w;
    if (near(moved.top, work.top)) at.y = work.top;
    else if (near(moved.bottom, work.bottom)) at.y = work.bottom - h;
    return {at, std::nullopt};
  }
  // Taken after the snap, so tops that were snapped level give 0. A main top of 100 with the
  // playlist at 130 gives -30.
  dock.offset = dock.side == main_logic::kDockLeft || dock.side == main_logic::kDockRight
                    ? main.top - at.y
                    : main.left - at.x;
  return {at, dock};
}

}  // namespace playlist_logic
