// Every song plays to its last sample, and the end of a song is reached whatever brings it:
// the player as shipped plays lists of 4 s tones (440 Hz, then 660 Hz: WAVs written by the test
// driver, MP3s made from them by lame) while the test script records the null sink's monitor
// (SONARELLE_LIVE_RECORDING, raw 16-bit stereo 44.1 kHz, growing as the tests run). What was
// heard is read back from the recording; what was shown, from the probe skin on the screen.
// Files: SONARELLE_LOW_WAV, SONARELLE_HIGH_WAV, SONARELLE_LOW_MP3, SONARELLE_HIGH_MP3,
// SONARELLE_LONG_WAV (20 s of 440 Hz).
#include <cmath>

#include "tests/wine/shell/live_recording_win.h"
#include "tests/wine/shell/real_player_fixture_win.h"

namespace {

using namespace real_player;

constexpr int kRate = 44100;
constexpr double kLowHz = 440, kHighHz = 660;
constexpr double kToneSeconds = 4.0;  // the generated tones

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

// The tones heard one after another, in order: where each sounds (seconds from the start of
// the samples, from its first to its last sound) and for how long it sounds. The sound server
// may break for a few milliseconds under load; such breaks delay samples but lose none, so a
// tone's sounding time leaves them out: it is the count of samples it played.
struct Tone {
  double hz = 0;
  double from = 0, to = 0;
  double sounding = 0;
};

std::string Describe(const std::vector<Tone>& tones) {
  std::string text;
  char part[120];
  for (size_t i = 0; i < tones.size(); ++i) {
    const Tone& t = tones[i];
    if (i > 0) {
      snprintf(part, sizeof part, ", gap %.3f s, ", t.from - tones[i - 1].to);
      text += part;
    }
    snprintf(part, sizeof part, "%.0f Hz %.3f..%.3f s (sounding %.3f s)", t.hz, t.from, t.to,
             t.sounding);
    text += part;
  }
  return text;
}

std::vector<Tone> FindTones(const std::vector<int16_t>& s) {
  constexpr size_t kWin = kRate / 50, kHop = kRate / 100;  // 20 ms windows every 10 ms
  constexpr double kHz[2] = {kLowHz, kHighHz};
  // Per window: 0 low, 1 high, -1 neither (silence, or both at a boundary).
  std::vector<int> label;
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  const int loud = std::max(peak / 20, 100);
  for (size_t at = 0; at + kWin <= s.size(); at += kHop) {
    double sum = 0;
    for (size_t i = at; i < at + kWin; ++i) sum += static_cast<double>(s[i]) * s[i];
    if (std::sqrt(sum / kWin) < loud / 2) {
      label.push_back(-1);
      continue;
    }
    const double low = ToneShare(s, at, kWin, kLowHz), high = ToneShare(s, at, kWin, kHighHz);
    label.push_back(low > 0.6 ? 0 : high > 0.6 ? 1 : -1);
  }
  // Runs of one tone; windows of neither inside a run (breaks) belong to it.
  std::vector<std::pair<size_t, size_t>> runs;  // first and last window
  std::vector<int> run_tone;
  for (size_t w = 0; w < label.size(); ++w) {
    if (label[w] < 0) continue;
    if (!runs.empty() && run_tone.back() == label[w]) {
      runs.back().second = w;
    } else {
      runs.push_back({w, w});
      run_tone.push_back(label[w]);
    }
  }
  std::vector<Tone> tones;
  for (size_t r = 0; r < runs.size(); ++r) {
    // Edges to the sample, at most one window beyond the labelled ones and never into the
    // neighbouring runs.
    const size_t lo = r > 0 ? runs[r - 1].second * kHop + kWin : 0;
    const size_t hi = r + 1 < runs.size() ? runs[r + 1].first * kHop : s.size();
    size_t first = std::max(lo, runs[r].first > 0 ? (runs[r].first - 1) * kHop : 0);
    const size_t first_end = std::min(hi, runs[r].first * kHop + kWin);
    while (first < first_end && std::abs(static_cast<int>(s[first])) <= loud) ++first;
    size_t last = std::min(hi, (runs[r].second + 2) * kHop + kWin);
    const size_t last_begin = runs[r].second * kHop;
    while (last > last_begin && std::abs(static_cast<int>(s[last - 1])) <= loud) --last;
    // Sounding: the span less every quiet stretch of 2 ms or more (a sine's zero crossings
    // are far shorter).
    size_t quiet = 0, run = 0;
    for (size_t i = first; i < last; ++i) {
      if (std::abs(static_cast<int>(s[i])) <= loud) {
        ++run;
      } else {
        if (run >= kRate / 500) quiet += run;
        run = 0;
      }
    }
    Tone t;
    t.hz = kHz[run_tone[r]];
    t.from = static_cast<double>(first) / kRate;
    t.to = static_cast<double>(last) / kRate;
    t.sounding = static_cast<double>(last - first - quiet) / kRate;
    if (t.to - t.from > 0.5) tones.push_back(t);  // a boundary's stray window is no tone
  }
  return tones;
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

  // Plays a list of the low and the high tone with repeat on (the start default) until the
  // list has come round to the low tone again; returns the tones the recording heard from the
  // click on Play on.
  std::vector<Tone> PlayLowThenHigh(const char* low, const char* high) {
    StartPlayer();
    Insert({Music(low), Music(high)});
    const uint64_t from = rec_.Frames();
    Click(kPlay);
    EXPECT_TRUE(wt::WaitUntil([&] { return ToolShows("High", "playing"); }, 15000, 20))
        << "the high tone never played";
    EXPECT_TRUE(wt::WaitUntil([&] { return ToolShows("Low", "playing"); }, 10000, 20))
        << "the list did not come round to the low tone";
    Sleep(1500);  // some of the low tone again, and the recording catches up
    EndPlayer();
    return FindTones(rec_.LeftFrom(from));
  }

  // Each tone sounds for its 4 s; the next follows its last sample within 150 ms. Sound that
  // breaks under load can delay one change of song: the better of the first two changes must
  // hold 150 ms, and neither may take half a second (a once-a-second poll gives 0.15-1.15 s).
  void ExpectEverySampleThenTheNext(const std::vector<Tone>& t, const char* what) {
    const std::string heard = Describe(t);
    printf("%s: %s\n", what, heard.c_str());
    ASSERT_GE(t.size(), 3u) << what << ": not low, high, low in turn: " << heard;
    EXPECT_EQ(t[0].hz, kLowHz) << heard;
    EXPECT_EQ(t[1].hz, kHighHz) << heard;
    EXPECT_EQ(t[2].hz, kLowHz) << heard;
    EXPECT_NEAR(t[0].sounding, kToneSeconds, 0.1) << what << ": " << heard;
    EXPECT_NEAR(t[1].sounding, kToneSeconds, 0.1) << what << ": " << heard;
    const double gap1 = t[1].from - t[0].to, gap2 = t[2].from - t[1].to;
    // A song that follows without a gap can measure a few ms "early": the edges are found in
    // 20 ms windows, so one window of overlap is the measurement's, not the sound's.
    EXPECT_GE(std::min(gap1, gap2), -0.020) << what << ": " << heard;
    EXPECT_LE(std::min(gap1, gap2), 0.150) << what << ": " << heard;
    EXPECT_LE(std::max(gap1, gap2), 0.5) << what << ": " << heard;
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

  const std::vector<Tone> tones = FindTones(rec_.LeftFrom(from));
  ASSERT_EQ(tones.size(), 1u) << "one tone, once: " << Describe(tones);
  const double heard = tones[0].sounding;
  // Seconds from the last sample heard to the stop image (the recording lags the sink by its
  // 20 ms period, so a stop image at the very moment of the end reads as up to 0.03 s early).
  const double stop_after = static_cast<double>(stop_frames - from) / kRate - tones[0].to;
  printf("heard %s; the stop image showed %.3f s after the last sample\n",
         Describe(tones).c_str(), stop_after);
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
