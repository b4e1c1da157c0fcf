#include "plugins/decoder/eq/equaliser.h"

#include <algorithm>
#include <cmath>

namespace quor::eq {
namespace {

constexpr double kCentreHz[kBandCount] = {60, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};
// About an octave wide, as the bands of a graphic equaliser lie about an octave apart.
constexpr double kQ = 1.4142;
// A centre this close to half the rate cannot be shaped by a filter at that rate.
constexpr double kHighestCentreShare = 0.45;
// 24 dB (the whole slider) in 48 ms: quick to follow a slider, slow enough not to click.
constexpr double kGlideDbPerSecond = 500;
// Coefficients are designed at the end of each run of this many frames and glide within it.
constexpr size_t kGlideFrames = 32;
constexpr double kFullScale = 32767;
// Ahead: a quarter period of 50 Hz, so a crest's gain is in place before its rise passes full
// scale. Hold: past the next crest of the lowest tones, so the gain does not ripple with them.
constexpr double kAheadSeconds = 0.005, kHoldSeconds = 0.05, kReleaseSeconds = 0.25;
// A stage whose output differs from its input by less than this (in 16-bit units) is at rest.
constexpr double kAtRest = 1e-3;
constexpr double kPi = 3.14159265358979323846;

double Linear(double db) { return std::pow(10.0, db / 20); }

}  // namespace

Settings MakeSettings(bool on, const int32_t* gains) {
  Settings s;
  s.on = on;
  if (gains)
    for (int i = 0; i < kGainCount; ++i) s.gains[i] = std::clamp(gains[i], -kGainLimit, kGainLimit);
  return s;
}

void Equaliser::Set(const Settings& settings) {
  for (int i = 0; i < kGainCount; ++i) target_db_[i] = settings.on ? settings.gains[i] / 10.0 : 0.0;
}

void Equaliser::Configure(int channels, int rate) {
  channels_ = channels;
  rate_ = rate;
  for (int k = 0; k < kBandCount; ++k) {
    usable_[k] = kCentreHz[k] < kHighestCentreShare * rate;
    const double w0 = 2 * kPi * kCentreHz[k] / rate;
    cos_w0_[k] = std::cos(w0);
    alpha_[k] = std::sin(w0) / (2 * kQ);
  }
  // A new stream: its first sample already has the gains set, nothing glides.
  db_ = target_db_;
  for (int k = 0; k < kBandCount; ++k) now_[k] = Design(k, db_[k + 1]);
  history_.assign(static_cast<size_t>(channels), {});
  limit_gain_ = 1.0;
  hold_frames_ = static_cast<size_t>(kHoldSeconds * rate);
  hold_left_ = 0;
  release_ = std::exp(-1.0 / (kReleaseSeconds * rate));
  bypass_ = true;
}

bool Equaliser::Flat() const {
  for (int i = 0; i < kGainCount; ++i)
    if (db_[i] != 0 || target_db_[i] != 0) return false;
  return limit_gain_ == 1.0;
}

// The peaking filter of the audio equaliser cookbook: gain `db` at the centre, 0 dB far from it.
Equaliser::Coefficients Equaliser::Design(int band, double db) const {
  const double a = std::pow(10.0, db / 40);
  const double alpha = alpha_[band];
  const double a0 = 1 + alpha / a;
  Coefficients c;
  c.b0 = (1 + alpha * a) / a0;
  c.b1 = -2 * cos_w0_[band] / a0;
  c.b2 = (1 - alpha * a) / a0;
  c.a1 = c.b1;
  c.a2 = (1 - alpha / a) / a0;
  return c;
}

bool Equaliser::StepGains(size_t frames) {
  const double step = kGlideDbPerSecond * static_cast<double>(frames) / rate_;
  bool moved = false;
  for (int i = 0; i < kGainCount; ++i) {
    const double diff = target_db_[i] - db_[i];
    if (diff == 0) continue;
    db_[i] = std::abs(diff) <= step ? target_db_[i] : db_[i] + (diff > 0 ? step : -step);
    moved = true;
  }
  return moved;
}

void Equaliser::Process(int16_t* samples, size_t frames, int channels, int rate) {
  if (!samples || frames == 0 || channels <= 0 || rate <= 0) return;
  if (channels != channels_ || rate != rate_) Configure(channels, rate);
  const size_t ch = static_cast<size_t>(channels);
  if (bypass_ && Flat()) {
    // Kept so that the filters, when they start again, start from where the sound is.
    for (size_t c = 0; c < ch; ++c) {
      auto& h = history_[c];
      const double last = samples[(frames - 1) * ch + c];
      h[1] = frames > 1 ? samples[(frames - 2) * ch + c] : h[0];
      h[0] = last;
    }
    return;
  }
  if (bypass_) {
    // Every stage at 0 dB with equal input and output history passes the sound unchanged.
    for (auto& h : history_)
      for (int s = 1; s < kGainCount; ++s) h[2 * s] = h[0], h[2 * s + 1] = h[1];
    bypass_ = false;
  }
  work_.resize(frames * ch);
  for (size_t i = 0; i < frames * ch; ++i) work_[i] = samples[i];
  for (size_t from = 0; from < frames;) {
    const size_t n = std::min(kGlideFrames, frames - from);
    const auto start_db = db_;
    const bool gliding = StepGains(n);
    Coefficients end[kBandCount];
    for (int k = 0; k < kBandCount; ++k) end[k] = gliding ? Design(k, db_[k + 1]) : now_[k];
    const double p0 = Linear(start_db[0]), p1 = Linear(db_[0]);
    const bool preamp = start_db[0] != 0 || db_[0] != 0;
    for (size_t c = 0; c < ch; ++c) {
      auto& h = history_[c];
      const auto old = h;
      double* x = work_.data() + from * ch + c;
      if (preamp) {
        const double dp = (p1 - p0) / static_cast<double>(n);
        for (size_t i = 0; i < n; ++i) x[i * ch] *= p0 + dp * static_cast<double>(i + 1);
      }
      h[1] = n > 1 ? x[(n - 2) * ch] : old[0];
      h[0] = x[(n - 1) * ch];
      for (int k = 0; k < kBandCount; ++k) {
        const int s = k + 1;
        const bool at_rest = start_db[s] == 0 && db_[s] == 0 && std::abs(old[2 * s] - old[2 * s - 2]) < kAtRest &&
                             std::abs(old[2 * s + 1] - old[2 * s - 1]) < kAtRest;
        if (!usable_[k] || at_rest) {
          h[2 * s] = h[2 * s - 2];
          h[2 * s + 1] = h[2 * s - 1];
          continue;
        }
        Coefficients q = now_[k];
        const double d = 1.0 / static_cast<double>(n);
        const double db0 = (end[k].b0 - q.b0) * d, db1 = (end[k].b1 - q.b1) * d,
                     db2 = (end[k].b2 - q.b2) * d, da1 = (end[k].a1 - q.a1) * d,
                     da2 = (end[k].a2 - q.a2) * d;
        double x1 = old[2 * s - 2], x2 = old[2 * s - 1], y1 = old[2 * s], y2 = old[2 * s + 1];
        if (gliding) {
          for (size_t i = 0; i < n; ++i) {
            q.b0 += db0, q.b1 += db1, q.b2 += db2, q.a1 += da1, q.a2 += da2;
            const double in = x[i * ch];
            const double out = q.b0 * in + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
            x2 = x1, x1 = in, y2 = y1, y1 = out;
            x[i * ch] = out;
          }
        } else {
          for (size_t i = 0; i < n; ++i) {
            const double in = x[i * ch];
            const double out = q.b0 * in + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
            x2 = x1, x1 = in, y2 = y1, y1 = out;
            x[i * ch] = out;
          }
        }
        // Long silence would otherwise decay into subnormal numbers, which are slow.
        h[2 * s] = std::abs(y1) < 1e-20 ? 0 : y1;
        h[2 * s + 1] = std::abs(y2) < 1e-20 ? 0 : y2;
      }
    }
    if (gliding)
      for (int k = 0; k < kBandCount; ++k) now_[k] = end[k];
    from += n;
  }
  Limit(samples, frames);
  if (Flat()) {
    bool rest = true;
    for (const auto& h : history_)
      for (int s = 1; s < kGainCount && rest; ++s)
        rest = std::abs(h[2 * s] - h[0]) < kAtRest && std::abs(h[2 * s + 1] - h[1]) < kAtRest;
    bypass_ = rest;
  }
}

// Gain that never lets a sample past full scale. It reaches the lowest gain a peak needs a few
// milliseconds ahead of it (within the buffer, so without delaying the sound), holds it past
// the next crests, then recovers slowly: a steady loud tone gets one gain and keeps its shape
// instead of being flattened at every crest.
void Equaliser::Limit(int16_t* samples, size_t frames) {
  const size_t ch = static_cast<size_t>(channels_);
  gain_.resize(frames);
  bool over = false;
  for (size_t f = 0; f < frames; ++f) {
    double peak = 0;
    for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::abs(work_[f * ch + c]));
    gain_[f] = peak > kFullScale ? kFullScale / peak : 1.0;
    over = over || peak > kFullScale;
  }
  if (over) {
    // The lowest gain over the next `ahead` frames (a falling run of indices kept in `low_`),
    // then a ramp down to it rather than a step.
    const size_t ahead = static_cast<size_t>(kAheadSeconds * rate_);
    need_ = gain_;
    low_.clear();
    size_t head = 0;
    for (size_t f = frames; f-- > 0;) {
      while (low_.size() > head && need_[low_.back()] >= need_[f]) low_.pop_back();
      low_.push_back(f);
      if (low_[head] > f + ahead) ++head;
      gain_[f] = need_[low_[head]];
    }
    const double step = 1.0 / static_cast<double>(std::max<size_t>(ahead, 1));
    for (size_t f = frames - 1; f-- > 0;) gain_[f] = std::min(gain_[f], gain_[f + 1] + step);
  }
  double g = limit_gain_;
  for (size_t f = 0; f < frames; ++f) {
    if (over && gain_[f] < g) {
      g = gain_[f];
      hold_left_ = hold_frames_;
    } else if (hold_left_ > 0) {
      --hold_left_;
    } else if (g != 1.0) {
      g = 1 - (1 - g) * release_;
      if (1 - g < 1e-6) g = 1.0;
    }
    for (size_t c = 0; c < ch; ++c) {
      // Rounded by hand: MinGW's std::nearbyint here cost more than all ten filters.
      const double v = std::clamp(work_[f * ch + c] * g, -32768.0, 32767.0);
      samples[f * ch + c] = static_cast<int16_t>(v < 0 ? v - 0.5 : v + 0.5);
    }
  }
  limit_gain_ = g;
}

}  // namespace quor::eq
