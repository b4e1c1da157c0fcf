#include "plugins/decoder/mp3_format.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quor {

namespace {

constexpr int kBitrates[2][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},  // MPEG-1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},      // MPEG-2/2.5
};
constexpr int kRates[3] = {44100, 48000, 32000};

uint32_t SyncSafe(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] & 0x7F) << 21 | static_cast<uint32_t>(p[1] & 0x7F) << 14 |
         static_cast<uint32_t>(p[2] & 0x7F) << 7 | static_cast<uint32_t>(p[3] & 0x7F);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Legacy (encoding 0) text: the standard says Latin-1, but Chinese writers store GBK there.
// GBK is taken only when every byte above 0x7F pairs up as GB2312 (both bytes 0xA1-0xFE): a
// Latin-1 accent next to a space or a letter never does.
void ReadLegacyText(const uint8_t* p, size_t n, std::string* text, bool* utf8) {
  const std::string raw(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
  if (LooksLikeGb2312(raw)) {
    *text = raw;
    *utf8 = false;
  } else {
    *text = Latin1ToUtf8(raw);
    *utf8 = true;
  }
}

// A text frame's body: encoding byte then the text.
void ReadTextFrame(const uint8_t* p, size_t n, std::string* text, bool* utf8) {
  if (n < 1) return;
  const uint8_t enc = p[0];
  ++p; --n;
  switch (enc) {
    case 1: *text = Utf16ToUtf8(p, n, false); *utf8 = true; break;
    case 2: *text = Utf16ToUtf8(p, n, true); *utf8 = true; break;
    case 3: *text = std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n)); *utf8 = true; break;
    default: ReadLegacyText(p, n, text, utf8); break;
  }
  *text = TrimRight(*text);
}

}  // namespace

