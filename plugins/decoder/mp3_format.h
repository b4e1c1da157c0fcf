// MPEG audio layer III: frame headers, the tags around the audio (ID3v2 at the front, with
// padding and an optional footer; ID3v1 at the end) and the length from a Xing/Info or VBRI
// header, else from the constant bit rate.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/decoder/byte_source.h"

namespace quor {

struct Mp3Header {
  int version = 0;  // 10 = MPEG-1, 20 = MPEG-2, 25 = MPEG-2.5
  int bitrate_kbps = 0;
  int sample_rate = 0;
  int channels = 0;
  bool padding = false;
  int frame_bytes = 0;
  int samples_per_frame = 0;  // 1152 (MPEG-1) or 576
  int side_info_bytes = 0;    // between the header and a Xing header
};

// A layer III header from four bytes; none for anything else (free format included).
std::optional<Mp3Header> ParseMp3Header(const uint8_t* p);

// Bytes of the ID3v2 tag at the start of `head` (header, body and footer), 0 when none.
uint64_t Id3v2Size(const uint8_t* head, size_t n);

struct Mp3Tags {
  std::string title, artist;
  bool title_utf8 = false, artist_utf8 = false;  // else GBK (code page 936) bytes as stored
};

// True when every byte above 0x7F is the first or second of a GB2312 pair (both 0xA1-0xFE);
// plain ASCII is true too.
bool LooksLikeGb2312(std::string_view text);
std::string Latin1ToUtf8(std::string_view text);
// UTF-16 of `n` bytes to UTF-8, up to the first zero character; a byte-order mark decides the
// byte order over `big_endian`, and a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const uint8_t* p, size_t n, bool big_endian);

// Title and artist from an ID3v2 tag (v2.2 to v2.4, whole bytes of the tag) .
Mp3Tags ReadId3v2(const uint8_t* tag, size_t n);
// Title and artist from a 128-byte ID3v1 tag.
Mp3Tags ReadId3v1(const uint8_t* tag);

struct Mp3Info {
  bool ok = false;
  std::string error;
  Mp3Header first;            // of the first audio frame
  uint64_t audio_offset = 0;  // first frame (the Xing/Info frame, when there is one)
  uint64_t audio_end = 0;     // before an ID3v1 tag
  bool vbr_header = false;    // Xing/Info/VBRI found
  bool vbr = false;           // Xing or VBRI (lame writes "Info" for constant bit rate)
  uint32_t frames = 0;        // from that header, else 0
  // From an encoder's tag after the Xing/Info fields (lame, libavcodec): silence the encoder
  // put before and after the audio, in samples; the length leaves them out.
  uint32_t encoder_delay = 0, encoder_padding = 0;
  bool has_toc = false;
  std::array<uint8_t, 100> toc{};
  uint32_t length_ms = 0;
  int average_kbps = 0;
  Mp3Tags tags;
};

// Reads tags and the first frames; a file is taken as MP3 only when two frames in a row agree.
// The audio ends where the frames stop (a damaged file's noise is not counted), and a
// Xing/VBRI frame count is used only when those bytes could hold that many frames.
Mp3Info ParseMp3(const ByteSource& src);

// File offset at which to resume for a position in milliseconds (from the TOC, else linear).
uint64_t Mp3SeekOffset(const Mp3Info& info, uint32_t ms);

// First offset at or after `from` where a frame starts that a second frame confirms (or that
// reaches the end of the audio exactly); none when there is none in the next `window` bytes.
std::optional<uint64_t> FindFrame(const ByteSource& src, uint64_t from, uint64_t end,
                                  size_t window = 65536);

}  // namespace quor
