// The equaliser measured from outside: sines through it, their levels against the peaking
// filter's analytic response worked out here; the limiter against a boosted full-scale tone;
// the glide against sample-to-sample jumps; bypass bit for bit.
#include "plugins/decoder/eq/equaliser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

#include "plugins/decoder/eq/eq_hand_over.h"

namespace {

using quor::eq::Equaliser;
using quor::eq::Settings;

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentres[10] = {60, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};

Settings With(std::initializer_list<std::pair<int, int>> gains, bool on = true) {
  Settings s;
  s.on = on;
  for (auto [index, tenths] : gains) s.gains[index] = tenths;
  return s;
}

// |H| in dB of the cookbook peaking filter (gain `db` at `centre`, Q of an octave's width,
// 1.4142) at `hz`, from its transfer function on the unit circle.
double PeakingDb(double centre, double db, double hz, int rate) {
  const double a = std::pow(10.0, db / 40), w0 = 2 * kPi * centre / rate;
  const double alpha = std::sin(w0) / (2 * 1.4142);
  const std::complex<double> z1 = std::polar(1.0, -2 * kPi * hz / rate), z2 = z1 * z1;
  const std::complex<double> num = (1 + alpha * a) - 2 * std::cos(w0) * z1 + (1 - alpha * a) * z2;
  const std::complex<double> den = (1 + alpha / a) - 2 * std::cos(w0) * z1 + (1 - alpha / a) * z2;
  return 20 * std::log10(std::abs(num / den));
}

std::vector<int16_t> Sine(double hz, double amplitude, int rate, size_t frames, int channels = 1) {
  std::vector<int16_t> s(frames * channels);
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      s[f * channels + c] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * f / rate)));
  return s;
}

// Through the equaliser in buffers of 100 ms, as the playback thread hands them over.
void Feed(Equaliser& eq, std::vector<int16_t>& s, int channels, int rate) {
  const size_t chunk = static_cast<size_t>(rate) / 10;
  const size_t frames = s.size() / channels;
  for (size_t f = 0; f < frames; f += chunk)
    eq.Process(s.data() + f * channels, std::min(chunk, frames - f), channels, rate);
}

// Amplitude of the `hz` component of channel `ch` over a whole number of its periods ending at
// the last frame.
double Amplitude(const std::vector<int16_t>& s, double hz, int rate, int channels = 1, int ch = 0) {
  const size_t frames = s.size() / channels;
  const double periods = std::ceil(0.25 * hz);
  const size_t n = static_cast<size_t>(std::lround(periods * rate / hz));
  double si = 0, co = 0;
  for (size_t f = frames - n; f < frames; ++f) {
    const double v = s[f * channels + ch], w = 2 * kPi * hz * f / rate;
    si += v * std::sin(w);
    co += v * std::cos(w);
  }
  return 2 * std::hypot(si, co) / n;
}

double GainDb(const Settings& settings, double hz, int rate) {
  Equaliser eq;
  eq.Set(settings);
  std::vector<int16_t> in = Sine(hz, 4000, rate, static_cast<size_t>(rate) * 6 / 10);
  std::vector<int16_t> out = in;
  Feed(eq, out, 1, rate);
  return 20 * std::log10(Amplitude(out, hz, rate) / Amplitude(in, hz, rate));
}

TEST(Equaliser, EachBandFollowsThePeakingResponseAtEveryRate) {
  const int rates[] = {8000, 22050, 44100, 48000, 96000, 192000};
  struct Probe { double share; const char* where; } probes[] = {
      {1.0, "centre"}, {0.5, "an octave below"}, {1.6, "above"}, {0.8, "near"}};
  for (int rate : rates) {
    for (int band = 0; band < 10; ++band) {
      if (kCentres[band] >= 0.45 * rate) continue;
      for (int tenths : {120, -90}) {
        for (const Probe& p : probes) {
          const double hz = kCentres[band] * p.share;
          if (hz >= 0.45 * rate) continue;
          const double got = GainDb(With({{band + 1, tenths}}), hz, rate);
          EXPECT_NEAR(got, PeakingDb(kCentres[band], tenths / 10.0, hz, rate), 0.05)
              << "band " << kCentres[band] << " Hz at " << tenths / 10.0 << " dB, " << p.where
              << " (" << hz << " Hz) at " << rate << " Hz";
        }
      }
    }
  }
}

