// Random-access bytes of a media file, so the parsers run on a file or on memory alike.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quor {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies up to n bytes from offset; returns how many were copied (fewer at the end).
  virtual size_t ReadAt(uint64_t offset, void* out, size_t n) const = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override {
    if (offset >= bytes_.size()) return 0;
    size_t k = static_cast<size_t>(std::min<uint64_t>(n, bytes_.size() - offset));
    std::memcpy(out, bytes_.data() + offset, k);
    return k;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads through one window of the source, so that a walk over many small records near each
// other costs one read of the source per window rather than one per record.
class WindowReader {
 public:
  explicit WindowReader(const ByteSource& src, size_t window = 65536) : src_(src), cap_(window) {}
  // Pointer to n bytes at offset, valid until the next call; null when fewer remain.
  const uint8_t* At(uint64_t offset, size_t n) {
    if (n > cap_) return nullptr;
    if (offset < start_ || offset + n > start_ + buf_.size()) {
      buf_.resize(cap_);
      buf_.resize(src_.ReadAt(offset, buf_.data(), cap_));
      start_ = offset;
      ++reads_;
      if (buf_.size() < n) return nullptr;
    }
    return buf_.data() + (offset - start_);
  }
  size_t reads() const { return reads_; }

 private:
  const ByteSource& src_;
  size_t cap_;
  std::vector<uint8_t> buf_;
  uint64_t start_ = 0;
  size_t reads_ = 0;
};

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

}  // namespace quor
