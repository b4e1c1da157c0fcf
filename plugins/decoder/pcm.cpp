/*
 * Brings integer PCM to 16 bits, copies one stereo channel over the other in place, and turns a
 * volume setting into a device amplitude. The functions share no state.
 */
#include "plugins/decoder/pcm.h"

#include <cmath>

namespace quor {

void ToInt16(const uint8_t* in, int bits, int channels, size_t frames, int16_t* out) {
  const size_t n = frames * static_cast<size_t>(channels);
  const int step = bits / 8;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = in + i * step;
    // Stays zero, which is silence, for a bit depth without a case below.
    int16_t v = 0;
    switch (bits) {
      // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      case 8: v = static_cast<int16_t>((p[0] - 128) * 256); break;
      case 16: v = static_cast<int16_t>(p[0] | p[1] << 8); break;
      case 24: v = static_cast<int16_t>(p[1] | p[2] << 8); break;  // top 16 of 24 bits
      case 32: v = static_cast<int16_t>(p[2] | p[3] << 8); break;
    }
    out[i] = v;
  }
}

void ApplyChannelChoice(int16_t* s, size_t frames, int channels, ChannelChoice choice) {
  if (channels != 2 || choice == ChannelChoice::Both) return;
  const int from = choice == ChannelChoice::Left ? 0 : 1;
  for (size_t f = 0; f < frames; ++f) s[2 * f + (1 - from)] = s[2 * f + from];
}

uint16_t VolumeToAmplitude(int volume) {
  if (volume <= 0) return 0;
  if (volume >= 100) return 0xFFFF;
  const double share = volume / 100.0;
  // Volume 50 gives 65535 * 0.25 = 16383.75, rounded to 16384.
  return static_cast<uint16_t>(std::lround(65535.0 * share * share));
}

}  // namespace quor