TEST(Equaliser, ASliderAtTwelveDecibelsGivesTwelveAtItsCentre) {
  for (int band = 0; band < 10; ++band)
    EXPECT_NEAR(GainDb(With({{band + 1, 120}}), kCentres[band], 44100), 12.0, 0.05) << kCentres[band];
}

TEST(Equaliser, BandsAndPreampAddUp) {
  // Preamp -6, 600 Hz +6, 1 kHz +3: at 800 Hz the sum of the three in dB.
  const Settings s = With({{0, -60}, {4, 60}, {5, 30}});
  const double want = -6 + PeakingDb(600, 6, 800, 48000) + PeakingDb(1000, 3, 800, 48000);
  EXPECT_NEAR(GainDb(s, 800, 48000), want, 0.05);
}

TEST(Equaliser, PreampScalesEverySample) {
  // -6 dB is 0.50119 of the amplitude; each sample within rounding of that.
  Equaliser eq;
  eq.Set(With({{0, -60}}));
  std::vector<int16_t> in(44100 * 2);
  uint32_t seed = 12345;
  for (auto& v : in) v = static_cast<int16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
  std::vector<int16_t> out = in;
  Feed(eq, out, 2, 44100);
  int worst = 0;
  for (size_t i = 0; i < in.size(); ++i)
    worst = std::max(worst, static_cast<int>(std::abs(out[i] - std::lround(in[i] * 0.501187))));
  EXPECT_LE(worst, 1);
}

TEST(Equaliser, BandsBeyondTheRateLeaveTheSoundAlone) {
  // At 22.05 kHz nothing above 9.9 kHz can be shaped: 12, 14, 16 kHz up do nothing at all.
  struct Case { int rate; std::vector<int> bands; } cases[] = {{22050, {8, 9, 10}}, {8000, {7, 8, 9, 10}}};
  for (const Case& c : cases) {
    Settings s;
    s.on = true;
    for (int b : c.bands) s.gains[b] = 120;
    Equaliser eq;
    eq.Set(s);
    std::vector<int16_t> in = Sine(0.4 * c.rate, 8000, c.rate, c.rate);
    std::vector<int16_t> out = in;
    Feed(eq, out, 1, c.rate);
    EXPECT_EQ(out, in) << c.rate;
  }
}

// Harmonic `k` of `hz` against the fundamental, in dB.
double HarmonicDb(const std::vector<int16_t>& s, double hz, int k, int rate) {
  return 20 * std::log10(Amplitude(s, k * hz, rate) / Amplitude(s, hz, rate));
}

