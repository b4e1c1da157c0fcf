// Where the favourites panel goes in the playlist's list area: aligned to the right, a 3-pixel
// splitter before it, inside it a 7-pixel divider strip at its left and the panel proper with
// its 15-pixel title over the list of favourites. Closed, the panel shrinks to its strip, shown
// over the rows' right edge only while the pointer is there.
//
// Plain functions; UI thread or any.
#pragma once
#include "skinplugin/playlist/playlist_layout.h"

namespace playlist_logic {

inline constexpr int kStripWidth = 7;
inline constexpr int kSplitterWidth = 3;
inline constexpr int kPanelTitleHeight = 15;
inline constexpr int kMinPanelWidth = 60;
inline constexpr int kDefaultPanelWidth = 73;

struct FavouritesPlaces {
  Rect rows{};      // the entries
  Rect splitter{};  // empty while closed
  Rect panel{};     // strip and panel proper; the strip alone while closed
  Rect strip{};
  Rect title{};     // empty while closed
  Rect list{};      // the favourites' items; empty while closed
};

// `width` is the remembered panel width; it is kept inside the area.
FavouritesPlaces PlaceFavourites(Rect area, bool open, int width);
// The panel width with the splitter dragged so that its left edge is at x: at least 60, and
// the rows keep at least 20 pixels.
int PanelWidthForSplitter(Rect area, int x);
// The item (index into the favourites) under y, or -1.
int FavouriteAt(const FavouritesPlaces& places, int y, int item_height, int first_item, int count);
// The place of item `index` (it may lie outside the list rectangle).
Rect FavouriteItem(const FavouritesPlaces& places, int index, int item_height, int first_item);

}  // namespace playlist_logic
