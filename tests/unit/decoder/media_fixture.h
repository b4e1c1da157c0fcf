// Builders of small media files with the quirks of real ones, shared by the native tests, the
// fuzz seeds and the Wine driver. Header-only, no Windows headers.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixture {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8 & 0xFF); }
inline void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
inline void PutText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }
inline void PutBe32(Bytes& b, uint32_t v) {
  b.push_back(v >> 24); b.push_back(v >> 16 & 0xFF); b.push_back(v >> 8 & 0xFF); b.push_back(v & 0xFF);
}

// One chunk, padded to even length as RIFF asks.
inline void Chunk(Bytes& b, const char* id, const Bytes& body, bool pad = true) {
  PutText(b, id);
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && (body.size() & 1)) b.push_back(0);
}

inline Bytes FmtPcm(int channels, int rate, int bits, bool extensible = false) {
  Bytes f;
  const int align = channels * bits / 8;
  Put16(f, extensible ? 0xFFFE : 1);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * align);
  Put16(f, align);
  Put16(f, bits);
  if (extensible) {
    Put16(f, 22);
    Put16(f, bits);
    Put32(f, channels == 2 ? 3 : 4);  // speaker mask
    const uint8_t pcm_guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.end(), pcm_guid, pcm_guid + 16);
  }
  return f;
}

// A sine tone of `ms` milliseconds as integer PCM of the given depth.
inline Bytes Tone(int channels, int rate, int bits, int ms, double hz = 440.0, double level = 0.5) {
  Bytes d;
  const int frames = static_cast<int>(static_cast<int64_t>(rate) * ms / 1000);
  for (int i = 0; i < frames; ++i) {
    const double v = level * std::sin(2 * 3.14159265358979323846 * hz * i / rate);
    for (int c = 0; c < channels; ++c) {
      const int32_t s = static_cast<int32_t>(std::lround(v * 2147483647.0));
      switch (bits) {
        case 8: d.push_back(static_cast<uint8_t>((s >> 24) + 128)); break;
        case 16: Put16(d, static_cast<uint32_t>(s >> 16)); break;
        case 24: d.push_back(s >> 8 & 0xFF); d.push_back(s >> 16 & 0xFF); d.push_back(s >> 24 & 0xFF); break;
        case 32: Put32(d, static_cast<uint32_t>(s)); break;
      }
    }
  }
  return d;
}

