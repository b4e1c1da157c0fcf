/*
 * Turns a path or a byte stream into a PcmSource, or into facts about the file without playing it.
 * Probing and opening both try the platform's decoders first, then fall back to the readers here,
 * which pick WAV or MP3 by content. The WAV reader works out each file offset from a frame
 * counter; the MP3 reader pulls bytes through an ACM stream into a small store of decoded samples
 * that Read copies from. An MP3 source yields nothing until its stream has been opened, and a seek
 * replaces that stream. Read and Seek share position state without a lock, so they belong on one
 * thread at a time.
 */
#include "plugins/decoder/sources_win.h"

#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/text_codec_win.h"
#include "plugins/decoder/decoder_texts.h"
#include "plugins/decoder/mf/platform_source_win.h"
#include "plugins/decoder/pcm.h"

namespace quor {

// Null when the file cannot be opened or measured. The size is taken once here and bounds every
// later read, so bytes appended afterwards are not seen.
std::unique_ptr<FileBytes> FileBytes::Open(const std::string& ansi_path) {
  HANDLE h = CreateFileA(ansi_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    return nullptr;
  }
  auto f = std::unique_ptr<FileBytes>(new FileBytes);
  f->file_ = h;
  f->size_ = static_cast<uint64_t>(size.QuadPart);
  return f;
}

FileBytes::~FileBytes() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

// The offset travels in the OVERLAPPED structure, so no read depends on where the previous one
// stopped. A request crossing the end is shortened: offset 990 in a 1000-byte file with n = 100
// reads 10 bytes. A failed read returns 0, which callers cannot tell from the end of the file.
size_t FileBytes::ReadAt(uint64_t offset, void* out, size_t n) const {
  if (offset >= size_) return 0;
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
  if (!ReadFile(file_, out, static_cast<DWORD>(n), &got, &ov)) return 0;
  return got;
}

namespace {

// Tag text is UTF-8 or GBK bytes; either is shown in the system's code page as far as it goes.
std::string TagToAnsi(const std::string& text, bool utf8) {
  if (utf8) return codec::Utf8ToAnsi(text);
  // Code page 936 is GBK, so on such a system the bytes are already in the form wanted.
  if (text.empty() || GetACP() == 936) return text;
  // With a null buffer this call only measures; text that cannot be converted is returned as it
  // came.
  const int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return text;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return codec::WideToAnsi(wide);
}

class WavSource : public PcmSource {
 public:
  WavSource(std::unique_ptr<FileBytes> file, const WavInfo& info)
      : file_(std::move(file)), info_(info) {}
  int Channels() const override { return info_.channels; }
  int Rate() const override { return static_cast<int>(info_.sample_rate); }
  uint32_t LengthMs() const override { return info_.LengthMs(); }
  size_t Read(int16_t* out, size_t frames) override {
    // frame_ never passes Frames(), since Read advances by at most `left` and Seek clamps, so this
    // unsigned subtraction cannot wrap.
    const uint64_t left = info_.Frames() - frame_;
    frames = static_cast<size_t>(std::min<uint64_t>(frames, left));
    if (frames == 0) return 0;
    raw_.resize(frames * info_.block_align);
    size_t got = file_->ReadAt(info_.data_offset + frame_ * info_.block_align, raw_.data(),
                               raw_.size());
    frames = got / info_.block_align;  // a file cut short while playing ends here
    ToInt16(raw_.data(), info_.bits, info_.channels, frames, out);
    frame_ += frames;
    return frames;
  }
  // Rounds down to a whole frame and reports that frame's time, which may be slightly below the
  // request: 1 ms at 44100 Hz gives frame 44, reported as 0 ms. Probe has already refused a zero
  // sample rate.
  uint32_t Seek(uint32_t ms) override {
    frame_ = std::min<uint64_t>(static_cast<uint64_t>(ms) * info_.sample_rate / 1000,
                                info_.Frames());
    return static_cast<uint32_t>(frame_ * 1000 / info_.sample_rate);
  }

