#include "plugins/decoder/wav_format.h"

#include <algorithm>

namespace quor {

uint32_t WavInfo::LengthMs() const {
  if (!ok || sample_rate == 0) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>(Frames() * 1000 / sample_rate, 0x7FFFFFFF));
}

namespace {

WavInfo Fail(const char* why) {
  WavInfo w;
  w.error = why;
  return w;
}

constexpr uint16_t kTagPcm = 1;
// Real writers put a handful of chunks before the samples (LIST, bext, iXML, JUNK, fact); a
// file of thousands is built to stall whoever walks it.
constexpr int kMaxChunks = 1024;
constexpr uint16_t kTagExtensible = 0xFFFE;

}  // namespace

WavInfo ParseWav(const ByteSource& src) {
  uint8_t head[12];
  if (src.ReadAt(0, head, 12) != 12) return Fail("too short for a WAV header");
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return Fail("not a RIFF/WAVE file");
  const uint64_t size = src.Size();
  // The RIFF size often lies (streams write 0 or 0xFFFFFFFF); the file's own size bounds the walk.
  WavInfo w;
  bool have_fmt = false, have_data = false;
  uint64_t pos = 12;
  WindowReader reader(src);
  int chunks = 0;
  while (pos + 8 <= size && !(have_fmt && have_data)) {
    if (++chunks > kMaxChunks) return Fail("too many chunks before the samples");
    const uint8_t* ch = reader.At(pos, 8);
    if (!ch) break;
    const uint32_t len = Le32(ch + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(ch, "fmt ", 4) == 0 && !have_fmt) {
      uint8_t f[40] = {};
      if (len < 16) return Fail("format chunk too short");
      size_t got = src.ReadAt(body, f, std::min<size_t>(len, sizeof f));
      if (got < 16) return Fail("format chunk cut off");
      uint16_t tag = Le16(f);
      if (tag == kTagExtensible) {
        // The sub-format GUID's first two bytes carry the real tag.
        if (len < 40 || got < 40) return Fail("extensible format chunk too short");
        tag = Le16(f + 24);
      }
      if (tag != kTagPcm) return Fail("not integer PCM");
      w.channels = Le16(f + 2);
      w.sample_rate = Le32(f + 4);
      w.block_align = Le16(f + 12);
      w.bits = Le16(f + 14);
      have_fmt = true;
    } else if (std::memcmp(ch, "data", 4) == 0 && !have_data) {
      w.data_offset = body;
      // A data length past the end of the file (a cut-off download, a header never finished)
      // plays what is there.
      w.data_bytes = std::min<uint64_t>(len, size - body);
      have_data = true;
    }
    pos = body + len + (len & 1);  // chunks are padded to even length
  }
  if (!have_fmt) return Fail("no format chunk");
  if (!have_data) return Fail("no data chunk");
  if (w.channels < 1 || w.channels > 2) return Fail("only mono and stereo are played");
  if (w.bits != 8 && w.bits != 16 && w.bits != 24 && w.bits != 32)
    return Fail("unsupported bits per sample");
  if (w.sample_rate < 1000 || w.sample_rate > 384000) return Fail("implausible sample rate");
  // The block alignment is derived rather than trusted: a lying value would misalign every frame.
  w.block_align = static_cast<uint16_t>(w.channels * (w.bits / 8));
  w.data_bytes -= w.data_bytes % w.block_align;
  if (w.data_bytes == 0) return Fail("no samples");
  w.ok = true;
  return w;
}

}  // namespace quor
