// The main window's read-outs fed by the shell's once-a-second set_position call: what one
// update redraws (and whether it ends the track), the five time digits, the pause blink, the
// play state, the position knob and the position a knob release seeks to.
//
// State: SetPositionCounters is library-wide (one per loaded library, zero at load, kept across
// skins_free/skins_create); PositionDisplay belongs to the main window. The caller owns both and
// passes them in; nothing here keeps hidden state. UI thread only.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skinplugin/mainwindow/mw_geometry.h"

namespace main_logic {

// A length the decoder has not reported yet.
inline constexpr std::string_view kNoTime = "000:00";

struct SetPositionCounters {
  int32_t skip = 0;  // updates ignored because they still told the place before a seek
  int32_t end = 0;   // updates that found position >= length since the last ordinary one
};

// Updates after a seek that may still tell the place before it (a decoder whose seek takes
// effect late); past them, whatever the decoder says is shown.
inline constexpr int32_t kStaleUpdatesAfterSeek = 2;

struct PendingSeek {
  bool active = false;
  int32_t from = 0;  // the last position before the seek
  int32_t to = 0;    // the position asked for
  int32_t stale_left = 0;
};

struct PositionDisplay {
  std::string time_text{kNoTime};
  std::string length_text{kNoTime};
  int32_t last_position = 0;  // reset to 0 by play, previous and next
  int32_t last_length = 0;
  PendingSeek seek;  // set when a knob release or a seek key asked the shell to seek
  // The decoder said the file it was just handed cannot play: the next update that reports
  // nothing of it passes it over.
  bool cannot_play = false;
  // A track was handed over and has shown no position yet: should its first report already be
  // its end (a song shorter than the shell's poll), that still ends it.
  bool new_track = false;
};

// A seek to `target` was asked for: the display takes it as the last position and its time at
// once, so the counter need not wait for the shell's next report. Updates that are still
// nearer the place before the seek than the target are then ignored, at most
// kStaleUpdatesAfterSeek of them.
void StartSeek(PositionDisplay& display, int32_t target);

// "MMM:SS" of `position` on a track of `length` units whose length text is `length_text`
// (units are the decoder's own: the time is the share of the length text's seconds); none when
// the length or its text is unknown.
std::optional<std::string> TimeTextAt(int32_t position, int32_t length,
                                      std::string_view length_text);
// Seconds of a time text ("003:45" is 225); none for anything else.
std::optional<int64_t> TextSeconds(std::string_view text);

struct PositionUpdate {
  std::string_view time_text;
  std::string_view length_text;
  int32_t position = 0;
  int32_t length = 0;
  bool track_loaded = false;  // the position knob is visible
  bool paused = false;        // the pause blink timer runs
  bool dragging = false;      // the user holds the position knob
  bool repeat = false;
  bool shade = false;
  int bar_width = 0;   // `pro` width in the current mode
  int knob_width = 0;  // `pro_button` width in the current mode
};

enum class ShadeKnob : uint8_t { Keep, Left, Middle, Right };

// What one set_position call asks the window to do, in this order. The volume is reported
// (message 2069) before all of it, on every call.
struct PositionActions {
  bool refresh_title = false;             // the length text changed (or position <= 0)
  bool write_length_to_playlist = false;  // store length_text on the current entry, repaint
  bool end_track = false;    // stop image, lamp dark, digits of both windows, bar and knob hidden
  bool advance_next = false;  // repeat is on: run Next, then hide the knob again
  bool restart = false;       // position 0: hide and repaint the knob, stop the blink timer
  bool draw_play_image = false;
  bool track_starting = false;  // lamp lit, report the volume, send the balance class message
  bool show_position = false;   // show bar and knob, draw the digits of display.time_text
  int knob_offset = 0;          // with show_position: knob left minus bar left
  ShadeKnob shade_knob = ShadeKnob::Keep;  // with show_position in shade mode
};

PositionActions SetPositionStep(PositionDisplay& display, SetPositionCounters& counters,
                                const PositionUpdate& update);

// The time text's five digits (characters 1, 2, 3, 5, 6). Reading stops at the first character
// that is not a digit: slots from `count` on keep whatever they showed.
struct TimeDigits {
  int count = 0;
  std::array<int, 5> value{};
  // The hundreds digit shows only when it is not 0; the other four always show.
  bool FirstShown() const { return count > 0 && value[0] != 0; }
};
TimeDigits ReadTimeDigits(std::string_view time_text);

// Source rectangle of digit n for slot 0..4 in the numbers bitmap (digit size w × h); the
// hundreds digit is taken one pixel further left, as skins expect.
Rect BigDigitSource(int slot, int n, int w, int h);
// Source rectangle of digit n among text.bmp's small digits (shade mode, playlist window).
Rect SmallDigitSource(int n);

// One tick of the 1000 ms pause blink.
struct BlinkStep {
  bool first_visible = false;   // hundreds digit of both windows
  bool others_visible = false;  // the other four digits of both windows
  bool phase = false;           // the new phase
};
BlinkStep PauseBlink(bool phase, std::string_view time_text);

// read_player_zt: 1 playing, 2 paused, 3 stopped.
int32_t PlayerState(bool track_loaded, bool paused);

// Knob offset for position/length on a bar, kept within the bar (0 when the length is unknown).
int PositionKnobOffset(int64_t position, int64_t length, int bar_width, int knob_width);

// Position a knob release seeks to: last position moved by the knob's travel since the press,
// scaled to the length; within 0..length.
int32_t SeekPositionOnRelease(int32_t last_position, int32_t last_length, int knob_offset,
                              int start_offset, int bar_width, int knob_width);

// The shade-mode knob piece for knob offset d on the small bar.
ShadeKnob ShadeKnobImage(int d, int bar_width, int knob_width);

}  // namespace main_logic