 private:
  std::unique_ptr<FileBytes> file_;
  WavInfo info_;
  uint64_t frame_ = 0;
  std::vector<uint8_t> raw_;
};

// Layer III through the system's MP3 codec: whole frames in, 16-bit PCM out.
class Mp3Source : public PcmSource {
 public:
  // Only sets the starting position; OpenStream must succeed before Read can decode.
  Mp3Source(std::unique_ptr<ByteSource> file, const Mp3Info& info)
      : file_(std::move(file)), info_(info), cursor_(info.audio_offset) {
    FromTheStart();
  }
  ~Mp3Source() override { CloseStream(); }

  // Opens the codec from the first frame's header, with output of the same rate and channel count.
  // On failure stream_ is left null, which the other methods take to mean that there is no stream.
  // The caller closes an earlier stream first, because this overwrites the handle and the buffers.
  bool OpenStream() {
    const Mp3Header& h = info_.first;
    MPEGLAYER3WAVEFORMAT in{};
    in.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    in.wfx.nChannels = static_cast<WORD>(h.channels);
    in.wfx.nSamplesPerSec = static_cast<DWORD>(h.sample_rate);
    // Kilobits to bytes per second: 128 kbps * 125 = 16000.
    in.wfx.nAvgBytesPerSec = static_cast<DWORD>(h.bitrate_kbps * 125);
    in.wfx.nBlockAlign = 1;
    in.wfx.wBitsPerSample = 0;
    in.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    in.wID = MPEGLAYER3_ID_MPEG;
    in.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    in.nBlockSize = static_cast<WORD>(h.frame_bytes);
    in.nFramesPerBlock = 1;
    in.nCodecDelay = 0;
    WAVEFORMATEX out{};
    out.wFormatTag = WAVE_FORMAT_PCM;
    out.nChannels = static_cast<WORD>(h.channels);
    out.nSamplesPerSec = static_cast<DWORD>(h.sample_rate);
    out.wBitsPerSample = 16;
    out.nBlockAlign = static_cast<WORD>(2 * h.channels);
    out.nAvgBytesPerSec = out.nSamplesPerSec * out.nBlockAlign;
    if (acmStreamOpen(&stream_, nullptr, &in.wfx, &out, nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != 0) {
      stream_ = nullptr;
      return false;
    }
    in_.assign(kInBytes, 0);
    DWORD out_bytes = 0;
    if (acmStreamSize(stream_, kInBytes, &out_bytes, ACM_STREAMSIZEF_SOURCE) != 0 || out_bytes == 0)
      out_bytes = kInBytes * 32;
    out_.assign(out_bytes, 0);
    hdr_ = ACMSTREAMHEADER{};
    hdr_.cbStruct = sizeof hdr_;
    // The prepared header keeps raw pointers into in_ and out_, so neither vector may be resized
    // until CloseStream has unprepared it.
    hdr_.pbSrc = in_.data();
    hdr_.cbSrcLength = kInBytes;
    hdr_.pbDst = out_.data();
    hdr_.cbDstLength = out_bytes;
    if (acmStreamPrepareHeader(stream_, &hdr_, 0) != 0) {
      CloseStream();
      return false;
    }
    // Input left over from an earlier stream is forgotten, and the next conversion is marked as
    // the start of a new one.
    in_used_ = 0;
    first_ = true;
    return true;
  }

  int Channels() const override { return info_.first.channels; }
  int Rate() const override { return info_.first.sample_rate; }
  uint32_t LengthMs() const override { return info_.length_ms; }

  // Loops over three steps: drop what skip_ still asks for, copy decoded samples, decode more when
  // none are left. skip_, left_ and done count frames, while pending_pos_ counts single samples.
  // With skip_ = 1105 and 2304 stereo samples pending, pending_pos_ moves to 2210 and 47 frames
  // remain to be copied. Capping by left_ is what cuts the encoder's padding off the end.
  size_t Read(int16_t* out, size_t frames) override {
    const size_t ch = static_cast<size_t>(Channels());
    size_t done = 0;
    frames = static_cast<size_t>(std::min<uint64_t>(frames, left_));
    while (done < frames) {
      if (skip_ > 0 && pending_pos_ < pending_.size()) {
        const size_t k = static_cast<size_t>(std::min<uint64_t>(skip_, (pending_.size() - pending_pos_) / ch));
        pending_pos_ += k * ch;
        skip_ -= k;
        continue;
      }
      if (pending_pos_ < pending_.size()) {
        size_t k = std::min((pending_.size() - pending_pos_) / ch, frames - done);
        std::memcpy(out + done * ch, pending_.data() + pending_pos_, k * ch * sizeof(int16_t));
        pending_pos_ += k * ch;
        done += k;
        continue;
      }
      if (!Decode()) break;
    }
    left_ -= done;
    return done;
  }

  // The time gives an estimated byte offset, and FindFrame then looks for a real frame from there;
  // finding none counts as the end. The result is the requested time clamped to the length, not
  // the exact time of the frame found.
  uint32_t Seek(uint32_t ms) override {
    pending_.clear();
    pending_pos_ = 0;
    uint64_t at = Mp3SeekOffset(info_, ms);
    auto frame = FindFrame(*file_, at, info_.audio_end);
    cursor_ = frame ? *frame : info_.audio_end;
    // Back at the first frame, the tag frame and the delay have to be skipped again, just as on a
    // fresh start.
    if (cursor_ == info_.audio_offset) {
      FromTheStart();
    } else {
      skip_ = 0;
      // The music left is counted from the requested time: 10000 ms at 44100 Hz is frame 441000.
      // Without trimming, the total is so large that left_ sets no practical limit.
      const uint64_t at = static_cast<uint64_t>(ms) * Rate() / 1000;
      left_ = MusicSamples() > at ? MusicSamples() - at : 0;
    }
    // The codec keeps state across frames; a fresh stream starts cleanly at the new frame.
    CloseStream();
    // At the end no stream is opened, so Decode fails at once and Read returns 0.
    if (cursor_ < info_.audio_end) OpenStream();
    return std::min(ms, info_.length_ms);
  }

 private:
  static constexpr DWORD kInBytes = 16384;

  // Where the encoder's tag gives its delay and padding, only the music is played: the frame
  // holding the tag is not given to the codec (the system's codec plays it as a frame of
  // silence), the delay and the decoder's own 529 samples are dropped at the start, the padding
  // at the end.
  static constexpr uint64_t kDecoderDelay = 529;
  bool Trimmed() const { return info_.encoder_delay > 0 || info_.encoder_padding > 0; }
  // Length of the music in frames, without delay and padding: 1000 MP3 frames of 1152, less 576
  // and 1000, leave 1150424. UINT64_MAX stands for unknown, and the track then ends with its data.
  uint64_t MusicSamples() const {
    if (!Trimmed()) return UINT64_MAX;
    return uint64_t{info_.frames} * info_.first.samples_per_frame - info_.encoder_delay -
           info_.encoder_padding;
  }
  // Without trimming cursor_ is left alone, so both callers must already have it at audio_offset.
  // With a delay of 576, skip_ becomes 576 + 529 = 1105.
  void FromTheStart() {
    skip_ = 0;
    left_ = MusicSamples();
    if (!Trimmed()) return;
    cursor_ = info_.audio_offset + info_.first.frame_bytes;
    skip_ = info_.encoder_delay + kDecoderDelay;
  }

  void CloseStream() {
    if (!stream_) return;
    // Decode lowers this length to the bytes at hand, but ACM wants a header unprepared with the
    // length it was prepared with.
    hdr_.cbSrcLength = kInBytes;
    acmStreamUnprepareHeader(stream_, &hdr_, 0);
    acmStreamClose(stream_, 0);
    stream_ = nullptr;
  }

  // One conversion; false when nothing more comes out.
  bool Decode() {
    if (!stream_) return false;
    // A conversion may take input and give no sound yet, so a few rounds are allowed before giving
    // up.
    for (int tries = 0; tries < 4; ++tries) {
      // Top up the input from the file.
      if (in_used_ < kInBytes && cursor_ < info_.audio_end) {
        size_t want = static_cast<size_t>(
            std::min<uint64_t>(kInBytes - in_used_, info_.audio_end - cursor_));
        size_t got = file_->ReadAt(cursor_, in_.data() + in_used_, want);
        cursor_ += got;
        in_used_ += static_cast<DWORD>(got);
        // An empty read, whether end or failure, is treated as the end of the audio. For a network
        // stream, whose audio_end is UINT64_MAX, this is how the end is noticed.
        if (got == 0) cursor_ = info_.audio_end;
      }
      if (in_used_ == 0) return false;
      const bool last = cursor_ >= info_.audio_end;
      hdr_.cbSrcLength = in_used_;
      hdr_.cbSrcLengthUsed = 0;
      hdr_.cbDstLengthUsed = 0;
      // Block alignment makes the codec leave an incomplete block unread for the next round. On
      // the last input the flag is removed so that the tail is converted too.
      DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN;
      if (first_) flags |= ACM_STREAMCONVERTF_START;
      if (last) flags = (flags & ~ACM_STREAMCONVERTF_BLOCKALIGN) | ACM_STREAMCONVERTF_END;
      first_ = false;
      if (acmStreamConvert(stream_, &hdr_, flags) != 0) return false;
      DWORD used = std::min(hdr_.cbSrcLengthUsed, in_used_);
      // No progress on the last input means the remaining bytes cannot be decoded, so they are
      // dropped and the audio ends.
      if (used == 0 && hdr_.cbDstLengthUsed == 0 && last) {
        in_used_ = 0;
        return false;
      }
      // Unread bytes move to the front for the next top-up: 16384 held and 16302 used keeps 82.
      // The ranges may overlap, hence memmove.
      std::memmove(in_.data(), in_.data() + used, in_used_ - used);
      in_used_ -= used;
      if (used == 0 && hdr_.cbDstLengthUsed == 0 && in_used_ == kInBytes) {
        in_used_ = 0;  // the codec refuses this block: drop it rather than spin
      }
      if (hdr_.cbDstLengthUsed > 0) {
        // Replacing the store loses nothing, because Read decodes only once it is used up. The
        // codec reports bytes, two to a sample.
        pending_.assign(reinterpret_cast<int16_t*>(out_.data()),
                        reinterpret_cast<int16_t*>(out_.data()) + hdr_.cbDstLengthUsed / 2);
        pending_pos_ = 0;
        return true;
      }
      if (last && in_used_ == 0) return false;
    }
    return false;
  }

  std::unique_ptr<ByteSource> file_;
  Mp3Info info_;
  // The next byte to fetch from file_; the in_used_ bytes waiting in in_ come before it.
  uint64_t cursor_;
  HACMSTREAM stream_ = nullptr;
  ACMSTREAMHEADER hdr_{};
  std::vector<uint8_t> in_, out_;
  DWORD in_used_ = 0;
  bool first_ = true;
  std::vector<int16_t> pending_;
  size_t pending_pos_ = 0;
  uint64_t skip_ = 0;           // samples still to drop before the music
  uint64_t left_ = UINT64_MAX;  // samples until the music ends
};

// Chooses by content, not by name: a WAV named .mp3 still plays.
bool LooksLikeWav(const ByteSource& b) {
  uint8_t head[12];
  return b.ReadAt(0, head, 12) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
         std::memcmp(head + 8, "WAVE", 4) == 0;
}

// Fills only the one of `wav` and `mp3` that matches the content. Whatever lacks a WAV header goes
// to the MP3 parser, which decides whether it is playable.
MediaFacts Probe(const ByteSource& bytes, WavInfo* wav, Mp3Info* mp3) {
  MediaFacts f;
  if (LooksLikeWav(bytes)) {
    f.kind = "WAV";
    *wav = ParseWav(bytes);
    if (!wav->ok) {
      f.error = wav->error;
      return f;
    }
    f.rate = static_cast<int>(wav->sample_rate);
    f.channels = wav->channels;
    f.bits = wav->bits;
    // 44100 Hz with 4-byte frames gives 44100 * 4 * 8 / 1000 = 1411 kbps.
    f.kbps = static_cast<int>(static_cast<uint64_t>(wav->sample_rate) * wav->block_align * 8 / 1000);
    f.length_ms = wav->LengthMs();
    f.ok = true;
    return f;
  }
  f.kind = "MP3";
  *mp3 = ParseMp3(bytes);
  // Tags are copied before the check below, so an unplayable MP3 can still show its title and
  // artist.
  f.title_ansi = TagToAnsi(mp3->tags.title, mp3->tags.title_utf8);
  f.artist_ansi = TagToAnsi(mp3->tags.artist, mp3->tags.artist_utf8);
  if (!mp3->ok) {
    f.error = mp3->error;
    return f;
  }
  f.rate = mp3->first.sample_rate;
  f.channels = mp3->first.channels;
  f.bits = 16;
  f.kbps = mp3->average_kbps;
  f.vbr = mp3->vbr;
  f.frame_kbps = mp3->first.bitrate_kbps;
  f.length_ms = mp3->length_ms;
  f.ok = f.length_ms > 0;
  if (!f.ok) f.error = "no audio";
  return f;
}

}  // namespace

MediaFacts ProbeFile(const std::string& ansi_path) {
  // The system's decoders first for their formats; our readers take what they refuse (a WAV or
  // an MP3 under another name plays all the same).
  MediaFacts platform;
  if (mf::HandlesPath(ansi_path)) {
    platform = mf::ProbePlatform(ansi_path);
    if (platform.ok) return platform;
  }
  MediaFacts f;
  auto bytes = FileBytes::Open(ansi_path);
  if (!bytes) {
    f.error = "cannot open the file";
    return f;
  }
  WavInfo wav;
  Mp3Info mp3;
  f = Probe(*bytes, &wav, &mp3);
  // When both ways fail, the platform's answer is preferred if it at least named a kind.
  return !f.ok && !platform.kind.empty() ? platform : f;
}

std::unique_ptr<PcmSource> OpenSource(const std::string& ansi_path, MediaFacts* facts) {
  MediaFacts platform;
  if (mf::HandlesPath(ansi_path)) {
    if (auto src = mf::OpenPlatformSource(ansi_path, &platform)) {
      *facts = platform;
      return src;
    }
  }
  auto bytes = FileBytes::Open(ansi_path);
  if (!bytes) {
    *facts = MediaFacts{};
    facts->error = "cannot open the file";
    return nullptr;
  }
  WavInfo wav;
  Mp3Info mp3;
  *facts = Probe(*bytes, &wav, &mp3);
  if (!facts->ok) {
    if (!platform.kind.empty()) *facts = platform;  // its reason, not our readers'
    return nullptr;
  }
  // Probing read by explicit offsets, so the same open file passes to the source with nothing to
  // rewind.
  if (facts->kind == "WAV") return std::make_unique<WavSource>(std::move(bytes), wav);
  auto src = std::make_unique<Mp3Source>(std::move(bytes), mp3);
  // Opening the stream is also the test for a codec, so facts that were good until now are turned
  // into a failure.
  if (!src->OpenStream()) {
    facts->ok = false;
    facts->error = "the system has no MP3 codec";
    return nullptr;
  }
  return src;
}

std::unique_ptr<PcmSource> OpenMp3Stream(std::unique_ptr<ByteSource> bytes, const Mp3Header& first,
                                         uint32_t length_ms) {
  Mp3Info info;
  info.ok = true;
  info.first = first;
  info.audio_offset = 0;
  // No byte count can reach this end; an empty read is what finishes the stream.
  info.audio_end = UINT64_MAX;
  info.length_ms = length_ms;
  info.average_kbps = first.bitrate_kbps;
  auto src = std::make_unique<Mp3Source>(std::move(bytes), info);
  if (!src->OpenStream()) return nullptr;
  return src;
}

}  // namespace quor
