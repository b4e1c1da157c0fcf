#include "skinplugin/vis/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<int16_t> Tone(double hz, int rate, double amplitude, int count = 576) {
  std::vector<int16_t> s(count);
  for (int i = 0; i < count; ++i)
    s[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
  return s;
}

int Max(const vis::Heights& h) { return *std::max_element(h.begin(), h.end()); }

int Tallest(const vis::Heights& h) {
  return static_cast<int>(std::max_element(h.begin(), h.end()) - h.begin());
}

// Columns are log-spaced from 40 Hz (column 0) to 16 kHz (column 74): a tone of f Hz belongs in
// column 74 * ln(f / 40) / ln(400), worked out by hand below.
TEST(Spectrum, ATonesTallestColumnIsWhereItsFrequencyFalls) {
  struct Case { double hz; int rate; int column; } cases[] = {
      {440, 44100, 30},   {1000, 44100, 40}, {3000, 44100, 53},
      {10000, 44100, 68}, {1000, 22050, 40}, {1000, 48000, 40}, {3000, 8000, 53},
  };
  for (const Case& c : cases) {
    const vis::Heights h = vis::SpectrumHeights(Tone(c.hz, c.rate, 0.9), c.rate);
    EXPECT_NEAR(Tallest(h), c.column, 1) << c.hz << " Hz at " << c.rate;
    // Far from the tone the columns stay low.
    for (int col = 0; col < vis::kColumns; ++col)
      if (std::abs(col - c.column) > 8) EXPECT_LT(h[col], h[Tallest(h)] / 2) << c.hz << " col " << col;
  }
}

// Heights cover 60 dB: full scale fills the 16 rows, -20 dB two thirds of them, -70 dB nothing.
TEST(Spectrum, HeightsFollowTheLevelInDecibels) {
  EXPECT_EQ(vis::SpectrumHeights(Tone(1000, 44100, 1.0), 44100)[40], 16);
  EXPECT_NEAR(vis::SpectrumHeights(Tone(1000, 44100, 0.1), 44100)[40], 11, 1);
  EXPECT_EQ(Max(vis::SpectrumHeights(Tone(1000, 44100, 0.0003), 44100)), 0);
  const std::vector<int16_t> silence(576, 0);
  EXPECT_EQ(Max(vis::SpectrumHeights(silence, 44100)), 0);
  EXPECT_EQ(Max(vis::SpectrumHeights({}, 44100)), 0);
}

// Fewer samples than usual (a file's first frame) still give the tone's place; a rate of 0 is
// taken as CD rate.
TEST(Spectrum, ShortInputAndUnknownRate) {
  EXPECT_NEAR(Tallest(vis::SpectrumHeights(Tone(3000, 44100, 0.9, 200), 44100)), 53, 2);
  EXPECT_NEAR(Tallest(vis::SpectrumHeights(Tone(3000, 44100, 0.9), 0)), 53, 1);
}

TEST(Scope, FullScaleSwingsFromTopRowToBottomRow) {
  std::vector<int16_t> s(576);
  for (int i = 0; i < 576; ++i) s[i] = i < 288 ? 32767 : -32768;
  const vis::Heights rows = vis::ScopeRows(s);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[74], 15);
  const std::vector<int16_t> zero(576, 0);
  EXPECT_EQ(vis::ScopeRows(zero)[30], 7);
}

TEST(Falling, BarsDropAPixelAFrameAndPeaksHoldThenFallFaster) {
  vis::Falling f;
  vis::Heights h{};
  h[5] = 16;
  vis::Step(f, h);
  EXPECT_EQ(vis::BarPixels(f, 5), 16);
  EXPECT_EQ(vis::PeakPixels(f, 5), 16);
  h[5] = 0;
  for (int frame = 1; frame <= 12; ++frame) {
    vis::Step(f, h);
    EXPECT_EQ(vis::BarPixels(f, 5), 16 - frame);
    EXPECT_EQ(vis::PeakPixels(f, 5), 16) << "held at frame " << frame;
  }
  // Then the peak falls, each frame further than the one before, never below its bar.
  std::vector<double> drops;
  double last = f.peak[5];
  for (int frame = 0; frame < 6; ++frame) {
    vis::Step(f, h);
    drops.push_back(last - f.peak[5]);
    last = f.peak[5];
  }
  for (size_t i = 1; i < drops.size(); ++i) EXPECT_GT(drops[i], drops[i - 1]);
  for (int frame = 0; frame < 60; ++frame) vis::Step(f, h);
  EXPECT_EQ(vis::BarPixels(f, 5), 0);
  EXPECT_EQ(vis::PeakPixels(f, 5), 0);
  // A new sound pushes the peak up again at once.
  h[5] = 9;
  vis::Step(f, h);
  EXPECT_EQ(vis::PeakPixels(f, 5), 9);
}

TEST(VisMode, ClicksCycleAndTheIniKeepsIt) {
  EXPECT_EQ(vis::NextMode(vis::Mode::Analyser), vis::Mode::Scope);
  EXPECT_EQ(vis::NextMode(vis::Mode::Scope), vis::Mode::Off);
  EXPECT_EQ(vis::NextMode(vis::Mode::Off), vis::Mode::Analyser);
  struct Case { std::optional<int32_t> stored; vis::Mode mode; } cases[] = {
      {std::nullopt, vis::Mode::Analyser}, {0, vis::Mode::Analyser}, {1, vis::Mode::Scope},
      {2, vis::Mode::Off}, {3, vis::Mode::Analyser}, {-1, vis::Mode::Analyser}};
  for (const Case& c : cases) EXPECT_EQ(vis::ModeKey(c.stored), c.mode);
  EXPECT_EQ(vis::ModeValue(vis::Mode::Analyser), 0);
  EXPECT_EQ(vis::ModeValue(vis::Mode::Scope), 1);
  EXPECT_EQ(vis::ModeValue(vis::Mode::Off), 2);
}

}  // namespace
