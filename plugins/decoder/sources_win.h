// PCM sources the playback thread pulls from: a WAV file read as it is, an MP3 file decoded
// through the system's Audio Compression Manager. Made and probed on the shell's thread, then
// owned and used by one playback thread only.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <memory>
#include <string>

#include "plugins/decoder/byte_source.h"
#include "plugins/decoder/mp3_format.h"
#include "plugins/decoder/wav_format.h"

namespace quor {

// A file's bytes through its handle; no copy of the file is kept.
class FileBytes : public ByteSource {
 public:
  static std::unique_ptr<FileBytes> Open(const std::string& ansi_path);
  ~FileBytes() override;
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override;

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  uint64_t size_ = 0;
};

class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual int Channels() const = 0;
  virtual int Rate() const = 0;
  virtual uint32_t LengthMs() const = 0;
  // Up to `frames` frames of 16-bit interleaved samples; 0 at the end.
  virtual size_t Read(int16_t* out, size_t frames) = 0;
  // Moves to a position; returns the position reached, in milliseconds.
  virtual uint32_t Seek(uint32_t ms) = 0;
};

// What a file is, for playing, for the display name and for the file information.
struct MediaFacts {
  bool ok = false;
  std::string kind;    // "WAV", "MP3" or a name from mf/media_formats.h
  std::string error;   // why it cannot be played
  int rate = 0, channels = 0, bits = 0, kbps = 0;
  bool vbr = false;
  int frame_kbps = 0;  // MP3: the first frame's bit rate (the stream's, at constant bit rate)
  uint32_t length_ms = 0;
  std::string title_ansi, artist_ansi;
};

MediaFacts ProbeFile(const std::string& ansi_path);

// A source ready to play, or null (with facts->error set) when the file cannot be played.
std::unique_ptr<PcmSource> OpenSource(const std::string& ansi_path, MediaFacts* facts);

// MP3 read in order from bytes that arrive (a network stream) starting at a frame like `first`;
// null when the system has no MP3 codec.
std::unique_ptr<PcmSource> OpenMp3Stream(std::unique_ptr<ByteSource> bytes, const Mp3Header& first,
                                         uint32_t length_ms);

}  // namespace quor
