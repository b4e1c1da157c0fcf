/*
 * Runs a small state machine over input cut at arbitrary points: audio bytes until left_ reaches
 * zero, one length byte, then that much metadata, then audio again. The state lives in members, so
 * a block may span several Feed calls. Finished blocks go through ParseMetaBlock, whose verdict
 * drives the count of bad blocks in a row and whose title waits in title_ until TakeTitle collects
 * it.
 */
#include "plugins/decoder/net/icy_stream.h"

#include <algorithm>

namespace quor::net {

namespace {
// Stations use 8192 or 16000; anything past this is not a station.
constexpr uint32_t kMaxMetaInt = 1u << 20;
constexpr size_t kMaxTitle = 1024;
constexpr int kBadRunLimit = 3;
}  // namespace

// Accepts one run of digits with blanks around it: "16000\r\n" gives 16000, while "16 000" gives
// none.
std::optional<uint32_t> ParseMetaInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == text.size()) return std::nullopt;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Checking after each digit keeps v small before the next multiplication, so a very long
    // number cannot overflow.
    if (v > kMaxMetaInt) return std::nullopt;
  }
  for (; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return std::nullopt;
  if (v == 0) return std::nullopt;
  return static_cast<uint32_t>(v);
}

MetaBlock ParseMetaBlock(const uint8_t* block, size_t n) {
  MetaBlock out;
  size_t text_end = 0;
  while (text_end < n && block[text_end] != 0) ++text_end;
  for (size_t i = text_end; i < n; ++i)
    if (block[i] != 0) return out;  // bytes after the padding: not a metadata block
  // Control characters mean the bytes are probably audio; values above 0x7F pass, since titles may
  // be in any encoding.
  for (size_t i = 0; i < text_end; ++i)
    if (block[i] < 0x20 && block[i] != '\t') return out;
  const std::string text(reinterpret_cast<const char*>(block), text_end);
  static const std::string kKey = "StreamTitle='";
  const size_t at = text.find(kKey);
  if (at == std::string::npos) {
    // Text without a title (StreamUrl alone) is metadata all the same; so is an empty block.
    out.is_metadata = text.empty() || text.find('=') != std::string::npos;
    return out;
  }
  const size_t from = at + kKey.size();
  // The title ends at "';" (a quote inside a title is common: "Guns N' Roses"), else at the
  // last quote.
  size_t end = text.find("';", from);
  // When the title is never closed, this finds the key's own opening quote, just before `from`,
  // and the next check rejects the block.
  if (end == std::string::npos) end = text.rfind('\'');
  if (end == std::string::npos || end < from) return out;
  std::string title = text.substr(from, std::min(end - from, kMaxTitle));
  while (!title.empty() && title.back() == ' ') title.pop_back();
  out.is_metadata = true;
  out.title = std::move(title);
  return out;
}

bool IcyStream::Feed(const uint8_t* data, size_t n, std::vector<uint8_t>* audio) {
  size_t i = 0;
  while (i < n) {
    if (metaint_ == 0) {
      audio->insert(audio->end(), data + i, data + n);
      return true;
    }
    if (!in_meta_ && !want_length_) {
      const size_t k = std::min<size_t>(left_, n - i);
      audio->insert(audio->end(), data + i, data + i + k);
      i += k;
      left_ -= static_cast<uint32_t>(k);
      if (left_ == 0) want_length_ = true;
      continue;
    }
    if (want_length_) {
      // A length byte of 3 announces 48 bytes; 0 means no block this time, so audio resumes at
      // once and bad_run_ stays as it was.
      meta_len_ = static_cast<size_t>(data[i++]) * 16;
      want_length_ = false;
      meta_.clear();
      if (meta_len_ == 0) {
        left_ = metaint_;
      } else {
        in_meta_ = true;
      }
      continue;
    }
    const size_t k = std::min(meta_len_ - meta_.size(), n - i);
    meta_.insert(meta_.end(), data + i, data + i + k);
    i += k;
    if (meta_.size() < meta_len_) continue;
    in_meta_ = false;
    left_ = metaint_;
    MetaBlock b = ParseMetaBlock(meta_.data(), meta_.size());
    meta_.clear();
    if (!b.is_metadata) {
      // Returns with the rest of `data` unread, though audio split off earlier in this call is
      // already in `audio`.
      if (++bad_run_ >= kBadRunLimit) return false;
      continue;
    }
    bad_run_ = 0;
    // have_title_ tells an empty first title from no title yet; without it, that one would equal
    // the initial last_title_ and go unreported.
    if (b.title && (!have_title_ || *b.title != last_title_)) {
      have_title_ = true;
      last_title_ = *b.title;
      title_ = *b.title;
    }
  }
  return true;
}

// The swap leaves title_ empty, so a second call gives none until another change; a newer title
// replaces one not yet taken.
std::optional<std::string> IcyStream::TakeTitle() {
  std::optional<std::string> t;
  t.swap(title_);
  return t;
}

}  // namespace quor::net
