// Splits a station's byte stream into audio and ICY metadata blocks (one length byte times 16,
// every `metaint` audio bytes) and reads the StreamTitle out of the blocks. Memory is bounded by
// the format: a block holds at most 255 * 16 bytes, and the parser keeps at most one of them.
// One thread feeds one parser.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quor::net {

// The icy-metaint header's value; none when absent, not a number or beyond what a station sends.
std::optional<uint32_t> ParseMetaInt(const std::string& text);

// One metadata block read: metadata is text characters, then zero padding only. A block of
// metadata may carry no StreamTitle (StreamUrl alone); an empty title is a title.
struct MetaBlock {
  bool is_metadata = false;
  std::optional<std::string> title;
};
MetaBlock ParseMetaBlock(const uint8_t* block, size_t n);

class IcyStream {
 public:
  // metaint 0: no metadata, every byte is audio.
  explicit IcyStream(uint32_t metaint) : metaint_(metaint), left_(metaint) {}

  // Appends the audio bytes of `data` to `audio`. False once the stream has sent metadata that
  // is not metadata three times running (a lying block length shifts everything after it).
  bool Feed(const uint8_t* data, size_t n, std::vector<uint8_t>* audio);

  // The latest title that differs from the one before it, once.
  std::optional<std::string> TakeTitle();

  int bad_blocks() const { return bad_run_; }

 private:
  uint32_t metaint_;
  uint32_t left_;              // audio bytes before the next length byte
  bool in_meta_ = false;
  bool want_length_ = false;
  size_t meta_len_ = 0;
  std::vector<uint8_t> meta_;
  std::optional<std::string> title_;
  std::string last_title_;
  bool have_title_ = false;
  int bad_run_ = 0;
};

}  // namespace quor::net