TEST(Equaliser, LimiterKeepsABoostedFullScaleToneWholeAndClean) {
  struct Case { Settings s; double hz; const char* note; } cases[] = {
      {With({{0, 120}}), 1000, "preamp +12 dB"},
      {With({{1, 120}}), 60, "60 Hz band +12 dB on a 60 Hz tone"},
      {With({{0, 120}, {6, 120}}), 3000, "preamp and 3 kHz +12 dB each"},
  };
  for (const Case& c : cases) {
    Equaliser eq;
    eq.Set(c.s);
    const int rate = 44100;
    std::vector<int16_t> in = Sine(c.hz, 32767, rate, rate * 2);
    std::vector<int16_t> out = in;
    Feed(eq, out, 1, rate);
    size_t wrapped = 0, flat_run = 0, longest_flat = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      // A wrapped sample flips sign against its source (the filters shift phase a little:
      // only where the source is well away from zero).
      if (std::abs(in[i]) > 16000 && (in[i] > 0) != (out[i] > 0)) ++wrapped;
      // Crests cut flat: neighbours stuck at full scale (after the first tenth of a second, in
      // which the limiter finds its gain).
      if (i < static_cast<size_t>(rate) / 10) continue;
      flat_run = std::abs(out[i]) >= 32767 ? flat_run + 1 : 0;
      longest_flat = std::max(longest_flat, flat_run);
    }
    EXPECT_EQ(wrapped, 0u) << c.note;
    EXPECT_LT(longest_flat, 3u) << c.note << ": crests cut flat";
    // A clipped sine carries its odd harmonics at -10 to -20 dB; a limited one has none.
    EXPECT_LT(HarmonicDb(out, c.hz, 3, rate), -40) << c.note;
    EXPECT_LT(HarmonicDb(out, c.hz, 5, rate), -40) << c.note;
    // Still loud: the limiter holds the tone near full scale rather than muting it.
    EXPECT_GT(Amplitude(out, c.hz, rate), 0.85 * 32767) << c.note;
  }
}

