// What comes out of the sound server, recorded from its null sink's monitor by the test script:
// the right tones on the right channels, the channel choice, and the volume curve's -12 dB at 50.
// The first test plays three segments with silence between them; the script records them and
// hands the recording to the second test (SONARELLE_RECORDING, raw 16-bit stereo 44.1 kHz).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/unit/decoder/media_fixture.h"
#include "tests/wine/plugins/plugin_driver_win.h"
#include "tests/wine/plugins/position_clock_win.h"

namespace {

constexpr int kRate = 44100;
constexpr double kLeftHz = 440, kRightHz = 660;

// Three seconds of 440 Hz on the left and 660 Hz on the right.
std::string TwoToneWav() {
  fixture::Bytes data;
  for (int i = 0; i < 3 * kRate; ++i) {
    fixture::Put16(data, static_cast<uint32_t>(static_cast<int16_t>(16000 * std::sin(2 * 3.14159265358979 * kLeftHz * i / kRate))));
    fixture::Put16(data, static_cast<uint32_t>(static_cast<int16_t>(16000 * std::sin(2 * 3.14159265358979 * kRightHz * i / kRate))));
  }
  fixture::Bytes c;
  fixture::Chunk(c, "fmt ", fixture::FmtPcm(2, kRate, 16));
  fixture::Chunk(c, "data", data);
  const fixture::Bytes w = fixture::Riff(c);
  return std::string(w.begin(), w.end());
}

TEST(DecoderSound, PlaysThreeSegments) {
  if (wt::Env(L"SONARELLE_SOUND_PHASE") != L"play") GTEST_SKIP() << "run by the test script";
  pt::Decoder& d = pt::Decoder::Get();
  ASSERT_NE(d.lib, nullptr);
  wt::TempFolder dir(L"sound");
  ASSERT_TRUE(dir.Write(L"two.wav", TwoToneWav()));
  const std::string path = wt::WideToAnsi(dir.Path(L"two.wav"));
  auto set_vol = pt::Export<set_vol_fn>(d.lib, "set_vol");
  struct Segment { const char* balance; int volume; } segments[] = {
      {"set_bal_mid", 100}, {"set_bal_left", 100}, {"set_bal_mid", 50}};
  for (const auto& s : segments) {
    // Set before the start: the decoder keeps them for the next file.
    pt::Export<void_fn>(d.lib, s.balance)();
    set_vol(s.volume);
    d.PlayFile(path);
    Sleep(1500);  // the length of each segment the script cuts from the recording
    EXPECT_GE(pt::WaitForPosition(d, [](int32_t p) { return p >= 1000; }, 3000).pos, 1000);
    d.Stop();
    Sleep(800);
  }
  set_vol(100);
}

struct Channel {
  double hz = 0, rms = 0;
};

// Frequency from rising zero crossings, level as RMS, over frames [from, to).
Channel Measure(const std::vector<int16_t>& s, size_t from, size_t to, int ch) {
  Channel c;
  int crossings = 0;
  size_t first = 0, last = 0;
  double sum = 0;
  for (size_t f = from + 1; f < to; ++f) {
    const int a = s[2 * (f - 1) + ch], b = s[2 * f + ch];
    sum += static_cast<double>(b) * b;
    if (a < 0 && b >= 0) {
      if (crossings == 0) first = f;
      last = f;
      ++crossings;
    }
  }
  if (crossings > 1) c.hz = (crossings - 1) * static_cast<double>(kRate) / (last - first);
  c.rms = std::sqrt(sum / (to - from));
  return c;
}

TEST(DecoderSound, RecordingShowsToneChannelsAndVolume) {
  const std::wstring file = pt::EnvPath(L"SONARELLE_RECORDING");
  if (file.empty()) GTEST_SKIP() << "run by the test script";
  const std::string raw = wt::ReadBytes(file);
  std::vector<int16_t> s(raw.size() / 2);
  std::memcpy(s.data(), raw.data(), s.size() * 2);
  const size_t frames = s.size() / 2;
  // Sound where a 10 ms window of either channel has an RMS above 40 (-58 dB).
  const size_t win = kRate / 100;
  std::vector<std::pair<size_t, size_t>> runs;
  size_t start = 0;
  bool in = false;
  for (size_t w = 0; w + win <= frames; w += win) {
    const bool loud = Measure(s, w, w + win, 0).rms > 40 || Measure(s, w, w + win, 1).rms > 40;
    if (loud && !in) { start = w; in = true; }
    if (!loud && in) { runs.push_back({start, w}); in = false; }
  }
  if (in) runs.push_back({start, frames});
  std::vector<std::pair<size_t, size_t>> segments;
  for (auto r : runs)
    if (r.second - r.first > static_cast<size_t>(kRate)) segments.push_back(r);  // over 1 s
  std::string found;
  for (auto r : runs) found += " " + std::to_string(r.first * 1000 / kRate) + "+" + std::to_string((r.second - r.first) * 1000 / kRate) + "ms";
  ASSERT_EQ(segments.size(), 3u) << "sound found at" << found << " of " << frames * 1000 / kRate << " ms";
  Channel got[3][2];
  for (int i = 0; i < 3; ++i) {
    const size_t mid = (segments[i].first + segments[i].second) / 2;
    for (int ch = 0; ch < 2; ++ch) got[i][ch] = Measure(s, mid - kRate * 4 / 10, mid + kRate * 4 / 10, ch);
  }
  EXPECT_NEAR(got[0][0].hz, kLeftHz, 5) << "left channel, both played";
  EXPECT_NEAR(got[0][1].hz, kRightHz, 5) << "right channel, both played";
  EXPECT_NEAR(got[1][0].hz, kLeftHz, 5) << "left channel, left chosen";
  EXPECT_NEAR(got[1][1].hz, kLeftHz, 5) << "right speaker plays the left channel";
  EXPECT_NEAR(got[2][0].hz, kLeftHz, 5);
  const double db = 20 * std::log10(got[2][0].rms / got[0][0].rms);
  EXPECT_NEAR(db, -12.0, 2.0) << "volume 50 against 100";
}

}  // namespace
