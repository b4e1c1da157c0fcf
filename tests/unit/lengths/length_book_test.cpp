#include "skinplugin/lengths/length_book.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/decoder/media_fixture.h"

namespace lengths {
namespace {

using Strings = std::vector<std::string>;

fixture::Bytes Noise(size_t n, uint32_t seed) {
  fixture::Bytes b(n);
  for (auto& v : b) {
    seed = seed * 1664525 + 1013904223;
    v = static_cast<uint8_t>(seed >> 24);
  }
  return b;
}

TEST(Lengths, RowsWithoutALengthAreEmptyOrZero) {
  EXPECT_TRUE(NoLength(""));
  EXPECT_TRUE(NoLength("000:00"));
  EXPECT_FALSE(NoLength("000:01"));
  EXPECT_FALSE(NoLength("003:45"));
}

TEST(Lengths, OnlyWavAndMp3FilesAreRead) {
  const struct { const char* path; bool read; } rows[] = {
      {"C:\\Music\\Song.mp3", true}, {"C:\\Music\\SONG.MP3", true}, {"D:\\a.Wav", true},
      {"C:\\Music\\Song.flac", false}, {"C:\\Music\\Song.mp3.txt", false},
      {"C:\\Music\\noext", false}, {"C:\\dir.mp3\\file", false}, {"", false},
      {"C:\\\xB8\xE8\\\xC7\xFA.mp3", true},  // 歌\曲.mp3 in GBK
  };
  for (const auto& r : rows) EXPECT_EQ(ReadsLengthOf(r.path), r.read) << r.path;
}

// Each file without a length is asked for once: rows added later are asked for, rows asked
// before (a file without audio stays without a length) are not asked again.
TEST(Lengths, EachFileWithoutALengthIsAskedForOnce) {
  LengthBook book;
  Strings paths = {"a.mp3", "b.wav", "a.mp3", "c.flac", "d.mp3", "e.mp3"};
  Strings times = {"", "", "", "", "003:00", "000:00"};
  EXPECT_EQ(book.Wanted(paths, times), (Strings{"a.mp3", "b.wav", "e.mp3"}));
  EXPECT_EQ(book.Wanted(paths, times), Strings{});
  paths.push_back("f.mp3");
  times.push_back("");
  paths.push_back("b.wav");
  times.push_back("");
  EXPECT_EQ(book.Wanted(paths, times), Strings{"f.mp3"});
  // Lists of different sizes are read as far as both go.
  EXPECT_EQ(book.Wanted({"g.mp3", "h.mp3"}, {""}), Strings{"g.mp3"});
}

// A length read while the list changed goes to the rows that still hold the file and wait for
// a length, wherever they moved; a row whose song played meanwhile keeps the player's length.
TEST(Lengths, ALengthGoesOnlyToRowsOfItsFileStillWaiting) {
  const Strings paths = {"x.mp3", "a.mp3", "b.mp3", "a.mp3", "a.mp3"};
  Strings times = {"", "", "", "001:00", "000:00"};
  EXPECT_TRUE(FillRows("a.mp3", "002:05", paths, times));
  EXPECT_EQ(times, (Strings{"", "002:05", "", "001:00", "002:05"}));
  EXPECT_FALSE(FillRows("a.mp3", "002:05", paths, times)) << "nothing left to fill";
  EXPECT_FALSE(FillRows("gone.mp3", "004:00", paths, times)) << "a removed row";
  EXPECT_FALSE(FillRows("b.mp3", "000:00", paths, times)) << "a zero length is no length";
  EXPECT_EQ(times[2], "");
  EXPECT_FALSE(FillRows("A.MP3", "004:00", paths, times)) << "another file";
}

TEST(Lengths, TextsAsTheShellWritesThem) {
  const struct { uint64_t ms; const char* text; } rows[] = {
      {0, "000:00"}, {999, "000:00"}, {1000, "000:01"}, {65000, "001:05"}, {73500, "001:13"},
      {3600000, "060:00"}, {59999999, "999:59"}, {60000000, "999:59"}, {UINT64_MAX, "999:59"},
  };
  for (const auto& r : rows) EXPECT_EQ(LengthText(r.ms), r.text) << r.ms;
}

// Lengths from the headers: a 3 s WAV is 3000 ms; 392 MPEG-1 frames of 1152 samples at 44.1 kHz
// are 10,240 ms; noise, an empty file and a WAV without samples have none.
TEST(Lengths, HeadersGiveTheFilesLength) {
  using namespace fixture;
  const struct {
    const char* what;
    Bytes bytes;
    std::optional<uint32_t> ms;
  } rows[] = {
      {"3 s WAV", Wav(2, 44100, 16, 3000), 3000},
      {"1.5 s mono 8 kHz WAV", Wav(1, 8000, 16, 1500), 1500},
      {"MP3 with a Xing count", Mp3Stream(392, "Xing"), 10240},
      {"MP3 behind an ID3v2 tag", Cat({Id3v2(3, {}, 600), Mp3Stream(392, "Info")}), 10240},
      {"noise", Noise(200000, 7), std::nullopt},
      {"empty", Bytes{}, std::nullopt},
      {"WAV without samples", Riff([] { Bytes c; Chunk(c, "fmt ", FmtPcm(2, 44100, 16)); return c; }()),
       std::nullopt},
  };
  for (const auto& r : rows) {
    quor::MemorySource src(r.bytes);
    EXPECT_EQ(ReadLengthMs(src), r.ms) << r.what;
  }
}

}  // namespace
}  // namespace lengths
