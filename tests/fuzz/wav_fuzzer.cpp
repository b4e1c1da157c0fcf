// libFuzzer target: any bytes as a WAV file. Beyond the sanitizers' checks, what the playback
// side relies on is checked: the samples lie inside the file, in whole frames.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/decoder/pcm.h"
#include "plugins/decoder/wav_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const quor::MemorySource src(std::vector<uint8_t>(data, data + size));
  const quor::WavInfo w = quor::ParseWav(src);
  if (!w.ok) {
    if (w.error.empty() || w.LengthMs() != 0) std::abort();
    return 0;
  }
  if (w.data_offset + w.data_bytes > size) std::abort();
  if (w.block_align != w.channels * (w.bits / 8) || w.data_bytes % w.block_align) std::abort();
  const size_t frames = static_cast<size_t>(std::min<uint64_t>(w.Frames(), 4096));
  std::vector<int16_t> out(frames * w.channels);
  quor::ToInt16(data + w.data_offset, w.bits, w.channels, frames, out.data());
  quor::ApplyChannelChoice(out.data(), frames, w.channels, quor::ChannelChoice::Right);
  return 0;
}
