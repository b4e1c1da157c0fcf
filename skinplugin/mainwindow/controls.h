// The main window's controls turned into plain decisions: where a dragged slider knob goes,
// what each of the fourteen buttons does and which host message it sends, the other inputs
// (right-button release, wheel, system close), which caption button lies under a point, and
// the message sequence for files dropped on the window.
// Plain functions, UI thread only; DropFiles calls back into its caller synchronously.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skinplugin/mainwindow/mw_geometry.h"

namespace main_logic {

// ---- sliders ----
enum class SliderPart : uint8_t { Knob, Bar };

// New knob offset while pressing or dragging. On the knob the pointer x is relative to the
// knob and the knob moves by pointer_x - grab_x; on the bar it is relative to the bar and the
// knob is centred on it. The result lies in 0..max_offset: bar width - knob width for all
// three sliders (the volume's press and move alike, so a drag reaches 100 %).
int DragKnobOffset(SliderPart part, int offset, int pointer_x, int grab_x, int knob_width,
                   int max_offset);

// ---- buttons ----
enum class Button : uint8_t {
  Prev, Play, Pause, Stop, Next, Open,   // transport (cbuttons)
  Eq, Playlist, Repeat, Shuffle,         // toggles (shufrep)
  Menu, Minimise, Shade, Close,          // caption buttons
  COUNT
};

enum class Delivery : uint8_t { None, Send, Post };

struct HostRequest {
  Delivery delivery = Delivery::None;
  uint32_t message = 0;
  int32_t wparam = 0;
  int32_t lparam = 0;
  friend bool operator==(const HostRequest&, const HostRequest&) = default;
};

// The playlist model's part of a transport action; it sends 2075 (or 2068 for PlayCommand
// while paused) itself.
enum class PlaylistStep : uint8_t { None, PrevEntry, NextEntry, PlayCommand };

enum class ButtonEffect : uint8_t {
  None,
  ResetPosition,  // previous/next: last position 0 before and after the playlist step
  PlayDisplay,    // play: knob hidden, last position 0, then the play image, blink stopped
  PauseDisplay,   // pause image, blink timer started
  StopDisplay,    // blink stopped, stop image, lamp dark, knob, bar and digits hidden
  ToggleEq, TogglePlaylist, ToggleRepeat, ToggleShuffle,
  Minimise, ToggleShade,
};

struct ButtonAction {
  HostRequest request;  // what the main window sends itself
  PlaylistStep playlist = PlaylistStep::None;
  bool report_volume_before = false;
  bool report_volume_after = false;
  ButtonEffect effect = ButtonEffect::None;
};

// The click action of a button; Pause does nothing while no track is loaded.
ButtonAction ButtonClick(Button button, bool track_loaded);

// Right-button release over the window body, title bar or title panel: the shell's menu.
HostRequest RightReleaseRequest();
// Mouse wheel: forward 3132, backward 3133; a zero delta sends nothing.
HostRequest WheelRequest(int delta);
// The system closes the window (taskbar): ask the shell to close the player.
HostRequest SystemCloseRequest();

// Bounds of the four caption buttons (they keep their places in shade mode).
Rect CaptionButtonBounds(Button caption_button);
// The caption button under a point of the window, if any (used on an inactive window, where
// the buttons are hidden and a release on the title bar stands for their click).
std::optional<Button> CaptionButtonAt(Point p);

// ---- dropped files ----
struct DropHooks {
  std::function<void()> clear_list;       // empty the shown list and its view
  std::function<int32_t()> list_count;    // entries in the shown list now
  // Add an atom holding path and send message with it in wParam and lparam.
  std::function<void(uint32_t message, const std::string& path, int32_t lparam)> send_path;
  std::function<void()> make_first_current;  // first entry current, list repainted
};
// Sends 2091 per file (lParam: the list's size at that moment, the shell inserts the file while
// handling it) and, right after the first, 2075 for that file when the list then has entries.
// A path longer than an atom holds (255) is skipped rather than sent cut short.
// Returns the number of files sent.
int DropFiles(const std::vector<std::string>& paths, const DropHooks& hooks);

}  // namespace main_logic
