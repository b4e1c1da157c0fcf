// RIFF/WAVE reading: finds the format and the sample data among whatever chunks a writer left
// (LIST, fact, bext, odd-sized chunks with their pad byte, a data chunk before fmt).
#pragma once
#include <cstdint>
#include <string>

#include "plugins/decoder/byte_source.h"

namespace quor {

struct WavInfo {
  bool ok = false;
  std::string error;         // why not, for the file information
  uint16_t channels = 0;     // 1 or 2
  uint32_t sample_rate = 0;  // 1000..384000
  uint16_t bits = 0;         // 8, 16, 24 or 32 (integer PCM)
  uint16_t block_align = 0;  // bytes per frame of all channels
  uint64_t data_offset = 0;
  uint64_t data_bytes = 0;   // whole frames only, clamped to the file
  uint64_t Frames() const { return block_align ? data_bytes / block_align : 0; }
  uint32_t LengthMs() const;
};

// Walks at most 1024 chunks, read through one buffered window.
WavInfo ParseWav(const ByteSource& src);

}  // namespace quor
