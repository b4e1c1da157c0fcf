// What the main window needs from the playlist: the model's transport steps (which entry
// plays next, and the message that asks the shell to play it), the current entry's length and
// display name, the shown list for dropped files, and the playlist window's read-outs that the
// main window's data feeds (its five small time digits and its two shaded-bar labels).
//
// The main window sends what the transport steps return; an implementation repaints its own
// view before returning. Until the playlist window exists, InterimPlaylist (one list, no view)
// stands behind this interface.
//
// Ownership: the library owns the implementation; the main window only refers to it, and both
// live from skins_create to skins_free. UI thread only; every call may come re-entrantly from
// an export the shell calls while the main window is inside a send.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skinplugin/mainwindow/position_display.h"

namespace main_logic {

// A request of the playlist's transport steps: HM_PLAY (resume, no path) or HM_PLAY_PATH with
// the entry's path.
struct PlayRequest {
  uint32_t message = 0;
  std::string path;
  friend bool operator==(const PlayRequest&, const PlayRequest&) = default;
};

class PlaylistLink {
 public:
  virtual ~PlaylistLink() = default;

  // Play button: resume while paused, else the selected or current entry.
  virtual std::optional<PlayRequest> PlayCommand(bool paused) = 0;
  // Next and previous buttons (and the end of a track with repeat on): the path to play.
  virtual std::optional<std::string> NextEntry(bool shuffle) = 0;
  virtual std::optional<std::string> PrevEntry(bool shuffle) = 0;

  // The shell reported the playing entry's length ("003:45"; never "000:00").
  virtual void StoreLength(std::string_view length_text) = 0;
  // Display name of the playing entry, for the scrolling title; none when no list holds it.
  virtual std::optional<std::string> PlayingName() const = 0;

  // The shown list, for files dropped on the main window.
  virtual int32_t ShownCount() const = 0;
  virtual void ClearShown() = 0;
  virtual void MakeFirstCurrent() = 0;

  // The playlist window's five small time digits, drawn as the main window draws its own
  // (hundreds hidden when 0); hidden at the end of a track and by Stop; blinking while paused.
  virtual void ShowTimeDigits(const TimeDigits& digits) = 0;
  virtual void HideTimeDigits() = 0;
  virtual void BlinkTimeDigits(const BlinkStep& step) = 0;
  // The title was refreshed: the playlist window's numbered title and length labels follow.
  virtual void RefreshLabels() = 0;
};

}  // namespace main_logic
