// The equaliser heard: a 60 Hz and a 6 kHz tone played three times while the test script
// records the sound server's null sink (SONARELLE_SOUND_PHASE=eq), then read back from the
// recording (SONARELLE_EQ_RECORDING, raw 16-bit stereo 44.1 kHz): off, the source's levels;
// on with 60 Hz at +12 dB, 60 Hz 12 dB louder and 6 kHz as it was; sliders moved while playing,
// no step between neighbouring samples steeper than the two tones can make (where the sound
// server did not run dry).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/plugin_abi.h"
#include "tests/wine/plugins/plugin_driver_win.h"
#include "tests/wine/support/tone_levels.h"

namespace {

using namespace tone_levels;

std::array<int32_t, kEqGainCount> Gains(int low_band) {
  std::array<int32_t, kEqGainCount> g{};
  g[1] = low_band;
  return g;
}

TEST(DecoderEqSound, PlaysOffOnAndWithSlidersMoving) {
  if (wt::Env(L"SONARELLE_SOUND_PHASE") != L"eq") GTEST_SKIP() << "run by the test script";
  pt::Decoder& d = pt::Decoder::Get();
  ASSERT_NE(d.lib, nullptr);
  auto set_eq = pt::Export<set_eq_fn>(d.lib, "set_eq");
  ASSERT_NE(set_eq, nullptr);
  wt::TempFolder dir(L"eq");
  ASSERT_TRUE(dir.Write(L"tones.wav", TwoTonesWav(4)));
  const std::string path = wt::WideToAnsi(dir.Path(L"tones.wav"));
  pt::Export<void_fn>(d.lib, "set_bal_mid")();
  pt::Export<set_vol_fn>(d.lib, "set_vol")(100);
  // Off (with the slider up all the same), then on: set before each file, kept for it.
  for (const abi_bool_arg on : {0u, 1u}) {
    set_eq(on, Gains(120).data());
    d.PlayFile(path);
    Sleep(1600);
    EXPECT_GE(d.Time().pos, 1000);
    d.Stop();
    Sleep(800);
  }
  // Flat, then the 60 Hz slider up, to and fro between the ends six times, and down, while a
  // longer file plays.
  ASSERT_TRUE(dir.Write(L"tones6.wav", TwoTonesWav(6)));
  set_eq(1, Gains(0).data());
  d.PlayFile(wt::WideToAnsi(dir.Path(L"tones6.wav")));
  Sleep(900);
  // The device holds up to 0.6 s queued: each change is heard about half a second later.
  set_eq(1, Gains(120).data());
  Sleep(1200);
  for (int i = 0; i < 6; ++i) {
    set_eq(1, Gains(i % 2 ? 120 : -120).data());
    Sleep(200);
  }
  set_eq(1, Gains(-120).data());
  Sleep(1200);
  EXPECT_GE(d.Time().pos, 4200);
  d.Stop();
  set_eq(0, Gains(0).data());
}

TEST(DecoderEqSound, RecordingShowsTheBoostAndNoClick) {
  const std::wstring file = pt::EnvPath(L"SONARELLE_EQ_RECORDING");
  if (file.empty()) GTEST_SKIP() << "run by the test script";
  const std::string raw = wt::ReadBytes(file);
  std::vector<int16_t> s(raw.size() / 4);  // the left channel
  for (size_t f = 0; f < s.size(); ++f) std::memcpy(&s[f], raw.data() + 4 * f, 2);
  const size_t frames = s.size();
  // Sound: 10 ms windows whose peak passes 200.
  const size_t win = kRate / 100;
  std::vector<std::pair<size_t, size_t>> runs;
  size_t start = 0;
  bool in = false;
  for (size_t w = 0; w + win <= frames; w += win) {
    int peak = 0;
    for (size_t f = w; f < w + win; ++f) peak = std::max(peak, std::abs(static_cast<int>(s[f])));
    const bool loud = peak > 200;
    if (loud && !in) { start = w; in = true; }
    if (!loud && in) { runs.push_back({start, w}); in = false; }
  }
  if (in) runs.push_back({start, frames});
  std::vector<std::pair<size_t, size_t>> segments;
  for (auto r : runs)
    if (r.second - r.first > static_cast<size_t>(kRate)) segments.push_back(r);
  ASSERT_EQ(segments.size(), 3u) << "segments of sound found: " << runs.size();
  const std::vector<bool> gap = Gaps(s);
  size_t gap_frames = 0;
  for (auto [from, to] : segments)
    gap_frames += static_cast<size_t>(std::count(gap.begin() + from, gap.begin() + to, true));
  std::printf("gaps within the sound: %zu frames\n", gap_frames);
  ASSERT_LT(gap_frames, static_cast<size_t>(kRate / 10)) << "too many gaps to measure anything";

  // 0.8 s in the middle: a whole number of periods of both tones.
  const size_t n = kRate * 8 / 10;
  double low[2], high[2];
  for (int i = 0; i < 2; ++i) {
    const size_t from = (segments[i].first + segments[i].second - n) / 2;
    low[i] = Amplitude(s, gap, from, n, kLowHz);
    high[i] = Amplitude(s, gap, from, n, kHighHz);
  }
  std::printf("recorded: off 60 Hz %+.2f dB, 6 kHz %+.2f dB against the file; on 60 Hz %+.2f dB, "
              "6 kHz %+.2f dB against off\n", Db(low[0] / kLevel), Db(high[0] / kLevel),
              Db(low[1] / low[0]), Db(high[1] / high[0]));
  EXPECT_NEAR(Db(low[0] / kLevel), 0, 0.2) << "off: 60 Hz as in the file";
  EXPECT_NEAR(Db(high[0] / kLevel), 0, 0.2) << "off: 6 kHz as in the file";
  EXPECT_NEAR(Db(low[1] / low[0]), 12, 1) << "on: 60 Hz raised by its slider's 12 dB";
  EXPECT_NEAR(Db(high[1] / high[0]), 0, 0.5) << "on: 6 kHz left as it was";

  // The steepest step two sines can make is the sum of each one's 2 A sin(pi f / rate); the
  // 60 Hz tone is at most 12 dB up. A sudden change of its gain would step by thousands.
  const double low_max = kLevel * std::pow(10.0, 12.0 / 20);
  const double bound = 2 * low_max * std::sin(kPi * kLowHz / kRate) + 2 * kLevel * std::sin(kPi * kHighHz / kRate);
  const auto [first, last] = segments[2];
  const size_t edge = kRate / 20;  // the file's start and the stop's cut are steps of their own
  // Eight moves: a sudden gain change steps above the bound at most phases of the 60 Hz tone,
  // so it would show as several steps. One may be the recorder's own: on a loaded machine the
  // sound server now and then drops a piece of the recording, which joins two phases.
  int steepest = 0;
  size_t where = 0, over = 0;
  std::string at;
  for (size_t f = first + edge; f < last - edge; ++f) {
    if (gap[f] || gap[f - 1]) continue;
    const int step = std::abs(s[f] - s[f - 1]);
    if (step > steepest) steepest = step, where = f;
    if (step > bound * 1.02 + 20) {
      ++over;
      at += std::to_string((f - first) * 1000 / kRate) + " ms (" + std::to_string(step) + ") ";
    }
  }
  std::printf("sliders moved: steepest step %d at %zu ms, the tones' own at most %.0f; %zu above it\n", steepest,
              (where - first) * 1000 / kRate, bound, over);
  EXPECT_LE(over, 1u) << "steps above the tones' own, into the third segment: " << at;
  // The sliders did move within that stretch: 60 Hz up early on, down by the end.
  const double raised = Amplitude(s, gap, first + kRate * 13 / 10, n / 2, kLowHz);
  const double lowered = Amplitude(s, gap, last - edge - n / 2, n / 2, kLowHz);
  EXPECT_GT(Db(raised / kLevel), 6) << "the raise was not heard";
  EXPECT_LT(Db(lowered / kLevel), -6) << "the cut was not heard";
}

}  // namespace
