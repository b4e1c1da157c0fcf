// Every song plays to its last sample, and the end of a song is reached whatever brings it:
// the player as shipped plays lists of 4 s tones (440 Hz, then 660 Hz: WAVs written by the test
// driver, MP3s made from them by lame) while the test script records the null sink's monitor
// (SONARELLE_LIVE_RECORDING, raw 16-bit stereo 44.1 kHz, growing as the tests run). What was
// heard is read back from the recording; what was shown, from the probe skin on the screen.
// Files: SONARELLE_LOW_WAV, SONARELLE_HIGH_WAV, SONARELLE_LOW_MP3, SONARELLE_HIGH_MP3,
// SONARELLE_LONG_WAV (20 s of 440 Hz).
#include <cmath>
#include <cstring>

#include "tests/wine/shell/real_player_fixture_win.h"

namespace {

using namespace real_player;

constexpr int kRate = 44100;
constexpr double kLowHz = 440, kHighHz = 660;
constexpr double kToneSeconds = 4.0;  // the generated tones

// The recording as it grows: frames so far, and the frames from a point on (left channel).
class Recording {
 public:
  Recording() : path_(wt::FromUnixPath(wt::Env(L"SONARELLE_LIVE_RECORDING"))) {}
  bool Usable() const { return !wt::Env(L"SONARELLE_LIVE_RECORDING").empty(); }
  uint64_t Frames() const {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &a)) return 0;
    return ((static_cast<uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow) / 4;
  }
  std::vector<int16_t> LeftFrom(uint64_t frame) const {
    const std::string raw = wt::ReadBytes(path_);
    std::vector<int16_t> left;
    for (size_t at = static_cast<size_t>(frame) * 4; at + 4 <= raw.size(); at += 4) {
      int16_t v;
      std::memcpy(&v, raw.data() + at, 2);
      left.push_back(v);
    }
    return left;
  }

 private:
  std::wstring path_;
};

// Share of a window's energy at one frequency (Goertzel): near 1 for that pure tone, near 0
// for the other tone or silence.
double ToneShare(const std::vector<int16_t>& s, size_t from, size_t n, double hz) {
  const double w = 2 * 3.14159265358979 * hz / kRate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0, energy = 0;
  for (size_t i = from; i < from + n; ++i) {
    const double x = s[i];
    energy += x * x;
    const double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  if (energy < 1e-9) return 0;
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return power / (energy * n / 2);
}

// Where each tone sounds, in seconds from the start of the samples: the low tone from its first
// sound to the last sound before the high tone, the high tone from then to its last sound
// before anything else (silence of more than 0.3 s, or the low tone again).
struct Heard {
  bool found = false;
  double low_from = 0, low_to = 0, high_from = 0, high_to = 0;
  std::string Describe() const {
    char text[160];
    snprintf(text, sizeof text, "low %.3f..%.3f s (%.3f s), gap %.3f s, high %.3f..%.3f s (%.3f s)",
             low_from, low_to, low_to - low_from, high_from - low_to, high_from, high_to,
             high_to - high_from);
    return text;
  }
};

Heard FindTones(const std::vector<int16_t>& s) {
  constexpr size_t kWin = kRate / 50, kHop = kRate / 100;  // 20 ms windows every 10 ms
  enum Label { kQuiet, kLow, kHigh, kOther };
  std::vector<Label> label;
  for (size_t at = 0; at + kWin <= s.size(); at += kHop) {
    double sum = 0;
    for (size_t i = at; i < at + kWin; ++i) sum += static_cast<double>(s[i]) * s[i];
    if (std::sqrt(sum / kWin) < 100) {
      label.push_back(kQuiet);
      continue;
    }
    const double low = ToneShare(s, at, kWin, kLowHz), high = ToneShare(s, at, kWin, kHighHz);
    label.push_back(low > 0.6 ? kLow : high > 0.6 ? kHigh : kOther);
  }
  Heard h;
  size_t first_low = 0;
  while (first_low < label.size() && label[first_low] != kLow) ++first_low;
  size_t first_high = first_low;
  while (first_high < label.size() && label[first_high] != kHigh) ++first_high;
  if (first_high >= label.size()) return h;
  size_t last_low = first_high;
  while (last_low > first_low && label[last_low] != kLow) --last_low;
  size_t last_high = first_high;
  for (size_t i = first_high, quiet = 0; i < label.size(); ++i) {
    if (label[i] == kHigh) last_high = i, quiet = 0;
    else if (label[i] == kLow || ++quiet > 30) break;
  }
  // Edges to the sample: the first and last samples above a twentieth of the tone's peak, at
  // most one window beyond the labelled ones (and never into the other tone).
  int peak = 0;
  for (size_t i = first_low * kHop; i < last_high * kHop + kWin && i < s.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  const int loud = peak / 20;
  auto first_loud = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && i < s.size(); ++i)
      if (std::abs(static_cast<int>(s[i])) > loud) return i;
    return to;
  };
  auto last_loud = [&](size_t from, size_t to) {
    for (size_t i = std::min(to, s.size()); i-- > from;)
      if (std::abs(static_cast<int>(s[i])) > loud) return i + 1;
    return from;
  };
  const size_t low_start = first_loud(first_low > 0 ? (first_low - 1) * kHop : 0, first_low * kHop + kWin);
  const size_t low_end = last_loud(last_low * kHop, std::min(first_high * kHop, (last_low + 2) * kHop + kWin));
  const size_t high_start = first_loud(std::max(low_end, first_high > 0 ? (first_high - 1) * kHop : 0),
                                       first_high * kHop + kWin);
  size_t high_limit = (last_high + 2) * kHop + kWin;
  if (last_high + 1 < label.size() && label[last_high + 1] == kLow) high_limit = (last_high + 1) * kHop;
  const size_t high_end = last_loud(last_high * kHop, high_limit);
  h.found = true;
  h.low_from = static_cast<double>(low_start) / kRate;
  h.low_to = static_cast<double>(low_end) / kRate;
  h.high_from = static_cast<double>(high_start) / kRate;
  h.high_to = static_cast<double>(high_end) / kRate;
  return h;
}

