// MPEG layer III as found in real files: frame headers of every version, ID3v2 tags with
// padding and footers in front, ID3v1 behind, Xing/Info/VBRI lengths and seeking through them.
#include <gtest/gtest.h>

#include "plugins/decoder/mp3_format.h"
#include "tests/unit/decoder/media_fixture.h"

using namespace fixture;
using quor::MemorySource;

namespace {

struct HeaderCase {
  const char* note;
  uint8_t bytes[4];
  bool valid;
  int version = 0, kbps = 0, rate = 0, channels = 0, frame_bytes = 0, samples = 0;
};

TEST(Mp3Format, FrameHeaders) {
  const HeaderCase cases[] = {
      {"MPEG-1 128k 44.1k joint stereo", {0xFF, 0xFB, 0x90, 0x64}, true, 10, 128, 44100, 2, 417, 1152},
      {"same with padding", {0xFF, 0xFB, 0x92, 0x64}, true, 10, 128, 44100, 2, 418, 1152},
      {"MPEG-1 320k 48k, CRC", {0xFF, 0xFA, 0xE4, 0x00}, true, 10, 320, 48000, 2, 960, 1152},
      {"MPEG-1 32k 32k mono", {0xFF, 0xFB, 0x18, 0xC0}, true, 10, 32, 32000, 1, 144, 1152},
      {"MPEG-2 32k 22.05k mono", {0xFF, 0xF3, 0x40, 0xC4}, true, 20, 32, 22050, 1, 104, 576},
      {"MPEG-2.5 64k 11.025k", {0xFF, 0xE3, 0x80, 0x44}, true, 25, 64, 11025, 2, 417, 576},
      {"layer II", {0xFF, 0xFD, 0x90, 0x64}, false},
      {"layer I", {0xFF, 0xFF, 0x90, 0x64}, false},
      {"reserved version", {0xFF, 0xEB, 0x90, 0x64}, false},
      {"free bit rate", {0xFF, 0xFB, 0x00, 0x64}, false},
      {"bad bit rate", {0xFF, 0xFB, 0xF0, 0x64}, false},
      {"reserved rate", {0xFF, 0xFB, 0x9C, 0x64}, false},
      {"no sync", {0xFE, 0xFB, 0x90, 0x64}, false},
      {"ID3 text", {'I', 'D', '3', 4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    auto h = quor::ParseMp3Header(c.bytes);
    ASSERT_EQ(h.has_value(), c.valid);
    if (!h) continue;
    EXPECT_EQ(h->version, c.version);
    EXPECT_EQ(h->bitrate_kbps, c.kbps);
    EXPECT_EQ(h->sample_rate, c.rate);
    EXPECT_EQ(h->channels, c.channels);
    EXPECT_EQ(h->frame_bytes, c.frame_bytes);
    EXPECT_EQ(h->samples_per_frame, c.samples);
  }
}

struct Id3SizeCase {
  const char* note;
  uint8_t head[10];
  uint64_t size;
};

TEST(Mp3Format, Id3v2Sizes) {
  const Id3SizeCase cases[] = {
      {"v2.3, 257 bytes of body", {'I', 'D', '3', 3, 0, 0x00, 0, 0, 2, 1}, 267},
      {"v2.4 with footer", {'I', 'D', '3', 4, 0, 0x10, 0, 0, 2, 1}, 277},
      {"v2.3 ignores the footer bit", {'I', 'D', '3', 3, 0, 0x10, 0, 0, 2, 1}, 267},
      {"largest size", {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, 10 + 268435455},
      {"size byte not sync-safe", {'I', 'D', '3', 3, 0, 0, 0, 0x80, 0, 0}, 0},
      {"version 0xFF", {'I', 'D', '3', 0xFF, 0, 0, 0, 0, 0, 1}, 0},
      {"not a tag", {'T', 'A', 'G', 3, 0, 0, 0, 0, 0, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(quor::Id3v2Size(c.head, 10), c.size);
  }
}

Bytes Utf16(const char16_t* s, bool bom_le) {
  Bytes b{1};
  if (bom_le) { b.push_back(0xFF); b.push_back(0xFE); }
  for (; *s; ++s) Put16(b, *s);
  Put16(b, 0);
  return b;
}

struct TagCase {
  const char* note;
  Bytes tag;
  std::string title, artist;
  bool utf8;
};

TEST(Mp3Format, Id3v2TitleAndArtist) {
  Bytes unsync = Id3v2(3, {{"TIT2", Latin("A\xFF" "B")}, {"TPE1", Latin("Band")}}, 4);
  // Unsynchronised tag: the 0xFF in the title is stored as 0xFF 0x00.
  unsync[5] |= 0x80;
  const size_t at = 10 + 10 + 1 + 1 + 1;
  unsync.insert(unsync.begin() + at, 0x00);
  Bytes utf8{3};
  PutText(utf8, "\xE5\xA4\x9C\xE6\x9B\xB2");  // 夜曲
  const TagCase cases[] = {
      {"v2.3 Latin-1 with padding", Id3v2(3, {{"TIT2", Latin("Song")}, {"TPE1", Latin("Band")}}, 512), "Song", "Band", false},
      {"v2.4 UTF-8 with footer", Id3v2(4, {{"TPE1", Latin("X")}, {"TIT2", utf8}}, 0, true), "\xE5\xA4\x9C\xE6\x9B\xB2", "X", true},
      {"v2.3 UTF-16 with BOM", Id3v2(3, {{"TIT2", Utf16(u"Nocturne \u00e9", true)}}, 10), "Nocturne \xC3\xA9", "", true},
      {"v2.2 three-letter frames", Id3v2(2, {{"TT2", Latin("Old")}, {"TP1", Latin("Tag")}}, 0), "Old", "Tag", false},
      {"GBK bytes kept as stored", Id3v2(3, {{"TIT2", Latin("\xD2\xB9\xC7\xFA")}}, 0), "\xD2\xB9\xC7\xFA", "", false},
      {"trailing spaces trimmed", Id3v2(3, {{"TIT2", Latin("Song   ")}}, 0), "Song", "", false},
      {"unsynchronised (y with diaeresis, Latin-1)", unsync, "A\xC3\xBF" "B", "Band", true},
      {"frame longer than the tag", [] { Bytes t = Id3v2(3, {{"TIT2", Latin("Song")}}, 0); t[10 + 7] = 0x7F; return t; }(), "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    auto t = quor::ReadId3v2(c.tag.data(), c.tag.size());
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.artist, c.artist);
    if (!c.title.empty()) {
      EXPECT_EQ(t.title_utf8, c.utf8);
    }
  }
}

// Encoding 0 holds Latin-1 by the standard and GBK in many Chinese files: GBK only when every
// byte above 0x7F is half of a GB2312 pair (both bytes 0xA1-0xFE).
struct LegacyTextCase {
  const char* note;
  const char* stored;
  const char* expect;  // UTF-8 when `utf8`, else the GBK bytes as stored
  bool utf8;
};

TEST(Mp3Format, LegacyTagTextIsGbkOnlyWhenEveryHighBytePairs) {
  const LegacyTextCase cases[] = {
      {"Latin-1 e acute before a space", "Caf\xE9 au lait", "Caf\xC3\xA9 au lait", true},
      {"Latin-1 e grave before a letter", "Tr\xE8s bien", "Tr\xC3\xA8s bien", true},
      {"Latin-1 German", "M\xFCnchen \xDC" "berf\xE4lle", "M\xC3\xBCnchen \xC3\x9C" "berf\xC3\xA4lle", true},
      {"Latin-1 at the very end", "Ol\xE9", "Ol\xC3\xA9", true},
      {"Latin-1 n tilde and inverted question", "\xBFSe\xF1or?", "\xC2\xBFSe\xC3\xB1or?", true},
      {"GBK night song", "\xD2\xB9\xC7\xFA", "\xD2\xB9\xC7\xFA", false},
      {"GBK artist with ASCII", "\xD6\xDC\xBD\xDC\xC2\xD7 - Live", "\xD6\xDC\xBD\xDC\xC2\xD7 - Live", false},
      {"GBK pair outside GB2312 (second byte 0x40) is not trusted", "\x81\x40", "\xC2\x81@", true},
      {"plain ASCII stays as it is", "Song 2", "Song 2", false},
      {"two accents in a row pair up: GBK wins, as the rule says", "\xE9\xE9", "\xE9\xE9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Bytes v2 = Id3v2(3, {{"TIT2", Latin(c.stored)}}, 0);
    auto t = quor::ReadId3v2(v2.data(), v2.size());
    EXPECT_EQ(t.title, c.expect);
    EXPECT_EQ(t.title_utf8, c.utf8);
    auto t1 = quor::ReadId3v1(Id3v1(c.stored, "").data());
    EXPECT_EQ(t1.title, c.expect);
    EXPECT_EQ(t1.title_utf8, c.utf8);
  }
}

struct StreamCase {
  const char* note;
  Bytes file;
  uint64_t audio_offset;
  uint32_t length_ms;  // from the real duration: frames x 1152 / 44100
  bool vbr_header;
  std::string title;
  bool vbr = false;  // "Info" is lame's mark of a constant bit rate
};

TEST(Mp3Format, LengthAndTagsOfWholeFiles) {
  const Bytes tag = Id3v2(3, {{"TIT2", Latin("Song")}}, 300);
  const Bytes footer_tag = Id3v2(4, {{"TIT2", Latin("Foot")}}, 20, true);
  Bytes vbri = Mp3Frame(0xFB, 0x90, 0x64, 417);
  std::memcpy(&vbri[36], "VBRI", 4);
  vbri[36 + 14 + 3] = 200;  // 200 frames
  const StreamCase cases[] = {
      {"CBR, no tags: length from bytes", Mp3Stream(100), 0, 2612, false, ""},
      {"Xing frame count", Mp3Stream(200, "Xing", true), 0, 5224, true, "", true},
      {"Info frame count after a padded tag", Cat({tag, Mp3Stream(200, "Info")}), tag.size(), 5224, true, "Song"},
      {"tag with footer, junk zeros before audio", Cat({footer_tag, Bytes(37, 0), Mp3Stream(50)}), footer_tag.size() + 37, 1306, false, "Foot"},
      {"ID3v1 at the end", Cat({Mp3Stream(100), Id3v1("Old title", "Old artist")}), 0, 2612, false, "Old title"},
      {"VBRI frame count", Cat({vbri, Mp3Stream(200)}), 0, 5224, true, "", true},
      {"two tags in a row", Cat({tag, tag, Mp3Stream(40)}), 2 * tag.size(), 1044, false, "Song"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    auto info = quor::ParseMp3(MemorySource(c.file));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.audio_offset, c.audio_offset);
    // A length from the byte count is off by the share of padding bytes (under 0.3 %).
    EXPECT_NEAR(info.length_ms, c.length_ms, c.vbr_header ? 1 : c.length_ms / 300 + 1);
    EXPECT_EQ(info.vbr_header, c.vbr_header);
    EXPECT_EQ(info.vbr, c.vbr);
    EXPECT_EQ(info.tags.title, c.title);
  }
}

// The length is that of the music: the silence an encoder adds before (its delay) and after
// (padding to whole frames) is left out where its tag gives them, so a song ends on time.
TEST(Mp3Format, LengthLeavesOutTheEncodersDelayAndPadding) {
  struct Row {
    Bytes file;
    uint32_t length_ms;  // samples of music x 1000 / 44100
    uint32_t delay, padding;
    const char* note;
  };
  const Row rows[] = {
      // 4 s at 44.1 kHz = 176400 samples; lame: 576 before, 155 frames = 178560 samples.
      {LameStream(155, 576, 1584), 4000, 576, 1584, "lame's 4 s tone"},
      {LameStream(155, 576, 1584, "Lavc58.54"), 4000, 576, 1584, "libavcodec writes the same tag"},
      {LameStream(155, 0, 0), 4048, 0, 0, "a tag with no delay: the frames' length"},
      {LameStream(155, 576, 1584, "Xing!!"), 4048, 0, 0, "an unknown encoder's bytes are not read"},
      {LameStream(1, 4000, 4000), 26, 0, 0, "more silence than samples: not believed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const auto info = quor::ParseMp3(MemorySource(r.file));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.length_ms, r.length_ms);
    EXPECT_EQ(info.encoder_delay, r.delay);
    EXPECT_EQ(info.encoder_padding, r.padding);
    // 128 kbit/s frames: the rate is the frames' own, silence included (the one-frame file's
    // tag frame doubles its bytes).
    if (r.length_ms > 1000) EXPECT_EQ(info.average_kbps, 128);
  }
}

TEST(Mp3Format, RefusesWhatIsNotMpegAudio) {
  Bytes noise(5000);
  uint32_t x = 12345;
  for (auto& b : noise) { x = x * 1103515245 + 12345; b = static_cast<uint8_t>(x >> 16); }
  // A lone header-like pattern in noise must not pass: nothing confirms it.
  noise[100] = 0xFF; noise[101] = 0xFB; noise[102] = 0x90; noise[103] = 0x64;
  const Bytes cases[] = {{}, noise, Id3v2(3, {{"TIT2", Latin("Only a tag")}}, 100), Wav(2, 44100, 16, 100)};
  for (const auto& c : cases) {
    auto info = quor::ParseMp3(MemorySource(c));
    EXPECT_FALSE(info.ok);
    EXPECT_EQ(info.length_ms, 0u);
  }
}

Bytes Noise(size_t n, uint32_t seed) {
  Bytes b(n);
  for (auto& x : b) { seed = seed * 1103515245 + 12345; x = static_cast<uint8_t>(seed >> 16); }
  return b;
}

// A file whose frames stop (damage, a cut download padded with noise) is as long as its frames:
// 1 frame of 128 kbit/s at 44.1 kHz is 1152 / 44100 s = 26.12 ms, whatever the noise after it.
struct DamageCase {
  const char* note;
  Bytes file;
  uint64_t audio_end;
  uint32_t length_ms;
};

TEST(Mp3Format, DamagedFilesAreAsLongAsTheirFrames) {
  Bytes xing_one = Mp3Stream(800, "Xing", true);
  xing_one[4 + 32 + 8 + 3] = 1;  // a count of one frame for 801 frames of bytes
  xing_one[4 + 32 + 8 + 2] = 0;
  Bytes xing_huge = Mp3Stream(800, "Xing", true);
  xing_huge[4 + 32 + 8] = 0x7F;  // 2,130,706,464 frames: 999 minutes and more
  Bytes vbri_huge = Mp3Frame(0xFB, 0x90, 0x64, 417);
  std::memcpy(&vbri_huge[36], "VBRI", 4);
  vbri_huge[36 + 14] = 0x10;  // 268 million frames
  const DamageCase cases[] = {
      {"20 frames, then 300 KB of noise", Cat({Mp3Stream(20), Noise(300000, 7)}), 20 * 417, 522},
      {"2000 frames, then 600 KB of noise (sampled)", Cat({Mp3Stream(2000), Noise(600000, 9)}), 2000 * 417, 52245},
      {"a Xing count of 2000 over 41 frames, then noise", [] { Bytes b = Mp3Stream(2000, "Xing"); b.resize(41 * 417); return Cat({b, Noise(500000, 3)}); }(), 41 * 417, 1071},
      {"noise in the middle only: a few bytes stepped over", Cat({Mp3Stream(1000), Bytes(300, 0x11), Mp3Stream(1000)}), 2000 * 417 + 300, 52245},
      {"a Xing count of 1 over 801 frames", xing_one, 801 * 417, 20924},
      {"a Xing count of 2 thousand million", xing_huge, 801 * 417, 20924},
      {"a VBRI count of 268 million", Cat({vbri_huge, Mp3Stream(400)}), 401 * 417, 10475},
      // 49 whole frames and 217 bytes of the last: 20650 bytes at 128 kbit/s.
      {"last frame cut short", [] { Bytes b = Mp3Stream(50); b.resize(b.size() - 200); return b; }(), 50 * 417 - 200, 1291},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    auto info = quor::ParseMp3(MemorySource(c.file));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.audio_end, c.audio_end);
    EXPECT_NEAR(info.length_ms, c.length_ms, c.length_ms / 300 + 2);
  }
}

// Seeking lands on a frame boundary near the share of the file that the position asks for.
TEST(Mp3Format, SeekOffsetsFollowTheTableOrTheBytes) {
  const Bytes cbr = Mp3Stream(200);
  auto info = quor::ParseMp3(MemorySource(cbr));
  ASSERT_TRUE(info.ok);
  struct Row { uint32_t ms; uint64_t near_byte; } rows[] = {
      {0, 0}, {2612, 100 * 417}, {5224, 200 * 417}, {9999, 200 * 417}};
  for (const auto& r : rows) EXPECT_NEAR(static_cast<double>(quor::Mp3SeekOffset(info, r.ms)), r.near_byte, 417) << r.ms;
  MemorySource src(cbr);
  auto frame = quor::FindFrame(src, 100 * 417 + 5, info.audio_end);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(*frame, 101u * 417);

  const Bytes vbr = Mp3Stream(200, "Xing", true);
  auto vinfo = quor::ParseMp3(MemorySource(vbr));
  ASSERT_TRUE(vinfo.has_toc);
  // The table says 50 % of the time is at 128/256 of the bytes.
  EXPECT_NEAR(static_cast<double>(quor::Mp3SeekOffset(vinfo, 2612)), vbr.size() / 2.0, 420);
}

}  // namespace
