/*
 * Places the equaliser window by reusing the playlist window's snapping and docking rules. A drag
 * gives a position and a dock record together; the caller keeps that record, and the follow step
 * later turns it back into a position when the window it names has moved.
 */
#include "skinplugin/equaliser/eq_docking.h"

#include "skinplugin/playlist/playlist_layout.h"

namespace equaliser {

EqMove MoveEqualiser(const Rect& moved, const Rect& main, const std::optional<Rect>& playlist,
                     const Rect& work_area) {
  const playlist_logic::SnapResult to_main = playlist_logic::SnapPlaylist(moved, main, work_area);
  if (to_main.dock) return {to_main.at, {DockTarget::Main, *to_main.dock}};
  if (playlist) {
    const playlist_logic::SnapResult to_list =
        playlist_logic::SnapPlaylist(moved, *playlist, work_area);
    if (to_list.dock) return {to_list.at, {DockTarget::Playlist, *to_list.dock}};
  }
  // The position still comes from the try against the main window, even when the playlist window
  // was tried after it.
  EqMove free{to_main.at, {}};
  free.dock.target = DockTarget::None;
  free.dock.state.docked = false;
  return free;
}

std::optional<Point> FollowPosition(const EqDock& dock, const Rect& main,
                                    const std::optional<Rect>& playlist, Size size) {
  if (!dock.state.docked) return std::nullopt;
  switch (dock.target) {
    case DockTarget::Main:
      return main_logic::DockedPlaylistPosition(dock.state, main, size);
    case DockTarget::Playlist:
      if (!playlist) return std::nullopt;
      return main_logic::DockedPlaylistPosition(dock.state, *playlist, size);
    case DockTarget::None:
      break;
  }
  return std::nullopt;
}

}  // namespace equaliser