TEST(Equaliser, LoudOnsetInTheMiddleOfABufferIsNotCutFlat) {
  // Silence, then a full-scale 440 Hz burst boosted 12 dB, starting inside a buffer.
  Equaliser eq;
  eq.Set(With({{0, 120}}));
  const int rate = 48000;
  std::vector<int16_t> s(rate, 0);
  for (size_t i = 2000; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(32767 * std::sin(2 * kPi * 440 * (i - 2000) / rate)));
  Feed(eq, s, 1, rate);
  size_t run = 0, longest = 0;
  for (int16_t v : s) {
    run = std::abs(v) >= 32767 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LT(longest, 3u);
  EXPECT_LT(HarmonicDb(s, 440, 3, rate), -40);
}

// The largest difference between neighbouring samples of channel `ch` in frames [from, to).
int LargestStep(const std::vector<int16_t>& s, size_t from, size_t to, int channels, int ch) {
  int worst = 0;
  for (size_t f = from + 1; f < to; ++f)
    worst = std::max(worst, std::abs(s[f * channels + ch] - s[(f - 1) * channels + ch]));
  return worst;
}

TEST(Equaliser, ChangingGainsWhilePlayingMakesNoJump) {
  // A slider moved while a low tone plays: no step between neighbouring samples larger than
  // the tone's own steepest, before or after the change. A sudden change of a 100 Hz tone's
  // gain would jump by a thousand; its own steepest step is a few tens.
  struct Case { Settings from, to; double hz; const char* note; } cases[] = {
      {With({}), With({{0, 120}}), 100, "preamp 0 to +12"},
      {With({{0, 120}}), With({{0, -120}}), 100, "preamp +12 to -12"},
      {With({}), With({{1, 120}}), 60, "60 Hz band 0 to +12"},
      {With({{1, 120}}), With({{1, -120}}), 60, "60 Hz band +12 to -12"},
      {With({{2, -120}}), With({{2, 120}}), 170, "170 Hz band -12 to +12"},
      {With({{0, 60}, {1, 120}}), With({{0, 60}, {1, 120}}, false), 60, "switched off"},
      {With({{1, 120}}, false), With({{0, 60}, {1, 120}}), 60, "switched on"},
  };
  const int rate = 44100, channels = 2;
  for (const Case& c : cases) {
    Equaliser eq;
    eq.Set(c.from);
    std::vector<int16_t> s = Sine(c.hz, 3000, rate, rate * 3 / 2, channels);
    const size_t change = static_cast<size_t>(rate) * 6 / 10 + 123;  // inside a buffer
    eq.Process(s.data(), change, channels, rate);
    eq.Set(c.to);
    const size_t chunk = rate / 10;
    for (size_t f = change; f < s.size() / channels; f += chunk)
      eq.Process(s.data() + f * channels, std::min(chunk, s.size() / channels - f), channels, rate);
    const size_t end = s.size() / channels;
    for (int ch = 0; ch < channels; ++ch) {
      const int before = LargestStep(s, change - rate / 10, change, channels, ch);
      const int after = LargestStep(s, end - rate / 10, end, channels, ch);
      const int across = LargestStep(s, change - 1, end, channels, ch);
      EXPECT_LE(across, std::max(before, after) * 102 / 100 + 2)
          << c.note << ": before " << before << ", after " << after;
    }
  }
}

std::vector<int16_t> Noise(size_t count) {
  std::vector<int16_t> s(count);
  uint32_t seed = 987654321;
  for (auto& v : s) v = static_cast<int16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
  s[7] = -32768;
  s[8] = 32767;
  return s;
}

TEST(Equaliser, OffOrFlatLeavesEveryBitAlone) {
  struct Case { Settings s; const char* note; } cases[] = {
      {With({{0, 120}, {1, 120}, {7, -120}}, false), "off with gains set"},
      {With({}), "on, every gain at 0 dB"},
  };
  for (const Case& c : cases) {
    Equaliser eq;
    eq.Set(c.s);
    const std::vector<int16_t> in = Noise(44100 * 2);
    std::vector<int16_t> out = in;
    Feed(eq, out, 2, 44100);
    EXPECT_EQ(out, in) << c.note;
    EXPECT_TRUE(eq.Bypassing()) << c.note;
  }
}

TEST(Equaliser, SwitchedOffAfterShapingReturnsToBitExact) {
  // Loud enough for the limiter to act; once off, the glide and the limiter's recovery end and
  // the sound passes untouched again.
  Equaliser eq;
  eq.Set(With({{0, 120}, {3, 120}}));
  std::vector<int16_t> warm = Noise(48000 * 2);
  Feed(eq, warm, 2, 48000);
  EXPECT_FALSE(eq.Bypassing());
  eq.Set(With({{0, 120}, {3, 120}}, false));
  std::vector<int16_t> settle = Sine(300, 5000, 48000, 48000 * 5, 2);
  Feed(eq, settle, 2, 48000);
  const std::vector<int16_t> in = Noise(48000 * 2);
  std::vector<int16_t> out = in;
  Feed(eq, out, 2, 48000);
  EXPECT_EQ(out, in);
  EXPECT_TRUE(eq.Bypassing());
}

TEST(Equaliser, GainsOutOfRangeAreClamped) {
  const int32_t gains[11] = {500, -500, 120, -120, 0, 1, -1, 119, -121, 121, 7};
  const Settings s = quor::eq::MakeSettings(true, gains);
  const std::array<int32_t, 11> want = {120, -120, 120, -120, 0, 1, -1, 119, -120, 120, 7};
  EXPECT_EQ(s.gains, want);
  EXPECT_TRUE(s.on);
  EXPECT_EQ(quor::eq::MakeSettings(false, nullptr).gains, (std::array<int32_t, 11>{}));
}

TEST(EqHandOver, TheTakerSeesEachChangeOnceAndTheLastOneLast) {
  quor::eq::EqHandOver h;
  Settings got;
  EXPECT_FALSE(h.Take(got));
  h.Post(With({{3, 50}}));
  ASSERT_TRUE(h.Take(got));
  EXPECT_EQ(got.gains[3], 50);
  EXPECT_FALSE(h.Take(got));
  std::thread poster([&] {
    for (int i = 1; i <= 2000; ++i) h.Post(With({{1, i % 120}, {2, -(i % 120)}}));
  });
  bool torn = false;
  for (int i = 0; i < 20000; ++i)
    if (h.Take(got) && got.gains[1] != -got.gains[2]) torn = true;
  poster.join();
  h.Take(got);
  EXPECT_FALSE(torn);
  EXPECT_EQ(got.gains[1], 2000 % 120);
}

}  // namespace
