// WAV files as writers leave them: the format and sample data are found among other chunks,
// and a file that cannot be played says why instead of playing noise.
#include <gtest/gtest.h>

#include "plugins/decoder/wav_format.h"
#include "tests/unit/decoder/media_fixture.h"

using namespace fixture;
using quor::MemorySource;
using quor::ParseWav;

namespace {

struct PlayableCase {
  const char* note;
  Bytes file;
  int channels, rate, bits;
  uint32_t length_ms;
  uint64_t data_offset;
};

Bytes OddOrder() {  // LIST and an odd-sized chunk (with its pad byte) before fmt, fact after
  Bytes c;
  Chunk(c, "LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0});
  Chunk(c, "junk", Bytes(5, 0x77));
  Chunk(c, "fmt ", FmtPcm(2, 48000, 24));
  Chunk(c, "fact", Bytes{0x80, 0xBB, 0, 0});
  Chunk(c, "data", Tone(2, 48000, 24, 1000));
  return Riff(c);
}

Bytes DataBeforeFmt() {
  Bytes c;
  Chunk(c, "data", Tone(1, 8000, 8, 500));
  Chunk(c, "fmt ", FmtPcm(1, 8000, 8));
  return Riff(c);
}

Bytes Extensible() {
  Bytes c;
  Chunk(c, "fmt ", FmtPcm(2, 44100, 16, true));
  Chunk(c, "data", Tone(2, 44100, 16, 2000));
  return Riff(c);
}

Bytes CutInData() {  // a download cut short: the data chunk claims 2 s, 1 s is there
  Bytes w = Wav(2, 22050, 16, 2000);
  w.resize(44 + 22050 * 4);
  return w;
}

Bytes OddTail() {  // data of 3 bytes short of a whole frame at the end: that frame is dropped
  Bytes c;
  Chunk(c, "fmt ", FmtPcm(2, 44100, 16));
  Bytes d = Tone(2, 44100, 16, 1000);
  d.resize(d.size() + 3, 0);
  Chunk(c, "data", d);
  return Riff(c);
}

TEST(WavFormat, FindsFormatAndSamplesInRealLayouts) {
  const PlayableCase cases[] = {
      {"plain 16-bit stereo", Wav(2, 44100, 16, 5000), 2, 44100, 16, 5000, 44},
      {"8-bit mono", Wav(1, 11025, 8, 3000), 1, 11025, 8, 3000, 44},
      {"24-bit mono", Wav(1, 96000, 24, 1500), 1, 96000, 24, 1500, 44},
      {"32-bit stereo", Wav(2, 32000, 32, 250), 2, 32000, 32, 250, 44},
      {"LIST, odd chunk with pad, fact", OddOrder(), 2, 48000, 24, 1000, 12 + 23 + 1 + 13 + 1 + 24 + 12 + 8},
      {"data before fmt", DataBeforeFmt(), 1, 8000, 8, 500, 20},
      {"WAVE_FORMAT_EXTENSIBLE", Extensible(), 2, 44100, 16, 2000, 12 + 8 + 40 + 8},
      {"cut short inside data", CutInData(), 2, 22050, 16, 1000, 44},
      {"partial last frame", OddTail(), 2, 44100, 16, 1000, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const auto w = ParseWav(MemorySource(c.file));
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.channels, c.channels);
    EXPECT_EQ(w.sample_rate, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(w.bits, c.bits);
    EXPECT_EQ(w.LengthMs(), c.length_ms);
    EXPECT_EQ(w.data_offset, c.data_offset);
    EXPECT_EQ(w.data_bytes % w.block_align, 0u);
  }
}

struct BadCase {
  const char* note;
  Bytes file;
};

Bytes WithFmt(const Bytes& fmt) {
  Bytes c;
  Chunk(c, "fmt ", fmt);
  Chunk(c, "data", Bytes(400, 0));
  return Riff(c);
}

Bytes LyingFmt(int channels, int rate, int bits, uint16_t tag = 1) {
  Bytes f = FmtPcm(2, 44100, 16);
  f[0] = tag & 0xFF; f[1] = tag >> 8;
  f[2] = static_cast<uint8_t>(channels); f[3] = 0;
  std::memcpy(&f[4], &rate, 4);
  f[14] = static_cast<uint8_t>(bits); f[15] = 0;
  return WithFmt(f);
}

TEST(WavFormat, RefusesWhatCannotBePlayed) {
  Bytes header_only = Wav(2, 44100, 16, 1000);
  header_only.resize(30);  // cut inside the fmt chunk
  Bytes huge_chunk = Riff({});
  PutText(huge_chunk, "LIST");
  Put32(huge_chunk, 0xFFFFFFF0u);  // a chunk claiming 4 GB runs past the end
  const BadCase cases[] = {
      {"empty", {}},
      {"random bytes", Bytes{0x12, 0x99, 0x01, 0xFF, 0x00, 0x42, 0x77, 0x13, 0x08, 0x66, 0x50, 0x31, 0x90}},
      {"RIFF but not WAVE", [] { Bytes b = Wav(1, 8000, 8, 10); std::memcpy(&b[8], "AVI ", 4); return b; }()},
      {"cut inside fmt", header_only},
      {"no data chunk", [] { Bytes c; Chunk(c, "fmt ", FmtPcm(1, 8000, 16)); return Riff(c); }()},
      {"no fmt chunk", [] { Bytes c; Chunk(c, "data", Bytes(100, 0)); return Riff(c); }()},
      {"zero channels", LyingFmt(0, 44100, 16)},
      {"six channels", LyingFmt(6, 44100, 16)},
      {"zero rate", LyingFmt(2, 0, 16)},
      {"12 bits", LyingFmt(2, 44100, 12)},
      {"compressed (ADPCM)", LyingFmt(2, 44100, 4, 2)},
      {"fmt shorter than 16 bytes", WithFmt(Bytes(10, 1))},
      {"chunk past the end", huge_chunk},
      {"empty data", [] { Bytes c; Chunk(c, "fmt ", FmtPcm(2, 44100, 16)); Chunk(c, "data", {}); return Riff(c); }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const auto w = ParseWav(MemorySource(c.file));
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    EXPECT_EQ(w.LengthMs(), 0u);
  }
}

// The block alignment a writer stored is not trusted: a wrong one would misalign every frame.
TEST(WavFormat, LyingBlockAlignIsDerivedFromChannelsAndBits) {
  Bytes f = FmtPcm(2, 44100, 16);
  f[12] = 3;  // claims 3 bytes per frame
  Bytes c;
  Chunk(c, "fmt ", f);
  Chunk(c, "data", Tone(2, 44100, 16, 1000));
  const auto w = ParseWav(MemorySource(Riff(c)));
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.block_align, 4);
  EXPECT_EQ(w.LengthMs(), 1000u);
}

// A file of a million tiny chunks before its samples is refused after a bounded walk, read in
// a few large pieces rather than one read per chunk; a real file's handful of chunks still plays.
TEST(WavFormat, ChunkWalkIsBoundedAndBuffered) {
  class CountingSource : public quor::ByteSource {
   public:
    explicit CountingSource(Bytes b) : mem_(std::move(b)) {}
    uint64_t Size() const override { return mem_.Size(); }
    size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
      ++reads;
      return mem_.ReadAt(offset, out, n);
    }
    mutable int reads = 0;

   private:
    quor::MemorySource mem_;
  };
  Bytes many;
  Chunk(many, "fmt ", FmtPcm(2, 44100, 16));
  for (int i = 0; i < 1000000; ++i) Chunk(many, "junk", {});
  Chunk(many, "data", Tone(2, 44100, 16, 100));
  CountingSource huge(Riff(many));
  auto w = quor::ParseWav(huge);
  EXPECT_FALSE(w.ok);
  EXPECT_LT(huge.reads, 10);

  Bytes some;
  for (int i = 0; i < 200; ++i) Chunk(some, "LIST", Bytes(3, 'x'));
  Chunk(some, "fmt ", FmtPcm(2, 44100, 16));
  Chunk(some, "data", Tone(2, 44100, 16, 100));
  CountingSource fine(Riff(some));
  auto ok = quor::ParseWav(fine);
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.LengthMs(), 100u);
  EXPECT_LT(fine.reads, 10);
}

}  // namespace
