/*
 * Divides the list area between the rows and the favourites panel, and maps between item indexes
 * and pixels. PlaceFavourites works leftwards from the right edge, and its result feeds
 * FavouriteAt and FavouriteItem, which need the same item height and first item to agree.
 */
#include "skinplugin/playlist/favourites_panel.h"

#include <algorithm>

namespace playlist_logic {

namespace {
constexpr int kMinRowsWidth = 20;
}

FavouritesPlaces PlaceFavourites(Rect area, bool open, int width) {
  FavouritesPlaces p;
  if (!open) {
    p.rows = area;
    p.strip = {area.right - kStripWidth, area.top, area.right, area.bottom};
    p.panel = p.strip;
    return p;
  }
  const int most = std::max(kStripWidth, area.Width() - kSplitterWidth - kMinRowsWidth);
  // The lower bound shrinks with `most` to keep the clamp's limits in order: an area 50 wide
  // leaves most = 27, so the panel gets 27 instead of 60.
  const int w = std::clamp(width, std::min(kMinPanelWidth, most), most);
  p.panel = {area.right - w, area.top, area.right, area.bottom};
  p.splitter = {p.panel.left - kSplitterWidth, area.top, p.panel.left, area.bottom};
  p.rows = {area.left, area.top, p.splitter.left, area.bottom};
  p.strip = {p.panel.left, area.top, p.panel.left + kStripWidth, area.bottom};
  const Rect proper{p.strip.right, area.top, area.right, area.bottom};
  p.title = {proper.left, proper.top, proper.right, proper.top + kPanelTitleHeight};
  p.list = {proper.left + 4, p.title.bottom + 4, proper.right, proper.bottom};
  return p;
}

int PanelWidthForSplitter(Rect area, int x) {
  // Here the minimum wins in a narrow area; PlaceFavourites reduces the width again when placing.
  const int most = std::max(kMinPanelWidth, area.Width() - kSplitterWidth - kMinRowsWidth);
  return std::clamp(area.right - (x + kSplitterWidth), kMinPanelWidth, most);
}

int FavouriteAt(const FavouritesPlaces& places, int y, int item_height, int first_item,
                int count) {
  // Checked before dividing, which also keeps y from rounding up into the first item from above
  // the list.
  if (item_height <= 0 || y < places.list.top || y >= places.list.bottom) return -1;
  const int index = first_item + (y - places.list.top) / item_height;
  return index >= 0 && index < count ? index : -1;
}

Rect FavouriteItem(const FavouritesPlaces& places, int index, int item_height, int first_item) {
  const int top = places.list.top + (index - first_item) * item_height;
  return {places.list.left, top, places.list.right, top + item_height};
}

}  // namespace playlist_logic
