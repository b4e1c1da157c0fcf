#include "skinplugin/mainwindow/position_display.h"

#include <algorithm>
#include <limits>

namespace main_logic {

PositionActions SetPositionStep(PositionDisplay& display, SetPositionCounters& counters,
                                const PositionUpdate& update) {
  PositionActions act;
  if (update.length_text != display.length_text || update.position <= 0) {
    display.length_text = update.length_text;
    act.refresh_title = true;
    act.write_length_to_playlist = update.length_text != kNoTime;
  }
  // The shell answers a seek with one update that still carries the old position.
  if (display.skip_after_seek) {
    display.skip_after_seek = false;
    ++counters.skip;
    return act;
  }
  // An unchanged position changes nothing, except a loaded track's first report of its end: a
  // knob released at the right end already stored the length as the last position, and the end
  // would never show.
  const bool end_unseen = update.track_loaded && int64_t{update.position} >= update.length;
  if (update.dragging || (update.position == display.last_position && !end_unseen)) return act;

  display.last_position = update.position;
  display.last_length = update.length;
  display.time_text = update.time_text;
  display.length_text = update.length_text;

  // The end is the length itself, not two units short of it: a decoder polled once a second
  // would otherwise be stopped with up to two of its units (seconds, for some) unplayed.
  const int64_t pos = update.position;
  const int64_t len = update.length;
  if (pos >= len) ++counters.end;
  if (pos >= len && counters.end <= 1) {
    if (update.track_loaded) {
      act.end_track = true;
      act.advance_next = update.repeat;
    }
    return act;
  }
  counters.end = 0;

  bool loaded = update.track_loaded;
  if (!update.paused) {
    if (pos == 0) {
      act.restart = true;
      loaded = false;  // the knob was just hidden: a track is (re)starting
    }
    act.draw_play_image = true;
    act.track_starting = !loaded;
  }
  if (pos >= len) return act;

  act.show_position = true;
  act.knob_offset = PositionKnobOffset(pos, len, update.bar_width, update.knob_width);
  if (update.shade) {
    act.shade_knob = ShadeKnobImage(act.knob_offset, update.bar_width, update.knob_width);
  }
  return act;
}

TimeDigits ReadTimeDigits(std::string_view time_text) {
  static constexpr std::array<size_t, 5> kPlaces = {0, 1, 2, 4, 5};
  TimeDigits digits;
  for (size_t place : kPlaces) {
    if (place >= time_text.size()) break;
    const char c = time_text[place];
    if (c < '0' || c > '9') break;
    digits.value[digits.count++] = c - '0';
  }
  return digits;
}

Rect BigDigitSource(int slot, int n, int w, int h) {
  namespace numbers = skin::layout::numbers;
  return slot == 0 ? numbers::FirstDigitRect(n, {w, h}) : numbers::DigitRect(n, {w, h});
}

Rect SmallDigitSource(int n) { return skin::layout::text::SmallDigitRect(n); }

BlinkStep PauseBlink(bool phase, std::string_view time_text) {
  BlinkStep step;
  const bool hundreds_zero = !time_text.empty() && time_text.front() == '0';
  step.first_visible = !hundreds_zero && !phase;
  step.others_visible = !phase;
  step.phase = !phase;
  return step;
}

int32_t PlayerState(bool track_loaded, bool paused) {
  if (!track_loaded) return 3;
  return paused ? 2 : 1;
}

int PositionKnobOffset(int64_t position, int64_t length, int bar_width, int knob_width) {
  const int64_t travel = std::max(0, bar_width - knob_width);
  if (length <= 0) return 0;
  const int64_t offset = travel * position / length;
  return static_cast<int>(std::clamp<int64_t>(offset, 0, travel));
}

int32_t SeekPositionOnRelease(int32_t last_position, int32_t last_length, int knob_offset,
                              int start_offset, int bar_width, int knob_width) {
  const int64_t travel = bar_width - knob_width;
  if (travel <= 0) return std::clamp<int32_t>(last_position, 0, std::max(last_length, 0));
  const int64_t moved = std::max(knob_offset, 0) - int64_t{start_offset};
  const int64_t target = int64_t{last_position} + moved * last_length / travel;
  // A knob pulled past either end of the bar asks for no place outside the track.
  return static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max(last_length, 0)));
}

ShadeKnob ShadeKnobImage(int d, int bar_width, int knob_width) {
  const int travel = bar_width - knob_width;
  const int h = travel / 2;
  if (d >= h - 1 && d <= h + 1) return ShadeKnob::Middle;
  if (d >= 0 && d <= h - 2) return ShadeKnob::Left;
  if (d >= h + 2 && d <= travel) return ShadeKnob::Right;
  return ShadeKnob::Keep;
}

}  // namespace main_logic
