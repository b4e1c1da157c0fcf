// libFuzzer target: any bytes as an MP3 file (tags, frame search, VBR headers, seek offsets),
// and as an ID3v2 tag on its own.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/decoder/mp3_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quor::ReadId3v2(data, size);
  if (size >= 128) quor::ReadId3v1(data + size - 128);
  const quor::MemorySource src(std::vector<uint8_t>(data, data + size));
  const quor::Mp3Info info = quor::ParseMp3(src);
  if (!info.ok) return 0;
  if (info.audio_offset >= info.audio_end || info.audio_end > size) std::abort();
  const uint32_t probes[] = {0, 1, info.length_ms / 3, info.length_ms / 2, info.length_ms, 0xFFFFFFFFu};
  for (uint32_t ms : probes) {
    const uint64_t at = quor::Mp3SeekOffset(info, ms);
    if (at < info.audio_offset || at > info.audio_end) std::abort();
    auto frame = quor::FindFrame(src, at, info.audio_end, 4096);
    if (frame && (*frame < at || *frame >= info.audio_end)) std::abort();
  }
  return 0;
}
