// The demo tune is a proper WAV our decoder plays: stereo 44.1 kHz 16-bit, a few seconds long,
// loud enough to hear and never clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "plugins/decoder/wav_format.h"
#include "plugins/demo/demo_tune.h"

TEST(DemoTune, IsAFewSecondsOfAudibleUnclippedStereo) {
  const auto samples = demo::RenderTune();
  const auto file = demo::WavFile(samples);
  const auto w = quor::ParseWav(quor::MemorySource(file));
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.sample_rate, 44100u);
  EXPECT_EQ(w.bits, 16);
  EXPECT_GE(w.LengthMs(), 4000u);
  EXPECT_LE(w.LengthMs(), 10000u);
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 16000);
  EXPECT_LT(peak, 32767);
  // Sound from the first half second: a newcomer hears it at once.
  const size_t first = 2 * 44100 / 2;
  EXPECT_GT(std::abs(*std::max_element(samples.begin(), samples.begin() + first,
                                       [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); })), 3000);
}