class TrackEnd : public RealPlayer {
 protected:
  void SetUp() override {
    RealPlayer::SetUp();
    if (IsSkipped()) return;
    if (!rec_.Usable() || wt::Env(L"SONARELLE_LOW_MP3").empty())
      GTEST_SKIP() << "needs the live recording and the 4 s tones (scripts/test.d/40-wine-plugins)";
    const struct { const wchar_t* var; const wchar_t* name; } files[] = {
        {L"SONARELLE_LOW_WAV", L"Music\\Low.wav"},   {L"SONARELLE_HIGH_WAV", L"Music\\High.wav"},
        {L"SONARELLE_LOW_MP3", L"Music\\Low.mp3"},   {L"SONARELLE_HIGH_MP3", L"Music\\High.mp3"},
        {L"SONARELLE_LONG_WAV", L"Music\\Long.wav"},
    };
    for (const auto& f : files) ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(f.var)), f.name));
  }
  std::string Music(const char* name) { return BaseAnsi() + "Music\\" + name; }

  // Plays a list of the low and the high tone with repeat on (the start default) and returns
  // what the recording heard from the click on Play to the end of the high tone.
  Heard PlayLowThenHigh(const char* low, const char* high) {
    StartPlayer();
    Insert({Music(low), Music(high)});
    const uint64_t from = rec_.Frames();
    Click(kPlay);
    EXPECT_TRUE(wt::WaitUntil([&] { return ToolShows("High", "playing"); }, 15000, 20))
        << "the high tone never played";
    // Its 4 s, then the list goes round to the low tone again (or stops): either ends it.
    wt::WaitUntil([&] { return !ToolShows("High", "playing"); }, 10000, 50);
    Sleep(500);  // the recording catches up
    EndPlayer();
    return FindTones(rec_.LeftFrom(from));
  }

  void ExpectEverySampleThenTheNext(const Heard& h, const char* what) {
    ASSERT_TRUE(h.found) << what << ": the two tones were not heard one after the other";
    EXPECT_NEAR(h.low_to - h.low_from, kToneSeconds, 0.1) << what << ": " << h.Describe();
    EXPECT_GE(h.high_from - h.low_to, 0.0) << what << ": " << h.Describe();
    EXPECT_LE(h.high_from - h.low_to, 0.150) << what << ": " << h.Describe();
    EXPECT_NEAR(h.high_to - h.high_from, kToneSeconds, 0.1) << what << ": " << h.Describe();
    printf("%s: %s\n", what, h.Describe().c_str());
  }

  // Presses the position knob where it stands and drags it past the bar's right end.
  uint64_t DragKnobToTheRightEnd() {
    const int knob = std::max(KnobOffset(Screen()), 0);
    Click({kBarLeft + knob + kKnobWidth / 2, kBarTop + 4}, kBarLeft + kBarWidth + 20);
    return wt::PreciseNow();
  }

  void KnobDraggedToTheRightEnd(bool repeat) {
    StartPlayer();
    Insert({Music("Long.wav"), Music("High.wav")});
    if (!repeat) {
      Click(kRepeat);
      Sleep(200);
    }
    Click(kPlay);
    ASSERT_TRUE(wt::WaitUntil([&] { return ShownSeconds(Screen()) >= 1; }, 10000, 30))
        << "the long file's digits never reached 000:01";
    const uint64_t released = DragKnobToTheRightEnd();
    const uint64_t released_frame = rec_.Frames();
    uint64_t ended = 0;
    const bool moved_on = wt::WaitUntil([&] {
      const bool done = repeat ? ToolShows("High", "playing") : ShowsStop(Screen());
      if (done) ended = wt::PreciseNow();
      return done;
    }, 4000, 10);
    ASSERT_TRUE(moved_on) << "the track did not end after the knob reached the right end";
    double took = Seconds(released, ended);
    if (repeat) {
      // The tool hears of the next entry at the shell's next poll; the ear at once: the time is
      // that of the first 660 Hz in the recording.
      Sleep(500);
      const std::vector<int16_t> s = rec_.LeftFrom(released_frame);
      constexpr size_t kWin = kRate / 50;
      took = -1;
      for (size_t at = 0; at + kWin <= s.size(); at += kWin / 2)
        if (ToneShare(s, at, kWin, kHighHz) > 0.6) {
          took = static_cast<double>(at) / kRate;
          break;
        }
      ASSERT_GE(took, 0) << "the next entry was never heard";
    }
    printf("knob at the right end, %s: %.3f s from the release to %s\n",
           repeat ? "repeat on" : "repeat off", took,
           repeat ? "the next entry playing" : "the stop image");
    EXPECT_LE(took, 1.0);
    if (!repeat) {
      Sleep(1500);
      EXPECT_TRUE(ShowsStop(Screen())) << "the stop image did not stay";
      EXPECT_FALSE(ToolShows("High", "playing")) << "moved on with repeat off";
      EXPECT_FALSE(ToolShows("Long", "playing")) << "still playing";
    }
    EndPlayer();
  }

  Recording rec_;
};

