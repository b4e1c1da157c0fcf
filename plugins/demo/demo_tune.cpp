/*
 * Synthesises a short stereo tune and packs samples into a WAV image in memory. The tune is a list
 * of notes timed in beats; each is rendered by one voice function and added into a floating-point
 * mix, which is scaled by its own peak only after the last note, so note levels matter only
 * relative to each other. The WAV writer computes its chunk sizes before writing, so they must be
 * kept in step with the bytes that follow.
 */
#include "plugins/demo/demo_tune.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Note {
  double beat;    // start, in beats
  double length;  // in beats
  int key;        // semitones from A4 (440 Hz)
  double level;
  double pan;     // -1 left .. 1 right
};

// Equal temperament: key 12 gives 880 Hz, key -14 about 196 Hz.
double Hz(int key) { return 440.0 * std::pow(2.0, key / 12.0); }

// A bell-like voice: a few harmonics that fade at different speeds, with a soft attack.
double Voice(double t, double hz, double len) {
  // A note sounds for 0.6 s beyond its length while it fades; RenderTune allows for the same 0.6
  // s, so change both together.
  if (t < 0 || t > len + 0.6) return 0;
  // Rising from zero over 8 ms avoids a click at the start.
  const double attack = std::min(1.0, t / 0.008);
  const double release = t > len ? std::max(0.0, 1.0 - (t - len) / 0.6) : 1.0;
  const double v = std::sin(2 * kPi * hz * t) * std::exp(-2.2 * t) +
                   0.35 * std::sin(2 * kPi * 2 * hz * t) * std::exp(-4.0 * t) +
                   0.12 * std::sin(2 * kPi * 3.01 * hz * t) * std::exp(-7.0 * t);
  return v * attack * release;
}

}  // namespace

std::vector<int16_t> RenderTune() {
  // A pentatonic phrase over a walking bass, 112 beats a minute, eight bars of two beats.
  const double beat_s = 60.0 / 112;
  std::vector<Note> notes;
  const int melody[] = {7, 10, 12, 14, 12, 10, 7, 5, 7, 10, 14, 17, 19, 17, 14, 12};
  for (int i = 0; i < 16; ++i) notes.push_back({i * 0.5, 0.45, melody[i], 0.32, 0.3});
  notes.push_back({8.0, 1.0, 10, 0.30, 0.3});
  notes.push_back({9.0, 2.5, 7, 0.34, 0.3});
  const int bass[] = {-14, -14, -9, -9, -11, -11, -7, -7, -14, -12};
  for (int i = 0; i < 10; ++i) notes.push_back({i * 1.0, 0.9, bass[i], 0.30, -0.35});
  const int chord[] = {-2, 2, 5};
  for (int k : chord) notes.push_back({9.0, 2.5, k, 0.12, 0.0});

  // The last notes end at beat 9 + 2.5 = 11.5, and 0.8 s more holds their fade: about 6.96 s in
  // all.
  const double total_s = 11.5 * beat_s + 0.8;
  const size_t frames = static_cast<size_t>(total_s * kRate);
  std::vector<double> mix(frames * kChannels, 0.0);
  for (const Note& n : notes) {
    const double start = n.beat * beat_s, len = n.length * beat_s, hz = Hz(n.key);
    const size_t from = static_cast<size_t>(start * kRate);
    const size_t to = std::min(frames, static_cast<size_t>((start + len + 0.6) * kRate));
    // Equal-power panning: the squares of the two gains add up to level squared. Pan 0.3 gives
    // factors of about 0.59 and 0.81.
    const double left = n.level * std::sqrt((1 - n.pan) / 2), right = n.level * std::sqrt((1 + n.pan) / 2);
    for (size_t f = from; f < to; ++f) {
      const double v = Voice(static_cast<double>(f) / kRate - start, hz, len);
      mix[2 * f] += v * left;
      mix[2 * f + 1] += v * right;
    }
  }
  // Starting above zero keeps the division below defined for a silent mix.
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> out(mix.size());
  const double gain = 0.8 * 32767 / peak;  // leave headroom
  // The loudest sample lands near 26214, so the narrowing cannot overflow.
  for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(std::lround(mix[i] * gain));
  return out;
}

std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  auto put = [&](const void* p, size_t n) {
    const auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  };
  auto u32 = [&](uint32_t v) { uint8_t x[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; put(x, 4); };
  auto u16 = [&](uint16_t v) { uint8_t x[2] = {uint8_t(v), uint8_t(v >> 8)}; put(x, 2); };
  const std::string name = "Sonarelle demo tune";
  const uint32_t inam = static_cast<uint32_t>(name.size() + 1);
  // INFO, the INAM header, the text and its pad: 4 + 8 + 20 + 0 = 32.
  const uint32_t list = 4 + 8 + inam + (inam & 1);
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  put("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header; here it is 76 plus the sample bytes.
  u32(4 + (8 + 16) + (8 + list) + (8 + data));
  put("WAVE", 4);
  put("fmt ", 4);
  u32(16);
  u16(1);
  u16(kChannels);
  u32(kRate);
  u32(kRate * kChannels * 2);
  u16(kChannels * 2);
  u16(16);
  put("LIST", 4);
  u32(list);
  put("INFOINAM", 8);
  u32(inam);
  // The count includes the string's terminating zero.
  put(name.c_str(), inam);
  // Chunks start on even offsets; the pad byte counts in `list` but not in `inam`.
  if (inam & 1) b.push_back(0);
  put("data", 4);
  u32(data);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return b;
}

}  // namespace demo
