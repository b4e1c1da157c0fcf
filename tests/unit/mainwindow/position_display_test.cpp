#include "skinplugin/mainwindow/position_display.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/mainwindow/geometry_tie.h"

namespace main_logic {
namespace {

using test::Tie;

// The normal position bar: 248 wide with a 28-pixel knob, 220 pixels of travel.
constexpr int kBar = 248;
constexpr int kKnob = 28;

PositionUpdate Update(int32_t pos, int32_t len, std::string_view len_text = "003:20") {
  PositionUpdate u;
  u.time_text = "001:23";
  u.length_text = len_text;
  u.position = pos;
  u.length = len;
  u.track_loaded = true;
  u.bar_width = kBar;
  u.knob_width = kKnob;
  return u;
}

// A display that is already showing a track of length 100 at position 40.
PositionDisplay Playing() {
  PositionDisplay d;
  d.length_text = "003:20";
  d.last_position = 40;
  d.last_length = 100;
  return d;
}

TEST(TimeDigits, ReadsFiveDigitsAndStopsAtTheFirstNonDigit) {
  struct Row {
    const char* text;
    int count;
    std::array<int, 5> value;
    bool first_shown;
    const char* note;
  };
  const Row rows[] = {
      {"000:00", 5, {0, 0, 0, 0, 0}, false, "hundreds digit 0 hides it"},
      {"103:07", 5, {1, 0, 3, 0, 7}, true, "all five show"},
      {"012:3x", 4, {0, 1, 2, 3, 0}, false, "last character not a digit"},
      {"1a3:07", 1, {1, 0, 0, 0, 0}, true, "stops at the second character"},
      {"12", 2, {1, 2, 0, 0, 0}, true, "short text: missing characters are non-digits"},
      {"", 0, {0, 0, 0, 0, 0}, false, "empty"},
      {"999-59", 5, {9, 9, 9, 5, 9}, true, "the separator is not read"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const TimeDigits d = ReadTimeDigits(r.text);
    EXPECT_EQ(d.count, r.count);
    for (int i = 0; i < r.count; ++i) EXPECT_EQ(d.value[i], r.value[i]) << i;
    EXPECT_EQ(d.FirstShown(), r.first_shown);
  }
}

TEST(TimeDigits, SourceRectangles) {
  // Hundreds digit one pixel further left than the others.
  EXPECT_EQ(Tie(BigDigitSource(0, 3, 9, 13)), Tie(Rect{26, 0, 35, 13}));
  EXPECT_EQ(Tie(BigDigitSource(1, 3, 9, 13)), Tie(Rect{27, 0, 36, 13}));
  EXPECT_EQ(Tie(BigDigitSource(4, 0, 9, 9)), Tie(Rect{0, 0, 9, 9}));
  EXPECT_EQ(Tie(SmallDigitSource(0)), Tie(Rect{0, 6, 5, 12}));
  EXPECT_EQ(Tie(SmallDigitSource(7)), Tie(Rect{35, 6, 40, 12}));
}

// A song ends when the decoder reaches its length, not two units before: the last units of
// every song are heard before the stop image shows or the next entry starts.
TEST(SetPosition, EndOfTrackAtTheLengthWhileTheEndCounterIsZeroOrOne) {
  struct Row {
    int32_t end_before;
    int32_t pos;
    bool loaded;
    bool repeat;
    bool end_track;
    bool advance_next;
    int32_t end_after;
    const char* note;
  };
  const Row rows[] = {
      {0, 100, true, false, true, false, 1, "reaching the length ends the display"},
      {0, 101, true, false, true, false, 1, "past the length ends it too"},
      {1, 100, true, false, false, false, 0, "third time past the end: ordinary update"},
      {0, 100, true, true, true, true, 1, "repeat asks for the next entry"},
      {0, 100, false, true, false, false, 1, "no track loaded: nothing to end"},
      {0, 99, true, true, false, false, 0, "one unit short of the length is still playing"},
      {0, 98, true, true, false, false, 0, "length - 2: the last two units still play"},
      {1, 98, true, false, false, false, 0, "short of the length clears the counter"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    PositionDisplay d = Playing();
    SetPositionCounters c{0, r.end_before};
    PositionUpdate u = Update(r.pos, 100);
    u.track_loaded = r.loaded;
    u.repeat = r.repeat;
    const PositionActions a = SetPositionStep(d, c, u);
    EXPECT_EQ(a.end_track, r.end_track);
    EXPECT_EQ(a.advance_next, r.advance_next);
    EXPECT_EQ(c.end, r.end_after);
    EXPECT_EQ(d.last_position, r.pos);
  }
}

TEST(SetPosition, PastTheEndTheThirdTimeRedrawsPlayButShowsNoPosition) {
  PositionDisplay d = Playing();
  SetPositionCounters c{0, 1};
  const PositionActions a = SetPositionStep(d, c, Update(101, 100));
  EXPECT_TRUE(a.draw_play_image);
  EXPECT_FALSE(a.show_position);
  EXPECT_EQ(c.end, 0);
}

// A seek shows its place at once: 75 of a 100-unit track whose length text is 3:20 is 2:30.
TEST(SetPosition, ASeekShowsItsTimeAtOnce) {
  PositionDisplay d = Playing();
  StartSeek(d, 75);
  EXPECT_EQ(d.time_text, "002:30");
  EXPECT_EQ(d.last_position, 75);
  EXPECT_TRUE(d.seek.active);

  PositionDisplay unknown;  // no length reported yet: the time stays as it was
  unknown.time_text = "000:07";
  StartSeek(unknown, 30);
  EXPECT_EQ(unknown.time_text, "000:07");
  EXPECT_EQ(unknown.last_position, 30);
}

// After a seek from 40, updates still nearer the old place than the target are ignored (the
// knob and time would jump back), at most two of them; the first nearer the target is shown.
TEST(SetPosition, UpdatesStillAtThePlaceBeforeASeekAreIgnoredAtMostTwice) {
  struct Row {
    int32_t to;
    std::vector<int32_t> reports;
    std::vector<bool> shown;
    int32_t skipped;
    const char* note;
  };
  const Row rows[] = {
      {75, {76}, {true}, 0, "the decoder is already there"},
      {75, {41, 76}, {false, true}, 1, "one late report"},
      {75, {41, 42, 43}, {false, false, true}, 2, "a decoder that never moves: shown at the third"},
      {75, {57, 58}, {false, true}, 1, "57 is nearer 40, 58 nearer 75"},
      {10, {41, 11}, {false, true}, 1, "a seek back"},
      {100, {100}, {false}, 0, "to the end: the end, not the position, shows"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    PositionDisplay d = Playing();
    SetPositionCounters c;
    StartSeek(d, r.to);
    for (size_t i = 0; i < r.reports.size(); ++i) {
      const PositionActions a = SetPositionStep(d, c, Update(r.reports[i], 100));
      EXPECT_EQ(a.show_position, r.shown[i]) << "report " << r.reports[i];
      if (!a.show_position && !a.end_track) EXPECT_EQ(d.last_position, r.to);
    }
    EXPECT_EQ(c.skip, r.skipped);
    EXPECT_FALSE(d.seek.active);
  }
  // The seek to the end ended the track at its first report.
  PositionDisplay d = Playing();
  SetPositionCounters c;
  StartSeek(d, 100);
  EXPECT_TRUE(SetPositionStep(d, c, Update(100, 100)).end_track);
}

// Once a report confirmed the seek, later ones near the old place are shown (a new seek by the
// decoder itself, or a restart of the track).
TEST(SetPosition, AfterTheSeekIsConfirmedEveryReportCounts) {
  PositionDisplay d = Playing();
  SetPositionCounters c;
  StartSeek(d, 75);
  EXPECT_TRUE(SetPositionStep(d, c, Update(76, 100)).show_position);
  EXPECT_TRUE(SetPositionStep(d, c, Update(41, 100)).show_position);
  EXPECT_EQ(d.last_position, 41);
}

// A file the decoder said it cannot play reports nothing; the next update passes it over as
// an end (the next entry with repeat on, the stop display without), even though no knob shows.
// A file that does report a length plays on as usual.
TEST(SetPosition, AFileTheDecoderCannotPlayEndsAtItsFirstUpdate) {
  struct Row {
    int32_t pos, len;
    const char* len_text;
    bool repeat;
    bool end_track, advance_next;
    const char* note;
  };
  const Row rows[] = {
      {0, 0, "000:00", true, true, true, "repeat on: the next entry"},
      {0, 0, "000:00", false, true, false, "repeat off: stopped"},
      {0, 5000, "000:05", true, false, false, "it reports a length after all"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    PositionDisplay d;  // after Next: last position 0, no knob
    d.cannot_play = true;
    SetPositionCounters c;
    PositionUpdate u = Update(r.pos, r.len, r.len_text);
    u.track_loaded = false;
    u.repeat = r.repeat;
    const PositionActions a = SetPositionStep(d, c, u);
    EXPECT_EQ(a.end_track, r.end_track);
    EXPECT_EQ(a.advance_next, r.advance_next);
    EXPECT_FALSE(d.cannot_play) << "only the first update decides";
  }
    // A song shorter than the shell's poll (a damaged MP3 of half a second) reports its end at
  // its first report: it ends although its knob never showed.
  {
    PositionDisplay d;
    d.new_track = true;
    SetPositionCounters c;
    PositionUpdate u = Update(500, 500, "000:00");
    u.track_loaded = false;
    u.repeat = true;
    const PositionActions a = SetPositionStep(d, c, u);
    EXPECT_TRUE(a.end_track);
    EXPECT_TRUE(a.advance_next);
  }
  // Without the decoder's word, nothing reported is no end: a decoder may take a moment.
  PositionDisplay d;
  d.new_track = true;
  SetPositionCounters c;
  PositionUpdate u = Update(0, 0, "000:00");
  u.track_loaded = false;
  u.repeat = true;
  EXPECT_FALSE(SetPositionStep(d, c, u).end_track);
}

TEST(TimeText, SecondsOfATimeText) {
  const struct { const char* text; std::optional<int64_t> seconds; } rows[] = {
      {"003:45", 225}, {"000:00", 0}, {"103:07", 6187}, {"999:59", 59999}, {"3:45", 225},
      {"003:60", std::nullopt}, {"00345", std::nullopt}, {"", std::nullopt},
      {"abc:de", std::nullopt}, {"003:4", std::nullopt}, {":45", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(TextSeconds(r.text), r.seconds) << r.text;
}

TEST(TimeText, TimeAtAPositionIsItsShareOfTheLengthText) {
  const struct {
    int32_t pos, len;
    const char* len_text;
    std::optional<std::string> time;
  } rows[] = {
      {75, 100, "003:20", "002:30"},
      {0, 100, "003:20", "000:00"},
      {100, 100, "003:20", "003:20"},
      {150, 100, "003:20", "003:20"},          // past the end: the end
      {-5, 100, "003:20", "000:00"},
      {2500, 5000, "000:05", "000:02"},        // milliseconds of a 5 s file
      {2700000, 3600000, "060:00", "045:00"},  // 45 minutes into an hour
      {1800000000, 2000000000, "555:33", "499:59"},
      {10, 0, "003:20", std::nullopt},
      {10, 100, "000:00", std::nullopt},
      {10, 100, "0:3:20", std::nullopt},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TimeTextAt(r.pos, r.len, r.len_text), r.time) << r.pos << "/" << r.len;
}

TEST(SetPosition, UnchangedPositionAndDraggingStopEarly) {
  PositionDisplay d = Playing();
  SetPositionCounters c;
  EXPECT_FALSE(SetPositionStep(d, c, Update(40, 100)).show_position);
  PositionUpdate u = Update(60, 100);
  u.dragging = true;
  EXPECT_FALSE(SetPositionStep(d, c, u).show_position);
  EXPECT_EQ(d.last_position, 40);
}

// A knob released at the right end stores the length as the last position; the decoder then
// reports exactly that position, its end, and the track must still end (it used to play on
// silently as "playing" for ever).
TEST(SetPosition, KnobReleasedAtTheRightEndStillEndsTheTrack) {
  struct Row {
    bool repeat;
    bool loaded;
    bool end_track;
    bool advance_next;
    const char* note;
  };
  const Row rows[] = {
      {true, true, true, true, "repeat on: the next entry"},
      {false, true, true, false, "repeat off: the stop display"},
      {true, false, false, false, "already ended: nothing again"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    PositionDisplay d = Playing();
    StartSeek(d, 100);  // what the release asked for
    SetPositionCounters c;
    PositionUpdate u = Update(100, 100);
    u.track_loaded = r.loaded;
    u.repeat = r.repeat;
    const PositionActions a = SetPositionStep(d, c, u);
    EXPECT_EQ(a.end_track, r.end_track);
    EXPECT_EQ(a.advance_next, r.advance_next);
  }
}

// Once the end has shown (knob hidden), the decoder's unchanged end position redraws nothing.
TEST(SetPosition, AnEndedTrackStaysEndedWhileTheDecoderRepeatsItsEnd) {
  PositionDisplay d = Playing();
  SetPositionCounters c;
  EXPECT_TRUE(SetPositionStep(d, c, Update(100, 100)).end_track);
  PositionUpdate again = Update(100, 100);
  again.track_loaded = false;
  for (int i = 0; i < 3; ++i) {
    const PositionActions a = SetPositionStep(d, c, again);
    EXPECT_FALSE(a.end_track);
    EXPECT_FALSE(a.draw_play_image);
    EXPECT_FALSE(a.show_position);
  }
}

TEST(SetPosition, LengthTextRefreshesTheTitleAndOnlyARealLengthGoesToThePlaylist) {
  struct Row {
    const char* length_text;
    int32_t pos;
    bool refresh;
    bool write;
    const char* note;
  };
  const Row rows[] = {
      {"003:20", 50, false, false, "unchanged"},
      {"004:00", 50, true, true, "new length"},
      {"000:00", 50, true, false, "length not reported yet"},
      {"003:20", 0, true, true, "position 0 refreshes again"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    PositionDisplay d = Playing();
    SetPositionCounters c;
    const PositionActions a = SetPositionStep(d, c, Update(r.pos, 100, r.length_text));
    EXPECT_EQ(a.refresh_title, r.refresh);
    EXPECT_EQ(a.write_length_to_playlist, r.write);
    EXPECT_EQ(d.length_text, r.length_text);
  }
}

TEST(SetPosition, ATrackStartsWhenTheKnobIsHidden) {
  PositionDisplay d;
  SetPositionCounters c;
  PositionUpdate u = Update(5, 100);
  u.track_loaded = false;
  const PositionActions a = SetPositionStep(d, c, u);
  EXPECT_TRUE(a.draw_play_image);
  EXPECT_TRUE(a.track_starting);
  EXPECT_TRUE(a.show_position);
  EXPECT_EQ(a.knob_offset, 11);
  EXPECT_EQ(d.time_text, "001:23");
}

TEST(SetPosition, PositionZeroRestartsTheDisplay) {
  PositionDisplay d = Playing();
  SetPositionCounters c;
  const PositionActions a = SetPositionStep(d, c, Update(0, 100));
  EXPECT_TRUE(a.restart);
  EXPECT_TRUE(a.track_starting);  // the knob was just hidden
  EXPECT_TRUE(a.show_position);
  EXPECT_EQ(a.knob_offset, 0);
}

TEST(SetPosition, PausedKeepsTheIndicatorButMovesTheKnob) {
  PositionDisplay d = Playing();
  SetPositionCounters c;
  PositionUpdate u = Update(0, 100);
  u.paused = true;
  const PositionActions a = SetPositionStep(d, c, u);
  EXPECT_FALSE(a.restart);
  EXPECT_FALSE(a.draw_play_image);
  EXPECT_FALSE(a.track_starting);
  EXPECT_TRUE(a.show_position);
}

TEST(SetPosition, ShadeModeChoosesTheSmallKnobPiece) {
  PositionDisplay d = Playing();
  SetPositionCounters c;
  PositionUpdate u = Update(50, 100);
  u.shade = true;
  u.bar_width = 17;
  u.knob_width = 3;
  const PositionActions a = SetPositionStep(d, c, u);
  EXPECT_EQ(a.knob_offset, 7);
  EXPECT_EQ(a.shade_knob, ShadeKnob::Middle);
}

TEST(SetPosition, ExtremeLengthsNeitherWrapNorLeaveTheBar) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  PositionDisplay d = Playing();
  SetPositionCounters c;
  PositionActions a = SetPositionStep(d, c, Update(kMax - 10, kMax));
  EXPECT_TRUE(a.show_position);
  EXPECT_EQ(a.knob_offset, 219);
  // A negative length: the end test must not wrap in 32 bits.
  d = Playing();
  c = {};
  a = SetPositionStep(d, c, Update(5, kMin));
  EXPECT_FALSE(a.show_position);
  EXPECT_TRUE(a.end_track);
}

TEST(PositionKnob, PlacementIsKeptOnTheBar) {
  struct Row {
    int64_t pos, len;
    int offset;
  };
  const Row rows[] = {{0, 100, 0}, {50, 100, 110}, {99, 100, 217}, {100, 100, 220},
                      {150, 100, 220}, {-5, 100, 0}, {10, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(PositionKnobOffset(r.pos, r.len, kBar, kKnob), r.offset) << r.pos << "/" << r.len;
  }
}

TEST(PositionKnob, ReleaseSeeksByTheKnobsTravel) {
  struct Row {
    int32_t last_pos, last_len;
    int d, start;
    int32_t expected;
    const char* note;
  };
  const Row rows[] = {
      {104, 1000, 0, 22, 4, "far left: 104 - 22*1000/220"},
      {105, 1000, 0, 23, 1, "far left: quotient truncated toward zero (104.5 -> 104)"},
      {105, 1000, -6, 23, 1, "a knob left of the bar counts as the far left"},
      {500, 1000, 165, 110, 750, "drag right"},
      {500, 1000, 110, 110, 500, "no movement"},
      {0, 1000, 0, 100, 0, "never before the start"},
      {990, 1000, 220, 217, 1000, "never past the end: 990 + 3*1000/220 = 1003"},
      {1000, 1000, 220, 220, 1000, "already at the end"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(SeekPositionOnRelease(r.last_pos, r.last_len, r.d, r.start, kBar, kKnob),
              r.expected);
  }
}

TEST(ShadeKnob, PieceByOffset) {
  // Shade bar 17 wide, knob 3: travel 14, half 7.
  struct Row {
    int d;
    ShadeKnob piece;
  };
  const Row rows[] = {{-1, ShadeKnob::Keep},  {0, ShadeKnob::Left},    {5, ShadeKnob::Left},
                      {6, ShadeKnob::Middle}, {8, ShadeKnob::Middle},  {9, ShadeKnob::Right},
                      {14, ShadeKnob::Right}, {15, ShadeKnob::Keep}};
  for (const Row& r : rows) EXPECT_EQ(ShadeKnobImage(r.d, 17, 3), r.piece) << r.d;
}

TEST(PauseBlink, AlternatesAndKeepsAZeroHundredsDigitHidden) {
  struct Row {
    bool phase;
    const char* time;
    BlinkStep expected;
  };
  const Row rows[] = {
      {false, "103:07", {true, true, true}},
      {true, "103:07", {false, false, false}},
      {false, "003:07", {false, true, true}},
      {true, "003:07", {false, false, false}},
  };
  for (const Row& r : rows) {
    const BlinkStep s = PauseBlink(r.phase, r.time);
    EXPECT_EQ(s.first_visible, r.expected.first_visible) << r.time << r.phase;
    EXPECT_EQ(s.others_visible, r.expected.others_visible) << r.time << r.phase;
    EXPECT_EQ(s.phase, r.expected.phase);
  }
}

TEST(PlayerState, LoadedAndPaused) {
  EXPECT_EQ(PlayerState(true, false), 1);
  EXPECT_EQ(PlayerState(true, true), 2);
  EXPECT_EQ(PlayerState(false, false), 3);
  EXPECT_EQ(PlayerState(false, true), 3);
}

}  // namespace
}  // namespace main_logic
