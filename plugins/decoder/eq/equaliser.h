// Preamp, ten peaking filters at the classic centres and a limiter, on 16-bit interleaved PCM at
// any rate. Not thread-safe: one thread (the playback thread) owns an Equaliser; settings from
// other threads come through an EqHandOver. Gains move towards new settings at a fixed speed and
// the filters' coefficients glide sample by sample, so a slider moved while playing makes no
// click. While off, or on with every gain at 0 dB, Process leaves the samples untouched.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quor::eq {

inline constexpr int kBandCount = 10;
inline constexpr int kGainCount = kBandCount + 1;  // [0] the preamp
inline constexpr int kGainLimit = 120;             // tenths of a decibel either way

struct Settings {
  bool on = false;
  std::array<int32_t, kGainCount> gains{};  // tenths of a decibel, [0] the preamp
  bool operator==(const Settings&) const = default;
};

// Out-of-range gains are clamped.
Settings MakeSettings(bool on, const int32_t* gains);

class Equaliser {
 public:
  void Set(const Settings& settings);
  // Shapes `frames` frames in place. A change of rate or channels starts the filters afresh.
  void Process(int16_t* samples, size_t frames, int channels, int rate);
  // Whether the last Process left the samples as they were.
  bool Bypassing() const { return bypass_; }

 private:
  struct Coefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  };
  void Configure(int channels, int rate);
  bool Flat() const;
  bool StepGains(size_t frames);
  Coefficients Design(int band, double db) const;
  void RunBands(size_t from, size_t frames, const Coefficients* end, bool gliding);
  void Limit(int16_t* samples, size_t frames);

  int channels_ = 0, rate_ = 0;
  std::array<double, kGainCount> target_db_{}, db_{};
  std::array<bool, kBandCount> usable_{};  // a centre near or past half the rate is left out
  std::array<double, kBandCount> cos_w0_{}, alpha_{};
  std::array<Coefficients, kBandCount> now_{};
  // Per channel, the last two samples after each stage (0: after the preamp), oldest second.
  std::vector<std::array<double, 2 * kGainCount>> history_;
  std::vector<double> work_, gain_, need_;
  std::vector<size_t> low_;
  double limit_gain_ = 1.0;
  double release_ = 0;
  size_t hold_frames_ = 0, hold_left_ = 0;
  bool bypass_ = true;
};

}  // namespace quor::eq
