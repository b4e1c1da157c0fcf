// A bounds-checked little-endian view of file bytes, shared by the archive and bitmap readers.
// Callers check Has(offset, length) before reading; the view owns nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace skin {

class ByteView {
 public:
  explicit ByteView(std::span<const uint8_t> b) : b_(b) {}
  size_t size() const { return b_.size(); }
  bool Has(uint64_t offset, uint64_t length) const {
    return offset <= b_.size() && length <= b_.size() - offset;
  }
  uint8_t U8(size_t at) const { return b_[at]; }
  uint16_t U16(size_t at) const { return uint16_t(b_[at] | b_[at + 1] << 8); }
  uint32_t U32(size_t at) const { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }
  const uint8_t* At(size_t at) const { return b_.data() + at; }
  std::span<const uint8_t> Sub(size_t at, size_t length) const { return b_.subspan(at, length); }
  std::string Text(size_t at, size_t length) const {
    return std::string(reinterpret_cast<const char*>(b_.data() + at), length);
  }

 private:
  std::span<const uint8_t> b_;
};

}  // namespace skin
