// The playlist window's rules that need no window: sizes in skin-sized steps, where each piece
// of pledit.bmp goes, the hit areas of the bottom bar and the grip, the five menus' panels,
// PLEDIT.TXT's colours, a row's texts, and the snap of a moved playlist window.
//
// Plain functions and data; UI thread or any.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skinplugin/mainwindow/movement.h"
#include "skinplugin/skin/skin_layout.h"

namespace playlist_logic {

using skin::layout::Point;
using skin::layout::Rect;
using skin::layout::Size;
namespace pledit = skin::layout::pledit;

// ---- sizes ----
struct Tiles {
  int n = 3;  // horizontal, at least 3
  int m = 1;  // vertical, at least 1
  friend bool operator==(const Tiles&, const Tiles&) = default;
};
// A skin (re)load derives the tiles from the window's present size.
Tiles TilesForSize(int width, int height);
// A resize drag with the pointer at (dx, dy) from the window's top-left corner.
Tiles TilesForDrag(int dx, int dy);
// A drag on the grip: the tiles at the press plus the pointer's movement since the press,
// rounded to the nearest step of 48 × 28 pixels, never below 3 × 1. No movement, no change.
Tiles TilesForGripDrag(Tiles at_press, int moved_x, int moved_y);
// W = 275 + 48 (n - 3), H = 94 + 28 m.
Size SizeOf(Tiles t);
// The outline drawn during a resize drag is 2 pixels taller than the result.
Size OutlineOf(Tiles t);

// ---- painting ----
struct Blit {
  pledit::Id piece;
  Rect to;  // the piece is stretched into it when the sizes differ
};
// The window face for the tiles: frame, sides and bottom bar, active caption.
std::vector<Blit> FacePieces(Tiles t);
// The same caption row with the inactive pieces (W × 20).
std::vector<Blit> InactiveCaptionPieces(Tiles t);
// The shade bar, W × 14.
std::vector<Blit> ShadeBarPieces(int width);

// ---- hit areas (window pixels) ----
Rect GripRect(Size window);
Rect MenuButtonRect(int menu, Size window);  // menu 0..4
Rect ListArea(Size window);                  // the rows' panel
Rect ScrollTrack(Size window);
Rect CloseButton(Size window);
Rect ShadeButton(Size window);
// The pop-up panel of `menu` (0..4): 24 wide, 18 per item, bottom item over its button.
Rect MenuPanel(int menu, Size window);
// Item (0-based) under y inside the panel, or -1.
int MenuItemAt(int menu, int y);
// Highlighted item when a menu opens: its bottom one.
inline int OpeningItem(int menu) { return pledit::kMenus[menu].items - 1; }

// ---- the skin's colours ----
using ColourValue = uint32_t;  // red + 256 green + 65536 blue
struct PlaylistColours {
  ColourValue normal = 0;
  ColourValue current = 0;
  ColourValue normal_bg = 0;
  ColourValue selected_bg = 0;
  std::string font;  // empty: the window's font
  friend bool operator==(const PlaylistColours&, const PlaylistColours&) = default;
};
// 0..255 from at most two hex characters; any other character makes it 0.
int HexPairValue(std::string_view pair);
// "#RRGGBB", with or without the '#'; more than six digits: the first six count.
ColourValue ColourOf(std::string_view value);
// Reads PLEDIT.TXT's text over `colours`: Normal, Current, NormalBG, SelectedBG each defaulting
// to the one read before it; an empty value stops the reading (the rest keeps its value);
// then Font. Section and key names in any case, values trimmed and unquoted, ';' and '//'
// comment lines skipped.
PlaylistColours ReadPleditText(std::string_view text, PlaylistColours colours);
// The built-in PLEDIT.TXT.
extern const char kBuiltInPleditText[];

// ---- rows ----
// "  5. Name": the number right-aligned to the row count's digits, one space in front.
std::string RowText(int32_t row, int32_t count, std::string_view name);
// A leading "0" of a time text becomes a space ("003:45" → " 03:45").
std::string TimeText(std::string_view time);

// ---- settings ----
// "SKINS LISTFORM" as read at creation (a missing key: none).
struct ListFormKeys {
  std::optional<int32_t> top, left, width, height, scj_width, scj_visible;
};
struct ListFormPlace {
  Point at;
  Size size;  // 0 where the stored value is out of range; the first layout rounds it
  int scj_width = 73;
  bool scj_visible = true;
};
// Out-of-range values give the defaults: the top half the screen height less twice the main
// window's height, the left centred on the main window's width.
ListFormPlace PlaceFromKeys(const ListFormKeys& keys, Size screen, Size main_window);

// ---- moving ----
struct SnapResult {
  Point at;
  std::optional<main_logic::DockState> dock;  // docked to the main window on that side
};
// The window moved to `moved` (screen pixels): snap within 14 pixels to the main window's edges
// (docking) or else to the work area's edges.
SnapResult SnapPlaylist(const Rect& moved, const Rect& main, const Rect& work_area);

}  // namespace playlist_logic
