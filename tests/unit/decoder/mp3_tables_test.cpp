// Every bit-rate and sample-rate index of MPEG-1 and MPEG-2/2.5 layer III, with the values of the
// standards' own tables (ISO/IEC 11172-3 2.4.2.3, ISO/IEC 13818-3 2.4.2.3): one wrong entry would
// refuse every file of that rate as having no audio frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plugins/decoder/mp3_format.h"

namespace {

constexpr int kMpeg1Kbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Kbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

struct Version {
  const char* name;
  uint8_t second_byte;  // sync, version bits, layer III, no CRC
  int id;
  int rates[3];
  const int* kbps;
  int samples;
};

constexpr Version kVersions[] = {
    {"MPEG-1", 0xFB, 10, {44100, 48000, 32000}, kMpeg1Kbps, 1152},
    {"MPEG-2", 0xF3, 20, {22050, 24000, 16000}, kMpeg2Kbps, 576},
    {"MPEG-2.5", 0xE3, 25, {11025, 12000, 8000}, kMpeg2Kbps, 576},
};

TEST(Mp3Tables, EveryBitRateAndSampleRateOfEveryVersion) {
  for (const Version& v : kVersions) {
    for (int b = 1; b <= 14; ++b) {
      for (int r = 0; r < 3; ++r) {
        for (int pad = 0; pad <= 1; ++pad) {
          for (const uint8_t mode : {uint8_t{0x00}, uint8_t{0xC0}}) {  // stereo, mono
            SCOPED_TRACE(std::string(v.name) + " bit-rate index " + std::to_string(b) +
                         " rate index " + std::to_string(r) + (pad ? " padded" : "") +
                         (mode ? " mono" : " stereo"));
            const uint8_t bytes[4] = {0xFF, v.second_byte,
                                      static_cast<uint8_t>(b << 4 | r << 2 | pad << 1), mode};
            const auto h = quor::ParseMp3Header(bytes);
            ASSERT_TRUE(h.has_value());
            EXPECT_EQ(h->version, v.id);
            EXPECT_EQ(h->bitrate_kbps, v.kbps[b]);
            EXPECT_EQ(h->sample_rate, v.rates[r]);
            EXPECT_EQ(h->channels, mode ? 1 : 2);
            EXPECT_EQ(h->samples_per_frame, v.samples);
            // Slot size one byte: samples / 8 * bit rate / sample rate, plus the padding slot.
            EXPECT_EQ(h->frame_bytes, v.samples / 8 * v.kbps[b] * 1000 / v.rates[r] + pad);
          }
        }
      }
    }
  }
}

}  // namespace
