// Builds ZIP archives in memory for tests, fuzz seeds and benchmarks: stored and deflated
// entries, data descriptors, and the lies a damaged or hostile archive tells (wrong CRC,
// wrong sizes, encryption flags, overlapping entries, ZIP64 and split-archive marks).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

std::vector<uint8_t> Bytes(std::string_view text);
std::vector<uint8_t> DeflateRaw(std::span<const uint8_t> data, int level = 6);
uint32_t Crc32(std::span<const uint8_t> data);

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> content;
  bool deflate = true;
  uint16_t flags = 0;                      // extra general-purpose flags (encrypted, UTF-8...)
  std::optional<uint16_t> method;          // another method number than stored / deflated
  bool descriptor = false;                 // sizes and CRC after the data (flag bit 3)
  std::optional<uint32_t> crc;             // a wrong CRC
  std::optional<uint32_t> declared_size;   // a wrong uncompressed size
};

struct ZipEnd {
  std::string comment;
  bool zip64_locator = false;  // a ZIP64 end locator before the end record
  uint16_t disk = 0;           // number of this disk (split archives)
};

class ZipWriter {
 public:
  void Add(const ZipEntry& entry);
  // An entry whose compressed data is given as is.
  void AddCompressed(std::string_view name, std::vector<uint8_t> compressed, uint16_t method, uint32_t crc,
                     uint64_t uncompressed_size);
  // One more directory record for the data of entry `index`, under another name.
  void AddAlias(size_t index, std::string_view name);
  std::vector<uint8_t> Finish(const ZipEnd& end = {});
  size_t directory_offset() const { return directory_offset_; }  // after Finish

 private:
  struct Record {
    std::string name;
    uint16_t flags, method;
    uint32_t crc, compressed, uncompressed, offset;
  };
  std::vector<uint8_t> out_;
  std::vector<Record> records_;
  size_t directory_offset_ = 0;
};

// One deflated entry of `size` zero bytes, made in chunks (1 GiB packs to about 1 MiB).
struct ZeroBomb {
  std::vector<uint8_t> compressed;
  uint32_t crc;
};
ZeroBomb DeflateZeros(uint64_t size);

}  // namespace fixture