// UTF-16 (with or without a byte-order mark) to UTF-8.
std::string Utf16ToUtf8(const uint8_t* p, size_t n, bool big_endian) {
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) { big_endian = false; p += 2; n -= 2; }
  else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) { big_endian = true; p += 2; n -= 2; }
  std::string out;
  for (size_t i = 0; i + 1 < n; i += 2) {
    uint32_t c = big_endian ? (p[i] << 8 | p[i + 1]) : (p[i] | p[i + 1] << 8);
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
      uint32_t lo = big_endian ? (p[i + 2] << 8 | p[i + 3]) : (p[i + 2] | p[i + 3] << 8);
      if (lo >= 0xDC00 && lo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) { out += static_cast<char>(0xC0 | c >> 6); out += static_cast<char>(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool LooksLikeGb2312(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) continue;
    if (i + 1 >= text.size()) return false;
    const auto b2 = static_cast<uint8_t>(text[i + 1]);
    if (b < 0xA1 || b > 0xFE || b2 < 0xA1 || b2 > 0xFE) return false;
    ++i;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<Mp3Header> ParseMp3Header(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  const int ver_bits = p[1] >> 3 & 3;
  const int layer_bits = p[1] >> 1 & 3;
  if (ver_bits == 1 || layer_bits != 1) return std::nullopt;  // reserved version; layer III only
  const int br_index = p[2] >> 4;
  const int sr_index = p[2] >> 2 & 3;
  if (br_index == 0 || br_index == 15 || sr_index == 3) return std::nullopt;
  Mp3Header h;
  h.version = ver_bits == 3 ? 10 : ver_bits == 2 ? 20 : 25;
  h.bitrate_kbps = kBitrates[h.version == 10 ? 0 : 1][br_index];
  h.sample_rate = kRates[sr_index] / (h.version == 10 ? 1 : h.version == 20 ? 2 : 4);
  h.padding = (p[2] >> 1 & 1) != 0;
  h.channels = (p[3] >> 6) == 3 ? 1 : 2;
  h.samples_per_frame = h.version == 10 ? 1152 : 576;
  h.frame_bytes = (h.samples_per_frame / 8) * h.bitrate_kbps * 1000 / h.sample_rate + (h.padding ? 1 : 0);
  if (h.version == 10) h.side_info_bytes = h.channels == 1 ? 17 : 32;
  else h.side_info_bytes = h.channels == 1 ? 9 : 17;
  return h;
}

uint64_t Id3v2Size(const uint8_t* head, size_t n) {
  if (n < 10 || std::memcmp(head, "ID3", 3) != 0) return 0;
  if (head[3] == 0xFF || head[4] == 0xFF) return 0;
  if ((head[6] | head[7] | head[8] | head[9]) & 0x80) return 0;
  const bool footer = head[3] >= 4 && (head[5] & 0x10);
  return 10 + static_cast<uint64_t>(SyncSafe(head + 6)) + (footer ? 10 : 0);
}

Mp3Tags ReadId3v2(const uint8_t* tag, size_t n) {
  Mp3Tags t;
  if (Id3v2Size(tag, n) == 0) return t;
  const int major = tag[3];
  const uint8_t flags = tag[5];
  if (major < 2 || major > 4) return t;
  size_t end = std::min<size_t>(n, 10 + SyncSafe(tag + 6));
  std::vector<uint8_t> body(tag + 10, tag + end);
  // Whole-tag unsynchronisation (v2.2/v2.3): every 0xFF 0x00 stored for a 0xFF.
  if ((flags & 0x80) && major < 4) {
    std::vector<uint8_t> clean;
    clean.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
      clean.push_back(body[i]);
      if (body[i] == 0xFF && i + 1 < body.size() && body[i + 1] == 0) ++i;
    }
    body.swap(clean);
  }
  size_t pos = 0;
  if ((flags & 0x40) && major >= 3 && body.size() >= 4) {  // extended header
    uint32_t ext = major == 4 ? SyncSafe(body.data()) : Be32(body.data()) + 4;
    pos = ext;
  }
  const size_t head_len = major == 2 ? 6 : 10;
  while (pos + head_len <= body.size()) {
    const uint8_t* f = body.data() + pos;
    if (f[0] == 0) break;  // padding
    std::string id(reinterpret_cast<const char*>(f), major == 2 ? 3 : 4);
    uint32_t len = major == 2 ? (f[3] << 16 | f[4] << 8 | f[5])
                   : major == 4 ? SyncSafe(f + 4) : Be32(f + 4);
    if (len > body.size() - pos - head_len) break;
    const uint8_t* data = f + head_len;
    const bool compressed_or_encrypted =
        major == 3 ? (f[9] & 0xC0) != 0 : major == 4 ? (f[9] & 0x0C) != 0 : false;
    if (!compressed_or_encrypted) {
      if (id == "TIT2" || id == "TT2") ReadTextFrame(data, len, &t.title, &t.title_utf8);
      if (id == "TPE1" || id == "TP1") ReadTextFrame(data, len, &t.artist, &t.artist_utf8);
    }
    pos += head_len + len;
  }
  return t;
}

Mp3Tags ReadId3v1(const uint8_t* tag) {
  Mp3Tags t;
  if (std::memcmp(tag, "TAG", 3) != 0) return t;
  ReadLegacyText(tag + 3, 30, &t.title, &t.title_utf8);
  ReadLegacyText(tag + 33, 30, &t.artist, &t.artist_utf8);
  t.title = TrimRight(t.title);
  t.artist = TrimRight(t.artist);
  return t;
}

std::optional<uint64_t> FindFrame(const ByteSource& src, uint64_t from, uint64_t end,
                                  size_t window) {
  if (from >= end) return std::nullopt;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(window + 4, end - from));
  std::vector<uint8_t> buf(n);
  if (src.ReadAt(from, buf.data(), n) != n) return std::nullopt;
  for (size_t i = 0; i + 4 <= n; ++i) {
    if (buf[i] != 0xFF) continue;
    auto h = ParseMp3Header(&buf[i]);
    if (!h) continue;
    const uint64_t next = from + i + h->frame_bytes;
    if (next == end) return from + i;
    uint8_t nb[4];
    if (next + 4 > end) continue;
    if (next + 4 <= from + n) {
      std::memcpy(nb, &buf[static_cast<size_t>(next - from)], 4);
    } else if (src.ReadAt(next, nb, 4) != 4) {
      continue;
    }
    auto h2 = ParseMp3Header(nb);
    if (h2 && h2->version == h->version && h2->sample_rate == h->sample_rate) return from + i;
  }
  return std::nullopt;
}

namespace {

bool SameStream(const Mp3Header& a, const Mp3Header& b) {
  return a.version == b.version && a.sample_rate == b.sample_rate;
}

// Whether `count` frames follow one another from a frame found within 4 KB of `at` (or run
// into the end of the audio first).
bool ChainAt(const ByteSource& src, uint64_t at, uint64_t end, const Mp3Header& like, int count) {
  auto found = FindFrame(src, at, end, 4096);
  if (!found) return false;
  WindowReader r(src, 8192);
  uint64_t pos = *found;
  for (int i = 0; i < count && pos + 4 <= end; ++i) {
    const uint8_t* p = r.At(pos, 4);
    auto h = p ? ParseMp3Header(p) : std::nullopt;
    if (!h || !SameStream(*h, like)) return false;
    pos += h->frame_bytes;
  }
  return true;
}

// Follows frames from a frame start; returns where they stop: `end` when they run to it (a
// last frame cut short included), else the end of the last frame before bytes that are no
// audio. A little junk between frames is stepped over, as decoders do.
uint64_t WalkFrames(const ByteSource& src, uint64_t from, uint64_t end, const Mp3Header& like) {
  WindowReader r(src);
  uint64_t pos = from;
  while (pos + 4 <= end) {
    const uint8_t* p = r.At(pos, 4);
    auto h = p ? ParseMp3Header(p) : std::nullopt;
    if (h && SameStream(*h, like)) {
      pos += h->frame_bytes;
      continue;
    }
    auto again = FindFrame(src, pos, end, 2048);
    if (!again || !ChainAt(src, *again, end, like, 4)) return pos;
    pos = *again;
  }
  return end;
}

// Where the decodable audio ends. Small files are walked frame by frame; larger ones are
// sampled at sixteenths, and only the stretch where samples turn from frames to noise is
// searched and walked, so a damaged hour-long file costs a few dozen small reads.
uint64_t AudioEnd(const ByteSource& src, uint64_t first, uint64_t end, const Mp3Header& like) {
  constexpr uint64_t kWalkWhole = 256 * 1024;
  constexpr uint64_t kWalkStretch = 64 * 1024;
  constexpr int kSamples = 16;
  constexpr int kChain = 4;
  if (end - first <= kWalkWhole) return WalkFrames(src, first, end, like);
  const uint64_t span = end - first;
  auto sample = [&](int i) { return first + span * static_cast<uint64_t>(i) / kSamples; };
  int good = kSamples - 1;
  while (good > 0 && !ChainAt(src, sample(good), end, like, kChain)) --good;
  if (good == kSamples - 1) return end;
  uint64_t lo = sample(good), hi = sample(good + 1);
  while (hi - lo > kWalkStretch) {
    const uint64_t mid = lo + (hi - lo) / 2;
    (ChainAt(src, mid, end, like, kChain) ? lo : hi) = mid;
  }
  auto from = FindFrame(src, lo, end, 4096);
  return from ? WalkFrames(src, *from, end, like) : lo;
}

// Average frame sizes a stream of this kind can have, from its lowest to its highest bit rate.
void FrameBytesBounds(const Mp3Header& h, double* lo, double* hi) {
  const int* rates = kBitrates[h.version == 10 ? 0 : 1];
  const double per_kbps = h.samples_per_frame / 8.0 * 1000.0 / h.sample_rate;
  *lo = per_kbps * rates[1];
  *hi = per_kbps * rates[14] + 1;
}

// lame's tag (libavcodec writes the same layout): nine characters naming the encoder, then at
// byte 21 three bytes holding the delay and the padding, twelve bits each.
void ReadEncoderTag(const uint8_t* tag, size_t n, Mp3Info* info) {
  if (n < 24) return;
  if (std::memcmp(tag, "LAME", 4) != 0 && std::memcmp(tag, "Lavc", 4) != 0 &&
      std::memcmp(tag, "Lavf", 4) != 0)
    return;
  info->encoder_delay = static_cast<uint32_t>(tag[21]) << 4 | tag[22] >> 4;
  info->encoder_padding = static_cast<uint32_t>(tag[22] & 0x0F) << 8 | tag[23];
}

}  // namespace

Mp3Info ParseMp3(const ByteSource& src) {
  Mp3Info info;
  const uint64_t size = src.Size();
  uint64_t start = 0;
  // Tags may repeat (a writer that prepends instead of replacing); read the first, skip all.
  for (int guard = 0; guard < 8; ++guard) {
    uint8_t head[10];
    if (src.ReadAt(start, head, 10) != 10) break;
    uint64_t tag = Id3v2Size(head, 10);
    if (tag == 0) break;
    if (guard == 0 && tag <= (1u << 20)) {
      std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(tag, size - start)));
      src.ReadAt(start, bytes.data(), bytes.size());
      info.tags = ReadId3v2(bytes.data(), bytes.size());
    }
    start += tag;
  }
  info.audio_end = size;
  if (size >= 128) {
    uint8_t v1[128];
    if (src.ReadAt(size - 128, v1, 128) == 128 && std::memcmp(v1, "TAG", 3) == 0) {
      info.audio_end = size - 128;
      if (info.tags.title.empty() && info.tags.artist.empty()) info.tags = ReadId3v1(v1);
    }
  }
  auto first = FindFrame(src, start, info.audio_end);
  if (!first) {
    info.error = "no MPEG audio frames";
    return info;
  }
  info.audio_offset = *first;
  uint8_t fb[4];
  src.ReadAt(*first, fb, 4);
  info.first = *ParseMp3Header(fb);
  const Mp3Header& h = info.first;

  // A Xing/Info header sits after the side information of the first frame; VBRI at byte 36.
  std::vector<uint8_t> frame(static_cast<size_t>(h.frame_bytes));
  const size_t got = src.ReadAt(*first, frame.data(), frame.size());
  const size_t x = 4 + h.side_info_bytes;
  if (got >= x + 8 && (std::memcmp(&frame[x], "Xing", 4) == 0 || std::memcmp(&frame[x], "Info", 4) == 0)) {
    const uint32_t flags = Be32(&frame[x + 4]);
    size_t p = x + 8;
    if ((flags & 1) && p + 4 <= got) { info.frames = Be32(&frame[p]); p += 4; }
    if (flags & 2) p += 4;
    if ((flags & 4) && p + 100 <= got) {
      std::memcpy(info.toc.data(), &frame[p], 100);
      info.has_toc = true;
    }
    if (flags & 4) p += 100;
    if (flags & 8) p += 4;
    ReadEncoderTag(frame.data() + std::min(p, got), got - std::min(p, got), &info);
    info.vbr_header = true;
    info.vbr = frame[x] == 'X';
  } else if (got >= 36 + 18 && std::memcmp(&frame[36], "VBRI", 4) == 0) {
    info.frames = Be32(&frame[36 + 14]);
    info.vbr_header = true;
    info.vbr = true;
  }
  info.audio_end = AudioEnd(src, info.audio_offset, info.audio_end, h);
  const uint64_t audio_bytes = info.audio_end - info.audio_offset;
  if (info.frames > 0) {
    // A count the bytes cannot hold at any bit rate of the stream is a writer's error (or a
    // file cut short): the length then comes from the bytes, and the table goes with the count.
    double lo = 0, hi = 0;
    FrameBytesBounds(h, &lo, &hi);
    const double per_frame = static_cast<double>(audio_bytes) / info.frames;
    if (per_frame < lo * 0.95 || per_frame > hi * 1.05) {
      info.frames = 0;
      info.has_toc = false;
    }
  }
  if (info.frames > 0) {
    uint64_t samples = static_cast<uint64_t>(info.frames) * h.samples_per_frame;
    // The bit rate is that of the frames, delay and padding included.
    const uint64_t frames_ms = samples * 1000 / h.sample_rate;
    const uint64_t trimmed = uint64_t{info.encoder_delay} + info.encoder_padding;
    if (trimmed < samples) {
      samples -= trimmed;
    } else {
      info.encoder_delay = info.encoder_padding = 0;  // does not fit the frames: not believed
    }
    const uint64_t ms = samples * 1000 / h.sample_rate;
    info.length_ms = static_cast<uint32_t>(std::min<uint64_t>(ms, 0x7FFFFFFF));
    info.average_kbps = frames_ms ? static_cast<int>(audio_bytes * 8 / frames_ms) : h.bitrate_kbps;
  } else {
    info.average_kbps = h.bitrate_kbps;
    const uint64_t ms = audio_bytes * 8 / h.bitrate_kbps;
    info.length_ms = static_cast<uint32_t>(std::min<uint64_t>(ms, 0x7FFFFFFF));
  }
  info.ok = true;
  return info;
}

uint64_t Mp3SeekOffset(const Mp3Info& info, uint32_t ms) {
  const uint64_t bytes = info.audio_end - info.audio_offset;
  if (info.length_ms == 0 || ms == 0) return info.audio_offset;
  if (ms >= info.length_ms) return info.audio_end;
  if (info.has_toc) {
    // The table gives the byte share (of 256) at each whole percent of the length.
    const double pct = 100.0 * ms / info.length_ms;
    const int i = std::min(99, static_cast<int>(pct));
    const double a = info.toc[i];
    const double b = i < 99 ? info.toc[i + 1] : 256.0;
    const double share = (a + (b - a) * (pct - i)) / 256.0;
    return info.audio_offset + static_cast<uint64_t>(share * bytes);
  }
  return info.audio_offset + bytes * ms / info.length_ms;
}

}  // namespace quor
