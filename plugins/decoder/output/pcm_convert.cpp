/*
 * Maps 16-bit interleaved frames to the device's channels, interpolates between neighbouring
 * frames when the rates differ, and writes the device's sample type. Setup has to succeed first;
 * InFramesFor then tells how much input fits a given room, OutFrames how much output that input
 * gives, and Convert produces it. Between calls phase_ and prev_ carry the position and the last
 * mapped frame; at equal rates frames pass one for one and neither is used.
 */
#include "plugins/decoder/output/pcm_convert.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quor {

namespace {
constexpr int kMaxChannels = 8;
}

int SampleBytes(SampleKind kind) { return kind == SampleKind::Int16 ? 2 : 4; }

bool PcmConverter::Setup(int src_rate, int src_channels, DeviceFormat device) {
  // prev_ and the frame arrays in Convert hold 8 channels, hence the limit. A refused Setup leaves
  // the earlier state as it was.
  if (src_rate <= 0 || device.rate <= 0 || src_channels <= 0 || src_channels > kMaxChannels ||
      device.channels <= 0 || device.channels > kMaxChannels)
    return false;
  src_rate_ = src_rate;
  src_channels_ = src_channels;
  dev_ = device;
  Reset();
  return true;
}

void PcmConverter::Reset() {
  // The first output lands on the first input frame.
  phase_ = static_cast<uint64_t>(dev_.rate);
  std::fill(std::begin(prev_), std::end(prev_), 0);
}

size_t PcmConverter::OutFrames(size_t in_frames) const {
  if (src_rate_ == dev_.rate) return in_frames;
  // Outputs lie at phase_ + k * src_rate_ and must stay below end, so the count rounds up. 441
  // frames from 44100 to 48000 after Reset: (21168000 - 48000) / 44100 = 478.9, so 479.
  const uint64_t end = static_cast<uint64_t>(in_frames) * dev_.rate;
  if (end <= phase_) return 0;
  return static_cast<size_t>((end - phase_ + src_rate_ - 1) / src_rate_);
}

size_t PcmConverter::InFramesFor(size_t out_room) const {
  if (src_rate_ == dev_.rate) return out_room;
  // OutFrames solved for its input and rounded down, so the output cannot exceed the room.
  return static_cast<size_t>((static_cast<uint64_t>(out_room) * src_rate_ + phase_) / dev_.rate);
}

void PcmConverter::Map(const int16_t* in, int32_t* out) const {
  const int dc = dev_.channels, sc = src_channels_;
  if (dc == 1) {
    int32_t sum = 0;
    for (int c = 0; c < sc; ++c) sum += in[c];
    out[0] = sum / sc;
    return;
  }
  for (int c = 0; c < dc; ++c) out[c] = 0;
  if (sc == 1) {
    // Mono on the two front speakers, as a stereo device plays it.
    out[0] = out[1] = in[0];
    return;
  }
  for (int c = 0; c < std::min(sc, dc); ++c) out[c] = in[c];
}

void PcmConverter::Put(const int32_t* frame, uint8_t* out) const {
  for (int c = 0; c < dev_.channels; ++c) {
    const int32_t s = std::clamp<int32_t>(frame[c], -32768, 32767);
    switch (dev_.kind) {
      case SampleKind::Int16: {
        const int16_t v = static_cast<int16_t>(s);
        std::memcpy(out + c * 2, &v, 2);
        break;
      }
      case SampleKind::Int32: {
        // Shifted as unsigned because s may be negative.
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(s) << 16);
        std::memcpy(out + c * 4, &v, 4);
        break;
      }
      case SampleKind::Float32: {
        const float v = static_cast<float>(s) / 32768.0f;
        std::memcpy(out + c * 4, &v, 4);
        break;
      }
    }
  }
}

size_t PcmConverter::Convert(const int16_t* in, size_t in_frames, void* out_bytes) {
  auto* out = static_cast<uint8_t*>(out_bytes);
  const size_t out_frame = static_cast<size_t>(dev_.channels) * SampleBytes(dev_.kind);
  int32_t frame[kMaxChannels];
  if (src_rate_ == dev_.rate) {
    for (size_t f = 0; f < in_frames; ++f) {
      Map(in + f * src_channels_, frame);
      Put(frame, out + f * out_frame);
    }
    return in_frames;
  }
  const size_t n = OutFrames(in_frames);
  const uint64_t d = static_cast<uint64_t>(dev_.rate);
  int32_t a[kMaxChannels], b[kMaxChannels];
  for (size_t k = 0; k < n; ++k) {
    const uint64_t pos = phase_ + k * static_cast<uint64_t>(src_rate_);
    const size_t i = static_cast<size_t>(pos / d);  // index in [prev, in...]
    // 64 bits, as the difference times this overflows 32: 65535 * 47999 is over 3 billion.
    const int64_t frac = static_cast<int64_t>(pos % d);
    if (i == 0) std::copy(prev_, prev_ + dev_.channels, a);
    else Map(in + (i - 1) * src_channels_, a);
    Map(in + i * src_channels_, b);  // i < in_frames: OutFrames keeps pos below the end
    for (int c = 0; c < dev_.channels; ++c)
      frame[c] = static_cast<int32_t>(a[c] + (static_cast<int64_t>(b[c] - a[c]) * frac) / static_cast<int64_t>(d));
    Put(frame, out + k * out_frame);
  }
  if (in_frames > 0) {
    // Counts from this call's last frame, the next call's index 0. The 479 outputs above leave
    // 48000 + 479 * 44100 - 441 * 48000 = 3900.
    phase_ = phase_ + n * static_cast<uint64_t>(src_rate_) - in_frames * d;
    Map(in + (in_frames - 1) * src_channels_, prev_);
  }
  return n;
}

}  // namespace quor