// A 4 s WAV of 440 Hz and one of 660 Hz in a list, repeat on: each is heard for its full 4 s,
// the second within 150 ms of the first one's last sample.
TEST_F(TrackEnd, WavListPlaysEverySampleThenTheNextAtOnce) {
  ExpectEverySampleThenTheNext(PlayLowThenHigh("Low.wav", "High.wav"), "WAV list");
}

// The same tones made into MP3s by lame: the encoder's delay and padding add no silence between
// them, and neither is cut short.
TEST_F(TrackEnd, Mp3ListPlaysEverySampleThenTheNextAtOnce) {
  ExpectEverySampleThenTheNext(PlayLowThenHigh("Low.mp3", "High.mp3"), "MP3 list");
}

// With repeat off the display shows the stop image (digits hidden) only once the last sample
// has been played, and promptly then; nothing plays after it.
TEST_F(TrackEnd, RepeatOffShowsTheStopImageOnlyAfterTheLastSample) {
  StartPlayer();
  Insert({Music("Low.wav")});
  Click(kRepeat);  // repeat is on at every start: off now
  Sleep(200);
  const uint64_t from = rec_.Frames();
  Click(kPlay);
  ASSERT_TRUE(wt::WaitUntil([&] { return ToolShows("Low", "playing"); }, 10000, 20));
  uint64_t stop_frames = 0;
  bool digits_hidden = false;
  wt::WaitUntil([&] {
    const wt::Picture pic = Screen();
    if (!ShowsStop(pic)) return false;
    stop_frames = rec_.Frames();
    digits_hidden = ShownSeconds(pic) < 0;
    return true;
  }, 10000, 5);
  ASSERT_NE(stop_frames, 0u) << "the stop image never showed";
  EXPECT_TRUE(digits_hidden) << "the digits still show with the stop image";
  wt::Picture shot = Screen();
  if (!build_paths::Shots().empty() && !shot.Empty())
    wt::SaveBmp24(shot, build_paths::Shots() + L"player-ended.bmp");
  Sleep(1500);
  EXPECT_TRUE(ShowsStop(Screen())) << "the stop image did not stay";
  EndPlayer();

  const std::vector<int16_t> s = rec_.LeftFrom(from);
  size_t first = 0, last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(static_cast<int>(s[i])) > 800) {
      if (!first) first = i;
      last = i + 1;
    }
  ASSERT_NE(last, 0u) << "nothing was heard";
  const double heard = static_cast<double>(last - first) / kRate;
  // Seconds from the last sample heard to the stop image (the recording lags the sink by its
  // 20 ms period, so a stop image at the very moment of the end reads as up to 0.03 s early).
  const double stop_after =
      (static_cast<double>(stop_frames - from) - static_cast<double>(last)) / kRate;
  printf("heard %.3f s; the stop image showed %.3f s after the last sample\n", heard, stop_after);
  EXPECT_NEAR(heard, kToneSeconds, 0.1) << "the song was not heard to its end";
  EXPECT_GE(stop_after, -0.03) << "the stop image showed before the last sample was played";
  EXPECT_LE(stop_after, 0.3) << "the stop image came late";
}

// The position knob dragged to the bar's right end with real input: with repeat on the next
// entry plays within 1 s; with repeat off the player stops within 1 s and does not move on.
TEST_F(TrackEnd, KnobDraggedToTheRightEndMovesToTheNextEntryWithRepeat) {
  KnobDraggedToTheRightEnd(true);
}

TEST_F(TrackEnd, KnobDraggedToTheRightEndStopsWithoutRepeat) { KnobDraggedToTheRightEnd(false); }

}  // namespace
