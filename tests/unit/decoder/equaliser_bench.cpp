// The equaliser's own cost, natively: a minute of 44.1 kHz stereo through it in the playback
// thread's buffers (150 ms), off and on (preamp -6 dB, every band moved), alternating; prints
// each as milliseconds per minute of sound and % of one core, median [min-max].
//   equaliser_bench [rounds]   (default 7); run by scripts/bench-decoder
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plugins/decoder/eq/equaliser.h"

namespace {

constexpr int kRate = 44100, kChannels = 2;

double MsPerMinute(bool on, const std::vector<int16_t>& sound) {
  quor::eq::Equaliser eq;
  quor::eq::Settings s;
  s.on = on;
  s.gains = {-60, 80, 60, 30, -20, -40, -20, 30, 60, 80, 90};
  eq.Set(s);
  std::vector<int16_t> buffer(sound);
  const size_t chunk = kRate * 15 / 100;
  const auto start = std::chrono::steady_clock::now();
  for (size_t f = 0; f < buffer.size() / kChannels; f += chunk)
    eq.Process(buffer.data() + f * kChannels, std::min(chunk, buffer.size() / kChannels - f), kChannels, kRate);
  const auto end = std::chrono::steady_clock::now();
  volatile int16_t keep = buffer[buffer.size() / 2];
  (void)keep;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void Print(const char* name, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  std::printf("%s %.2f ms [%.2f-%.2f] per minute of 44.1 kHz stereo, %.3f %% [%.3f-%.3f] of one core\n",
              name, median, v.front(), v.back(), median / 600, v.front() / 600, v.back() / 600);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  // Three tones and some noise at about -12 dB: music enough for filters that do not care.
  std::vector<int16_t> sound(static_cast<size_t>(kRate) * 60 * kChannels);
  uint32_t seed = 1;
  for (size_t f = 0; f < sound.size() / kChannels; ++f) {
    const double t = static_cast<double>(f) / kRate;
    const double v = 2500 * std::sin(2 * M_PI * 110 * t) + 2000 * std::sin(2 * M_PI * 1250 * t) +
                     1000 * std::sin(2 * M_PI * 7000 * t);
    for (int c = 0; c < kChannels; ++c) {
      seed = seed * 1664525u + 1013904223u;
      sound[f * kChannels + c] = static_cast<int16_t>(v + static_cast<int>(seed >> 23) - 256);
    }
  }
  std::vector<double> off, on;
  for (int r = 0; r < rounds; ++r) {
    off.push_back(MsPerMinute(false, sound));
    on.push_back(MsPerMinute(true, sound));
  }
  Print("equaliser off:", off);
  Print("equaliser on: ", on);
  return 0;
}
