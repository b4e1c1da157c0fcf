#include "skinplugin/mainwindow/position_display.h"

#include <algorithm>
#include <cstdlib>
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
  // A decoder may still tell the place before a seek for a poll or two: the knob and time would
  // jump back there. An update nearer the target than the old place confirms the seek.
  if (display.seek.active) {
    PendingSeek& seek = display.seek;
    const int64_t pos = update.position;
    const bool stale = std::llabs(pos - seek.from) < std::llabs(pos - seek.to);
    if (stale && seek.stale_left > 0) {
      --seek.stale_left;
      ++counters.skip;
      return act;
    }
    seek.active = false;
  }
  // A file the decoder cannot play reports no length and no position: it ends at once, so the
  // list goes on to the next entry (repeat on) or stops, instead of standing on it for ever.
  if (display.cannot_play) {
    display.cannot_play = false;
    if (update.length <= 0 && update.position <= 0 && !update.dragging) {
      act.end_track = true;
      act.advance_next = update.repeat;
      return act;
    }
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
    const bool ended_unseen = display.new_track && len > 0;
    display.new_track = false;
    if (update.track_loaded || ended_unseen) {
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
  display.new_track = false;
  act.knob_offset = PositionKnobOffset(pos, len, update.bar_width, update.knob_width);
  if (update.shade) {
    act.shade_knob = ShadeKnobImage(act.knob_offset, update.bar_width, update.knob_width);
  }
  return act;
}

void StartSeek(PositionDisplay& display, int32_t target) {
  display.seek = {true, display.last_position, target, kStaleUpdatesAfterSeek};
  display.last_position = target;
  if (auto text = TimeTextAt(target, display.last_length, display.length_text))
    display.time_text = *text;
}

std::optional<int64_t> TextSeconds(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 9 || text.size() != colon + 3)
    return std::nullopt;
  int64_t minutes = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    minutes = minutes * 10 + (text[i] - '0');
  }
  const char a = text[colon + 1], b = text[colon + 2];
  if (a < '0' || a > '5' || b < '0' || b > '9') return std::nullopt;
  return minutes * 60 + (a - '0') * 10 + (b - '0');
}

std::optional<std::string> TimeTextAt(int32_t position, int32_t length,
                                      std::string_view length_text) {
  const std::optional<int64_t> total = TextSeconds(length_text);
  if (!total || *total <= 0 || length <= 0) return std::nullopt;
  const int64_t at = std::clamp<int64_t>(position, 0, length);
  const int64_t s = at * *total / length;
  std::string minutes = std::to_string(std::min<int64_t>(s / 60, 999));
  if (minutes.size() < 3) minutes.insert(0, 3 - minutes.size(), '0');
  const int64_t sec = s / 60 > 999 ? 59 : s % 60;
  return minutes + ':' + static_cast<char>('0' + sec / 10) + static_cast<char>('0' + sec % 10);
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
