// The demo tune that scripts/run opens when given no file: a few seconds of our own music,
// synthesised at build time so that nothing is downloaded and no one's recording is shipped.
#pragma once
#include <cstdint>
#include <vector>

namespace demo {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// 16-bit stereo samples, interleaved.
std::vector<int16_t> RenderTune();

// A complete RIFF/WAVE file (fmt, a LIST/INFO chunk naming the tune, data) around the samples.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples);

}  // namespace demo
