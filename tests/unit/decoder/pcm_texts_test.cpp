// Samples to the device and texts to the shell.
#include <gtest/gtest.h>

#include "plugins/decoder/decoder_texts.h"
#include "plugins/decoder/pcm.h"

namespace {

// Checks small functions that turn stored values into what is played or shown: samples of any
// depth into 16 bits, a slider position into an amplitude, milliseconds into clock texts, and
// paths and tags into names. Each is called directly with rows of input and expected output, and
// the functions keep nothing between calls that these tests rely on. Out-of-range input is
// expected to give a usable result, such as zero time for a negative length.
struct DepthCase {
  int bits;
  std::vector<uint8_t> in;
  std::vector<int16_t> out;
};

TEST(Pcm, EveryDepthBecomes16Bit) {
  // Samples are little-endian. Eight-bit ones are unsigned around 0x80, so 0xFF becomes 127 * 256
  // = 32512. Deeper ones keep their top 16 bits: the bytes 34 12 00 are 0x001234 and give 0x0012,
  // with the low byte dropped and not rounded.
  const DepthCase cases[] = {
      {8, {0x80, 0xFF, 0x00}, {0, 32512, -32768}},
      {16, {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00}, {-32768, 32767, 1}},
      {24, {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x34, 0x12, 0x00}, {32767, -32768, 0x0012}},
      {32, {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80}, {32767, -32768}},
  };
  for (const auto& c : cases) {
    std::vector<int16_t> out(c.out.size());
    quor::ToInt16(c.in.data(), c.bits, 1, out.size(), out.data());
    EXPECT_EQ(out, c.out) << c.bits << " bits";
  }
}

TEST(Pcm, ChannelChoicePlaysOneSideOnBoth) {
  struct Row { quor::ChannelChoice choice; int channels; std::vector<int16_t> expect; } rows[] = {
      {quor::ChannelChoice::Both, 2, {1, 2, 3, 4}},
      {quor::ChannelChoice::Left, 2, {1, 1, 3, 3}},
      {quor::ChannelChoice::Right, 2, {2, 2, 4, 4}},
      {quor::ChannelChoice::Left, 1, {1, 2, 3, 4}},  // mono: four frames left as they are
  };
  for (const auto& r : rows) {
    // Built anew for each row, because ApplyChannelChoice changes the samples in place.
    std::vector<int16_t> s = {1, 2, 3, 4};
    // The count is in frames, so the same four samples are two stereo frames or four mono ones.
    quor::ApplyChannelChoice(s.data(), 4 / r.channels, r.channels, r.choice);
    EXPECT_EQ(s, r.expect);
  }
}

// Half the slider is about a quarter of the amplitude (-12 dB), a tenth is -40 dB: the curve
// of a knob whose lower half still plays audibly, and 0 is silence.
TEST(Pcm, VolumeCurveFollowsTheSquareOfTheSlider) {
  // The amplitude is 65535 * (volume / 100)^2: at 50 that is 16383.75 and at 1 it is 6.55. The
  // tolerance of one leaves the rounding open.
  struct Row { int volume; int amplitude; const char* note; } rows[] = {
      {100, 65535, "0 dB"},       {90, 53083, "-1.8 dB"}, {50, 16384, "-12.0 dB"},
      {25, 4096, "-24.1 dB"},     {10, 655, "-40 dB"},    {1, 7, "-80 dB"},
      {0, 0, "silence"},          {-5, 0, "clamped"},     {105, 65535, "clamped"}};
  for (const auto& r : rows) EXPECT_NEAR(quor::VolumeToAmplitude(r.volume), r.amplitude, 1) << r.note;
}

TEST(DecoderTexts, TimeTextsHaveThreeMinuteDigits) {
  // Part seconds are cut off, not rounded, and minutes run on past 59 without an hour field: 6187
  // s is 103 * 60 + 7.
  struct Row { int64_t ms; const char* text; } rows[] = {
      {0, "000:00"}, {999, "000:00"}, {5000, "000:05"}, {225000, "003:45"}, {6187000, "103:07"},
      {59999999, "999:59"}, {-1, "000:00"}};
  for (const auto& r : rows) EXPECT_EQ(quor::TimeText(r.ms), r.text) << r.ms;
}

TEST(DecoderTexts, LengthsReadAsPeopleWriteThem) {
  // Hours appear only from 3600 s on, and from then the minutes take two digits: 3723 s reads
  // 1:02:03.
  struct Row { int64_t ms; const char* text; } rows[] = {
      {0, "0:00"}, {55000, "0:55"}, {55999, "0:55"}, {247000, "4:07"}, {600000, "10:00"},
      {3599000, "59:59"}, {3600000, "1:00:00"}, {3723000, "1:02:03"}, {36000000, "10:00:00"},
      {-1, "0:00"}};
  for (const auto& r : rows) EXPECT_EQ(quor::HumanTime(r.ms), r.text) << r.ms;
}

TEST(DecoderTexts, NamesFromPaths) {
  // Only a dot in the last part of the path starts an extension, so the one in the folder a.b does
  // not count. A drive colon ends the folder part as a backslash does. A name that is all
  // extension stays whole as the base name, which would otherwise be empty.
  struct Row { const char* path; const char* base; const char* ext; } rows[] = {
      {"C:\\Music\\Song.MP3", "Song", ".mp3"},
      {"C:\\a.b\\c.d.wav", "c.d", ".wav"},
      {"C:\\a.b\\noext", "noext", ""},
      {"D:.hidden", ".hidden", ".hidden"},
      {"\xE5\xA4\x9C\xE6\x9B\xB2.wav", "\xE5\xA4\x9C\xE6\x9B\xB2", ".wav"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(quor::BaseName(r.path), r.base) << r.path;
    EXPECT_EQ(quor::Extension(r.path), r.ext) << r.path;
  }
  EXPECT_EQ(quor::TagDisplayName("Song", "Band"), "Band - Song");
  EXPECT_EQ(quor::TagDisplayName("Song", ""), "Song");
  // An artist without a title gives an empty text, so the caller can tell that the tag has no
  // usable name.
  EXPECT_EQ(quor::TagDisplayName("", "Band"), "");
}

// The shell hands a local file it cannot find to open_URL: such a path is a missing file,
// never a network address.
TEST(DecoderTexts, LocalPathsAndAddresses) {
  struct Row { const char* text; bool local; } rows[] = {
      {"C:\\Music\\gone.mp3", true},         {"z:/tmp/gone.wav", true},
      {"\\\\server\\share\\a.mp3", true},   {"gone.mp3", true},
      {"C:\\odd\\name://x.mp3", true},        {"http://radio.example/live.mp3", false},
      {"mms://host/stream", false},           {"rtsp+tcp://host/a", false},
  };
  for (const auto& r : rows) EXPECT_EQ(quor::IsLocalPath(r.text), r.local) << r.text;
}

}  // namespace
