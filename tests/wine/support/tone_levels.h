// Levels of a 60 Hz and a 6 kHz tone in a recording of the sound server's null sink (16-bit,
// 44.1 kHz, one channel's samples), and the WAV that carries the two tones. Shared by the
// decoder's test and the whole player's. Header-only, no Windows headers.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/decoder/media_fixture.h"

namespace tone_levels {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kLowHz = 60, kHighHz = 6000, kLevel = 2000;  // each tone at -24 dB

// Both tones at kLevel, stereo, both channels alike.
inline std::string TwoTonesWav(int seconds) {
  fixture::Bytes data;
  for (int i = 0; i < seconds * kRate; ++i) {
    const double v = kLevel * (std::sin(2 * kPi * kLowHz * i / kRate) + std::sin(2 * kPi * kHighHz * i / kRate));
    const auto s = static_cast<uint32_t>(static_cast<int16_t>(std::lround(v)));
    fixture::Put16(data, s);
    fixture::Put16(data, s);
  }
  fixture::Bytes c;
  fixture::Chunk(c, "fmt ", fixture::FmtPcm(2, kRate, 16));
  fixture::Chunk(c, "data", data);
  const fixture::Bytes w = fixture::Riff(c);
  return std::string(w.begin(), w.end());
}

// Gaps: a loaded machine sometimes lets the sound server run dry for a few milliseconds, which
// the recording holds as a run of zeros (two tones never give four zeros in a row). Those
// frames, and two on either side, are left out of every measure.
inline std::vector<bool> Gaps(const std::vector<int16_t>& s) {
  const size_t frames = s.size();
  std::vector<bool> gap(frames, false);
  for (size_t f = 0; f < frames;) {
    size_t end = f;
    while (end < frames && s[end] == 0) ++end;
    if (end - f >= 4)
      for (size_t g = f >= 2 ? f - 2 : 0; g < std::min(frames, end + 2); ++g) gap[g] = true;
    f = end > f ? end : f + 1;
  }
  return gap;
}

// Amplitude of `hz` over [from, from + n), block by block: 735 frames are one period of 60 Hz
// and a hundred of 6 kHz, so each block measures both tones exactly, with a phase of its own
// (after a gap the sound goes on later). Blocks touching a gap are left out; 0 when none is left.
inline double Amplitude(const std::vector<int16_t>& s, const std::vector<bool>& gap, size_t from, size_t n,
                        double hz) {
  const size_t block = kRate / 60;
  double sum = 0;
  int used = 0;
  for (size_t b = from; b + block <= from + n && b + block <= s.size(); b += block) {
    if (std::any_of(gap.begin() + b, gap.begin() + b + block, [](bool g) { return g; })) continue;
    double si = 0, co = 0;
    for (size_t f = b; f < b + block; ++f) {
      const double w = 2 * kPi * hz * static_cast<double>(f - b) / kRate;
      si += s[f] * std::sin(w);
      co += s[f] * std::cos(w);
    }
    sum += 2 * std::hypot(si, co) / static_cast<double>(block);
    ++used;
  }
  return used ? sum / used : 0;
}

inline double Db(double ratio) { return 20 * std::log10(ratio); }

}  // namespace tone_levels
