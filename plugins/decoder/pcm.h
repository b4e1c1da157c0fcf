// Sample work between a source and the output device: every source becomes 16-bit
// interleaved PCM, then the channel choice applies.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quor {

// Converts `frames` frames of integer PCM (8 bits unsigned; 16, 24, 32 bits signed, little
// endian) to 16-bit samples; `out` holds frames * channels samples.
void ToInt16(const uint8_t* in, int bits, int channels, size_t frames, int16_t* out);

enum class ChannelChoice { Both, Left, Right };

// Left or Right plays that channel on both speakers (stereo only; mono is left as it is).
void ApplyChannelChoice(int16_t* samples, size_t frames, int channels, ChannelChoice choice);

// Volume 0-100 to the device's 0-0xFFFF amplitude as the square of the slider's share, the
// curve listeners expect of a volume knob: 100 is 0 dB, 50 is -12 dB, 25 is -24 dB, 10 is
// -40 dB, 1 is -80 dB, 0 is silence. Out-of-range values are clamped.
uint16_t VolumeToAmplitude(int volume);

}  // namespace quor
