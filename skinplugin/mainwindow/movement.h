// Moving the main window: the drag with its four docking tests against the playlist window,
// sticking to the desktop work area, docking on release, the docked playlist window following,
// the two layouts of shade mode and its six hit areas.
//
// DockState is shared with the playlist window's own drag and saved as "SKINS WINMAP_MOVE";
// the caller owns it and passes it in. Plain functions, UI thread only.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "skinplugin/mainwindow/controls.h"
#include "skinplugin/mainwindow/mw_geometry.h"

namespace main_logic {

inline constexpr int kSnapDistance = 14;

enum DockSide : int32_t {
  kDockRight = 1,  // playlist window right of the main window
  kDockLeft = 2,
  kDockBelow = 3,
  kDockAbove = 4,
};

struct DockState {
  int32_t side = kDockBelow;
  int32_t offset = 0;  // sides 1, 2: main top - playlist top; sides 3, 4: main left - playlist left
  bool docked = false;   // the playlist window moves with the main window
  bool snapped = false;  // the last move snapped the main window to the playlist window
  friend bool operator==(const DockState&, const DockState&) = default;
};

struct MoveInput {
  Rect main;       // main window bounds before this move (screen pixels)
  Rect playlist;   // playlist window bounds
  bool playlist_visible = false;
  Point grab;      // pointer inside the window when the drag began
  Point pointer;   // pointer inside the window now (same window-relative coordinates)
  Rect work_area;  // desktop minus the taskbar
};

struct MoveResult {
  Point main;                      // new main window left/top
  DockState dock;
  std::optional<Point> playlist;   // new playlist window left/top when docked
};

// One pointer move while dragging the main window. After the shade button's click, call it once
// with grab == pointer: the window re-snaps (and a docked playlist follows) for its new size.
MoveResult MoveWithSnap(const MoveInput& in, const DockState& dock);

// Left-button release ends the drag: a move that ended snapped to the playlist window docks.
DockState EndDrag(DockState dock);

// Where a docked playlist window goes for the main window's bounds.
std::optional<Point> DockedPlaylistPosition(const DockState& dock, const Rect& main,
                                            Size playlist);

// Placement of the pieces that change between the normal and the shade layout.
struct MainLayout {
  Size window;
  std::array<Rect, 5> digits;  // left_time_img1..3, right_time_img1..2
  Rect caption;                // skins_caption_img
  Rect position_bar;           // pro
  Size position_knob;          // pro_button (at the bar's top)
  int caption_cursor = 0;      // cursor number of skins_caption_img
};
// normal_width: main.bmp's width; digit_w, digit_h: the numbers bitmap's digit size.
MainLayout LayoutFor(bool shade, int normal_width, int digit_w, int digit_h);

// Shade mode: the transport action under a pressed point, if any (right, bottom excluded).
std::optional<Button> ShadeHitArea(Point p);

}  // namespace main_logic
