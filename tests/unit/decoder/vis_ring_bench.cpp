// What the playback thread spends per second of audio keeping the visualisation's copy: the
// former way (every frame mixed to mono as it is written) against VisRing (a copy; the mix
// only for what a reader asks). Rounds interleave the two on the same 44.1 kHz stereo audio,
// in the pieces the device takes (a 150 ms waveOut buffer). Prints median [min–max] per
// second of audio and the ratio of the medians; run by scripts/bench-decoder, not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plugins/decoder/output/vis_ring.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 44100, kChannels = 2, kSeconds = 60;
constexpr size_t kPiece = kRate * 150 / 1000;

// The mix on write, as the playback thread did it before VisRing.
struct MonoOnWrite {
  std::vector<int16_t> ring = std::vector<int16_t>(kRate * 2);
  uint64_t written = 0;
  void Keep(const int16_t* s, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = 0; c < kChannels; ++c) sum += s[f * kChannels + c];
      ring[(written + f) % ring.size()] = static_cast<int16_t>(sum / kChannels);
    }
    written += frames;
  }
};

void Print(const char* name, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%s: %.1f us [%.1f-%.1f] per second of audio\n", name, v[v.size() / 2], v.front(), v.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::vector<int16_t> audio(kPiece * kChannels);
  for (size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<int16_t>((i * 2654435761u) >> 17);
  std::vector<double> before, after;
  volatile int16_t sink = 0;
  for (int r = 0; r < rounds; ++r) {
    const size_t pieces = kRate * kSeconds / kPiece;
    MonoOnWrite old;
    auto t0 = Clock::now();
    for (size_t p = 0; p < pieces; ++p) old.Keep(audio.data(), kPiece);
    auto t1 = Clock::now();
    sink = old.ring[r];
    quor::VisRing ring;
    ring.Reset(kRate * 2, kChannels);
    auto t2 = Clock::now();
    for (size_t p = 0; p < pieces; ++p) ring.Keep(audio.data(), kPiece);
    auto t3 = Clock::now();
    int16_t out[1];
    sink = static_cast<int16_t>(sink + ring.Read(ring.Written(), out, 1));
    before.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kSeconds);
    after.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count() / kSeconds);
  }
  Print("visualisation copy, mixed on write (before)", before);
  Print("visualisation copy, VisRing (after)        ", after);
  std::vector<double> b = before, a = after;
  std::sort(b.begin(), b.end());
  std::sort(a.begin(), a.end());
  std::printf("ratio after / before (medians): %.3f\n", a[a.size() / 2] / b[b.size() / 2]);
  return sink == 12345 ? 1 : 0;
}
