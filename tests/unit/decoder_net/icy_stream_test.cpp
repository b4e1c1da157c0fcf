// A station's bytes split into audio and titles, including stations that lie about lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/decoder/net/icy_stream.h"

namespace {

using quor::net::IcyStream;

// One metadata block as a station sends it: length byte, text, zero padding to 16.
std::vector<uint8_t> Block(const std::string& text) {
  // The length byte counts units of 16, rounded up: the 19 characters of StreamTitle='Back'; give
  // 2, so the block is 1 + 32 bytes. Empty text gives a single zero byte. Text must stay within
  // 255 * 16 = 4080 bytes or the count no longer fits its byte.
  const size_t len = (text.size() + 15) / 16;
  std::vector<uint8_t> b{static_cast<uint8_t>(len)};
  b.insert(b.end(), text.begin(), text.end());
  b.resize(1 + len * 16, 0);
  return b;
}

// Values count up from first and wrap after 255, so long runs contain zeros and control bytes as
// real audio does.
std::vector<uint8_t> Audio(size_t n, uint8_t first) {
  std::vector<uint8_t> a(n);
  for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint8_t>(first + i);
  return a;
}

void Append(std::vector<uint8_t>* to, const std::vector<uint8_t>& more) {
  to->insert(to->end(), more.begin(), more.end());
}

TEST(IcyStream, MetaIntHeaderValues) {
  // Spaces around the number are accepted, but a sign or a trailing letter is not. Zero means no
  // interval, 1048576 is the largest value taken, and the twenty-digit row would overflow a 64-bit
  // integer.
  struct Row { const char* text; std::optional<uint32_t> want; } rows[] = {
      {"16000", 16000u}, {" 8192 ", 8192u}, {"0", std::nullopt}, {"", std::nullopt},
      {"12a", std::nullopt}, {"-5", std::nullopt}, {"1048576", 1048576u},
      {"1048577", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(quor::net::ParseMetaInt(r.text), r.want) << r.text;
}

TEST(IcyStream, TitlesFromBlocks) {
  // A title ends at a quote followed by a semicolon, so the apostrophe in Guns N' Roses does not
  // cut it. An empty title is still a title, unlike a block that has none. A title left open or
  // control bytes after the text mark the block as not metadata.
  struct Row { std::string text; bool meta; std::optional<std::string> title; } rows[] = {
      {"StreamTitle='Tone One';StreamUrl='';", true, "Tone One"},
      {"StreamTitle='Guns N' Roses - Patience';", true, "Guns N' Roses - Patience"},
      {"StreamTitle='';", true, ""},
      {"StreamUrl='http://x';", true, std::nullopt},
      {"", true, std::nullopt},
      {"StreamTitle='no end", false, std::nullopt},
      {std::string("StreamTitle='a';\x01\x02", 18), false, std::nullopt},
  };
  for (const auto& r : rows) {
    std::vector<uint8_t> b = Block(r.text);
    // The parser takes the block without its length byte, hence the step of one.
    auto m = quor::net::ParseMetaBlock(b.data() + 1, b.size() - 1);
    EXPECT_EQ(m.is_metadata, r.meta) << r.text;
    EXPECT_EQ(m.title, r.title) << r.text;
  }
  // Padding followed by more bytes is audio read as metadata.
  std::vector<uint8_t> odd = {'S', 0, 0, 7};
  EXPECT_FALSE(quor::net::ParseMetaBlock(odd.data(), odd.size()).is_metadata);
}

TEST(IcyStream, AudioAndTitlesSplitAcrossAnyChunking) {
  const uint32_t metaint = 100;
  std::vector<uint8_t> wire, want_audio;
  // First is sent twice but expected once: a title equal to the one before it is not reported
  // again.
  const char* titles[] = {"First", "First", "Second", "Third"};
  for (int i = 0; i < 4; ++i) {
    // Each run starts at another value, so runs swapped or repeated would not compare equal.
    auto a = Audio(metaint, static_cast<uint8_t>(i * 7));
    Append(&wire, a);
    Append(&want_audio, a);
    Append(&wire, Block(std::string("StreamTitle='") + titles[i] + "';"));
  }
  // These 40 bytes are less than a full interval and no block follows; they must come out at once
  // instead of being held.
  Append(&wire, Audio(40, 3));
  Append(&want_audio, Audio(40, 3));
  // Titles are taken after each chunk: a chunk holding several blocks yields only its last title.
  struct Chunking { size_t chunk; std::vector<std::string> titles; } chunkings[] = {
      {1, {"First", "Second", "Third"}},
      {7, {"First", "Second", "Third"}},
      {100, {"First", "Second", "Third"}},
      {101, {"First", "Second", "Third"}},
      {4096, {"Third"}},
  };
  for (const auto& [chunk, titles_seen] : chunkings) {
    IcyStream icy(metaint);
    std::vector<uint8_t> audio;
    std::vector<std::string> seen;
    for (size_t at = 0; at < wire.size(); at += chunk) {
      ASSERT_TRUE(icy.Feed(wire.data() + at, std::min(chunk, wire.size() - at), &audio));
      while (auto t = icy.TakeTitle()) seen.push_back(*t);
    }
    EXPECT_EQ(audio, want_audio) << "chunk " << chunk;
    EXPECT_EQ(seen, titles_seen) << "chunk " << chunk;
  }
}

// With an interval of 0 nothing is cut out: even a well-formed block, its length byte included,
// passes through as audio.
TEST(IcyStream, WithoutMetaIntEveryByteIsAudio) {
  IcyStream icy(0);
  std::vector<uint8_t> audio;
  auto wire = Block("StreamTitle='x';");
  ASSERT_TRUE(icy.Feed(wire.data(), wire.size(), &audio));
  EXPECT_EQ(audio, wire);
  EXPECT_FALSE(icy.TakeTitle());
}

TEST(IcyStream, LyingBlockLengthEndsTheStreamAfterThreeBadBlocks) {
  // The length byte claims 255 * 16 bytes of metadata, but audio follows: three such blocks
  // running make the stream unreadable; the parser never holds more than one block.
  const uint32_t metaint = 64;
  IcyStream icy(metaint);
  std::vector<uint8_t> audio;
  std::vector<uint8_t> wire;
  // Four rounds are sent so that bytes remain after the third bad block, where feeding has to
  // stop.
  for (int i = 0; i < 4; ++i) {
    Append(&wire, Audio(metaint, 1));
    wire.push_back(255);
    Append(&wire, Audio(255 * 16, 0x41));  // non-zero bytes, with a 0x00 every 256
  }
  bool ok = true;
  size_t fed = 0;
  // The loop ends at the first false. The third block is complete at byte 3 * (64 + 1 + 4080) =
  // 12435, inside the piece that starts at 12288.
  for (; fed < wire.size() && ok; fed += 512) ok = icy.Feed(wire.data() + fed, std::min<size_t>(512, wire.size() - fed), &audio);
  EXPECT_FALSE(ok);
  EXPECT_EQ(icy.bad_blocks(), 3);
  // Only the three intervals before the bad blocks may come out, 192 bytes; the claimed metadata
  // must not leak into the audio.
  EXPECT_LE(audio.size(), 3u * metaint);
  EXPECT_FALSE(icy.TakeTitle());
}

TEST(IcyStream, OneBadBlockAmongGoodOnesIsForgiven) {
  const uint32_t metaint = 32;
  IcyStream icy(metaint);
  std::vector<uint8_t> audio, wire;
  Append(&wire, Audio(metaint, 0));
  // Length 1 announces 16 bytes, and the control bytes that follow cannot be metadata.
  wire.push_back(1);
  Append(&wire, std::vector<uint8_t>(16, 0x03));
  Append(&wire, Audio(metaint, 0));
  Append(&wire, Block("StreamTitle='Back';"));
  ASSERT_TRUE(icy.Feed(wire.data(), wire.size(), &audio));
  EXPECT_EQ(icy.TakeTitle(), std::optional<std::string>("Back"));
  // The good block set the count back to 0, so only bad blocks in a row add up to the limit.
  EXPECT_EQ(icy.bad_blocks(), 0);
}

}  // namespace