// RIFF/WAVE around chunks already laid out.
inline Bytes Riff(const Bytes& chunks) {
  Bytes b;
  PutText(b, "RIFF");
  Put32(b, static_cast<uint32_t>(chunks.size() + 4));
  PutText(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// The usual file: fmt then data.
inline Bytes Wav(int channels, int rate, int bits, int ms, double hz = 440.0) {
  Bytes c;
  Chunk(c, "fmt ", FmtPcm(channels, rate, bits));
  Chunk(c, "data", Tone(channels, rate, bits, ms, hz));
  return Riff(c);
}

// ---- MPEG audio ----

// A layer III frame header; the rest of the frame is zeros.
inline Bytes Mp3Frame(uint8_t b1, uint8_t b2, uint8_t b3, int frame_bytes) {
  Bytes f(static_cast<size_t>(frame_bytes), 0);
  f[0] = 0xFF; f[1] = b1; f[2] = b2; f[3] = b3;
  return f;
}

// ID3v2.3/2.4 tag with text frames (encoding byte included in `body`) and zero padding.
struct Id3Frame {
  std::string id;
  Bytes body;
};
inline Bytes Id3v2(int major, const std::vector<Id3Frame>& frames, int padding, bool footer = false) {
  Bytes body;
  for (const auto& f : frames) {
    PutText(body, f.id.c_str());
    const uint32_t n = static_cast<uint32_t>(f.body.size());
    if (major == 2) {
      body.push_back(n >> 16 & 0xFF); body.push_back(n >> 8 & 0xFF); body.push_back(n & 0xFF);
    } else if (major == 4) {
      body.push_back(n >> 21 & 0x7F); body.push_back(n >> 14 & 0x7F); body.push_back(n >> 7 & 0x7F); body.push_back(n & 0x7F);
    } else {
      PutBe32(body, n);
    }
    if (major != 2) { body.push_back(0); body.push_back(0); }
    body.insert(body.end(), f.body.begin(), f.body.end());
  }
  body.insert(body.end(), static_cast<size_t>(padding), 0);
  const uint32_t n = static_cast<uint32_t>(body.size());
  Bytes t;
  PutText(t, "ID3");
  t.push_back(static_cast<uint8_t>(major));
  t.push_back(0);
  t.push_back(footer ? 0x10 : 0);
  t.push_back(n >> 21 & 0x7F); t.push_back(n >> 14 & 0x7F); t.push_back(n >> 7 & 0x7F); t.push_back(n & 0x7F);
  t.insert(t.end(), body.begin(), body.end());
  if (footer) {
    const Bytes head(t.begin() + 3, t.begin() + 10);  // the footer repeats the header
    PutText(t, "3DI");
    t.insert(t.end(), head.begin(), head.end());
  }
  return t;
}

inline Bytes Latin(const char* s) {
  Bytes b{0};
  PutText(b, s);
  return b;
}

// An MPEG-1 128 kbit/s 44.1 kHz joint-stereo stream of `count` frames (417 bytes each),
// optionally led by a Xing (VBR) or Info (CBR) frame counting them.
inline Bytes Mp3Stream(int count, const char* vbr_tag = nullptr, bool with_toc = false) {
  Bytes s;
  if (vbr_tag) {
    Bytes x = Mp3Frame(0xFB, 0x90, 0x64, 417);
    size_t p = 4 + 32;
    std::memcpy(&x[p], vbr_tag, 4);
    Bytes fields;
    PutBe32(fields, with_toc ? 7 : 3);
    PutBe32(fields, static_cast<uint32_t>(count));
    PutBe32(fields, static_cast<uint32_t>((count + 1) * 417));
    if (with_toc)
      for (int i = 0; i < 100; ++i) fields.push_back(static_cast<uint8_t>(i * 256 / 100));
    std::memcpy(&x[p + 4], fields.data(), fields.size());
    s.insert(s.end(), x.begin(), x.end());
  }
  for (int i = 0; i < count; ++i) {
    Bytes f = Mp3Frame(0xFB, 0x90, 0x64, 417);
    s.insert(s.end(), f.begin(), f.end());
  }
  return s;
}

// An Info frame as lame writes it (frames, bytes, TOC and quality fields, then its own tag
// holding the encoder delay and padding), followed by `count` audio frames.
inline Bytes LameStream(int count, uint32_t delay, uint32_t padding, const char* encoder = "LAME3.100") {
  Bytes s = Mp3Frame(0xFB, 0x90, 0x64, 417);
  size_t p = 4 + 32;
  std::memcpy(&s[p], "Info", 4);
  Bytes fields;
  PutBe32(fields, 15);
  PutBe32(fields, static_cast<uint32_t>(count));
  PutBe32(fields, static_cast<uint32_t>((count + 1) * 417));
  for (int i = 0; i < 100; ++i) fields.push_back(static_cast<uint8_t>(i * 256 / 100));
  PutBe32(fields, 57);  // quality
  Bytes tag(36, 0);
  std::memcpy(tag.data(), encoder, std::min<size_t>(9, std::strlen(encoder)));
  tag[21] = static_cast<uint8_t>(delay >> 4);
  tag[22] = static_cast<uint8_t>((delay & 0x0F) << 4 | (padding >> 8 & 0x0F));
  tag[23] = static_cast<uint8_t>(padding & 0xFF);
  fields.insert(fields.end(), tag.begin(), tag.end());
  std::memcpy(&s[p + 4], fields.data(), fields.size());
  for (int i = 0; i < count; ++i) {
    Bytes f = Mp3Frame(0xFB, 0x90, 0x64, 417);
    s.insert(s.end(), f.begin(), f.end());
  }
  return s;
}

inline Bytes Id3v1(const char* title, const char* artist) {
  Bytes t(128, 0);
  std::memcpy(t.data(), "TAG", 3);
  std::memcpy(t.data() + 3, title, std::min<size_t>(30, std::strlen(title)));
  std::memcpy(t.data() + 33, artist, std::min<size_t>(30, std::strlen(artist)));
  return t;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace fixture
