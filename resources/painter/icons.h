// The program's icons (window and tray): each at 16 x 16 and 32 x 32 with alpha.
#pragma once

#include <array>

#include "resources/painter/raster.h"

namespace painter {

enum IconId { ICON_MAIN, ICON_PLAY, ICON_PAUSE, ICON_STOP, ICON_NEXT, ICON_PREV, ICON_COUNT };

struct IconInfo {
  IconId id;
  const char* resource;
  const char* file;
};

inline constexpr std::array<IconInfo, ICON_COUNT> kIcons{{
    {ICON_MAIN, "MAINICON", "mainicon.ico"},
    {ICON_PLAY, "PLAY_ICON", "play.ico"},
    {ICON_PAUSE, "PAUSE_ICON", "pause.ico"},
    {ICON_STOP, "STOP_ICON", "stop.ico"},
    {ICON_NEXT, "NEXT_ICON", "next.ico"},
    {ICON_PREV, "PREV_ICON", "prev.ico"},
}};

inline constexpr int kIconSizes[] = {16, 32};

Image PaintIcon(IconId id, int size);

}  // namespace painter
