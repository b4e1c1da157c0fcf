// Where the equaliser window goes when it is dragged, and where it follows the window it is
// docked to. It snaps and docks with the rules the playlist window uses against the main
// window (playlist_logic::SnapPlaylist, main_logic::DockState), tried against the main window
// first, then against the playlist window; with neither in reach it sticks to the work area.
// Pure functions; any thread.
#pragma once
#include <cstdint>
#include <optional>

#include "skinplugin/mainwindow/movement.h"

namespace equaliser {

using main_logic::Point;
using main_logic::Rect;
using main_logic::Size;

enum class DockTarget : int32_t { None = 0, Main = 1, Playlist = 2 };

struct EqDock {
  DockTarget target = DockTarget::Main;
  // Below the main window, left edges together: where a first start puts it.
  main_logic::DockState state{main_logic::kDockBelow, 0, true, false};
  friend bool operator==(const EqDock&, const EqDock&) = default;
};

struct EqMove {
  Point at;
  EqDock dock;
};

// The window was dragged to `moved` (screen pixels). `playlist` is the playlist window's
// bounds while it shows.
EqMove MoveEqualiser(const Rect& moved, const Rect& main, const std::optional<Rect>& playlist,
                     const Rect& work_area);

// Where a docked equaliser window of `size` goes now; none when it is not docked (or docked to
// a playlist window that does not show).
std::optional<Point> FollowPosition(const EqDock& dock, const Rect& main,
                                    const std::optional<Rect>& playlist, Size size);

}  // namespace equaliser
