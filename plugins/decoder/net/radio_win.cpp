/*
 * Fetches a network address on a detached thread, cuts the reply down to whole MP3 frames and
 * passes them through a ring to a decoder read elsewhere. Radio::Open builds a Station and starts
 * NetThread; there Run lets OpenFirst pick a candidate that answers, then has a Feeder pump each
 * connection and reconnects after a loss. Once enough is buffered, the Feeder leaves a PcmSource
 * in the Station for TakeSource to move out. The threads meet in that Station, through its ring,
 * its lock and its atomic cancelled flag. Stop sets the flag and does not wait for the network
 * thread.
 */
#include "plugins/decoder/net/radio_win.h"

#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/text_codec_win.h"
#include "plugins/decoder/mp3_format.h"
#include "plugins/decoder/net/byte_ring.h"
#include "plugins/decoder/net/frame_gate.h"
#include "plugins/decoder/net/icy_stream.h"
#include "plugins/decoder/net/net_rules.h"

namespace quor::net {

namespace {

// A few seconds: 12 s at 128 kbit/s, 5 s at 320 kbit/s.
constexpr size_t kRingBytes = 192 * 1024;
// Playback starts after 2 s of sound: at 128 kbit/s that is 16,000 bytes a second, so 32,000
// bytes.
constexpr int kPrebufferMs = 2000;
constexpr int kRebufferMs = 1000;
// Bytes the gate may drop without finding a first frame before the stream is given up as not MP3.
constexpr size_t kMaxSyncSearch = 64 * 1024;
constexpr DWORD kTimeoutMs = 10000;     // a stall longer than this is a lost connection
constexpr size_t kMaxHeaderChars = 1024;
// Once this much arrived after a new connection, the tries count starts again.
constexpr uint64_t kSteadyBytes = 64 * 1024;

const wchar_t kTellScheme[] =
    L"此解码器只播放 http:// 和 https:// 网络地址。\nThis decoder plays http:// and https:// addresses only.";
const wchar_t kTellBadAddress[] = L"网络地址无效。\nThe network address is not valid.";
// The 5 in this text repeats kMaxTries, and the one in kTellRedirects repeats kMaxRedirects:
// change them together.
const wchar_t kTellLost[] =
    L"电台连接中断，重试 5 次后仍未恢复，播放停止。\nThe station was lost and did not come back after 5 tries: playback stopped.";
const wchar_t kTellRedirects[] =
    L"网络地址转向次数过多，播放停止。\nThe address redirects too many times (more than 5): nothing plays.";
const wchar_t kTellDamaged[] =
    L"电台发送的数据已损坏，播放停止。\nThe station sends damaged data (wrong metadata lengths): playback stopped.";
const wchar_t kTellNotMp3[] = L"该网络地址不是 MP3 音频流。\nThis address is not an MP3 stream.";
const wchar_t kTellUnreachable[] = L"无法连接到该网络地址。\nThe address cannot be reached.";
const wchar_t kTellNoStation[] =
    L"电台列表中没有可以连接的 http:// 或 https:// 地址。\nThe station file lists no http:// or https:// stream that can be reached.";

// Addresses come from the shell in the ANSI code page.
std::wstring Wide(const std::string& ansi) { return codec::AnsiToWide(ansi); }

// An empty string is let through first, because MultiByteToWideChar returns 0 for zero length just
// as it does for bad bytes.
bool ValidUtf8(const std::string& s) {
  return s.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(),
                                          static_cast<int>(s.size()), nullptr, 0) > 0;
}

// Titles come as UTF-8 from most stations, as Latin-1 from old ones.
std::string TitleToAnsi(const std::string& raw) {
  // The strict test decides: a Latin-1 é is the lone byte E9, which is not valid UTF-8, so it
  // falls to the loop below and becomes U+00E9.
  if (ValidUtf8(raw)) return codec::Utf8ToAnsi(raw);
  std::wstring w;
  // Read as unsigned char, since a signed E9 would widen to FFE9.
  for (unsigned char c : raw) w += static_cast<wchar_t>(c);
  return codec::WideToAnsi(w);
}

}  // namespace

// What one opened address shares between the threads. Each side holds it by shared_ptr, so the
// ring and the event stay valid for a thread that is still using them after Stop.
struct Station {
  // The event is manual-reset: once Cancel sets it, each later Sleep returns at once too.
  Station() : ring(kRingBytes) { wake = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Station() { CloseHandle(wake); }

  void Cancel() {
    // Set before the ring and the event are touched, so a thread woken by either already sees the
    // flag.
    cancelled = true;
    ring.Cancel();
    SetEvent(wake);
  }
  // Ends the station with one message (none once stopped by the user).
  void Fail(const std::string& why, const wchar_t* tell_text) {
    {
      // The first failure wins and later ones return silently. The lock ends with this block,
      // before the callback runs, so a callback that asks for Name or Failure does not block on
      // it.
      std::lock_guard<std::mutex> g(lock);
      if (!failure.empty()) return;
      failure = why;
    }
    // Ends the refill wait in RingBytes::ReadAt, which would otherwise go on for bytes that no
    // longer come.
    ring.Finish();
    if (!cancelled && tell) tell(tell_text);
  }
  void SetTitle(const std::string& t) {
    std::lock_guard<std::mutex> g(lock);
    title = TitleToAnsi(t);
  }
  // Sleeps unless cancelled; false when cancelled.
  bool Sleep(int ms) { return WaitForSingleObject(wake, static_cast<DWORD>(ms)) == WAIT_TIMEOUT && !cancelled; }

  ByteRing ring;
  HANDLE wake = nullptr;
  std::atomic<bool> cancelled{false};
  Radio::Tell tell = nullptr;
  // Filled by Open before the thread starts and touched only by the network thread afterwards, so
  // it needs no lock; the same holds for candidates_listed.
  std::vector<std::string> candidates;
  bool candidates_listed = false;  // came from a station file already

  // Guards the title, name, failure, ready source and facts below.
  mutable std::mutex lock;
  std::string title, name, failure;
  std::unique_ptr<PcmSource> ready;
  MediaFacts facts;
};

namespace {

// The ring as bytes read in order; when it runs dry the reader waits for a second of audio
// before going on, so that a stall resumes smoothly instead of in crumbs.
class RingBytes : public ByteSource {
 public:
  RingBytes(std::shared_ptr<Station> s, size_t rebuffer) : s_(std::move(s)), rebuffer_(rebuffer) {}
  // The length of a stream is unknown, so the largest value keeps a reader from seeing an end by
  // size.
  uint64_t Size() const override { return UINT64_MAX; }
  // The offset is ignored: bytes leave in ring order, so the reader has to ask for them in
  // sequence.
  size_t ReadAt(uint64_t, void* out, size_t n) const override {
    ByteRing& ring = s_->ring;
    if (ring.Buffered() == 0) {
      // Waits in slices of 200 ms to look at both flags again. After a finish the rest is read
      // even if it is less than rebuffer_, so the tail is not held back.
      while (!ring.cancelled() && !ring.finished() &&
             !ring.WaitFor(rebuffer_, std::chrono::milliseconds(200))) {
      }
    }
    return ring.Read(static_cast<uint8_t*>(out), n);
  }

 private:
  std::shared_ptr<Station> s_;
  size_t rebuffer_;
};

// A live stream cannot seek: a seek leaves it where it is.
class StreamSource : public PcmSource {
 public:
  StreamSource(std::unique_ptr<PcmSource> inner, uint32_t length_ms)
      : inner_(std::move(inner)), length_ms_(length_ms) {}
  int Channels() const override { return inner_->Channels(); }
  int Rate() const override { return inner_->Rate(); }
  uint32_t LengthMs() const override { return length_ms_; }
  size_t Read(int16_t* out, size_t frames) override {
    const size_t n = inner_->Read(out, frames);
    frames_ += n;
    return n;
  }
  // The answer is the position by frames handed out so far: 441,000 frames at 44,100 Hz give
  // 10,000 ms.
  uint32_t Seek(uint32_t) override {
    return static_cast<uint32_t>(frames_ * 1000 / static_cast<uint64_t>(Rate()));
  }

 private:
  std::unique_ptr<PcmSource> inner_;
  uint32_t length_ms_;
  uint64_t frames_ = 0;
};

// There is no destructor, so whoever is done with a Response must call Close. It nulls both
// handles, which makes a second call harmless.
struct Handles {
  HINTERNET connect = nullptr, request = nullptr;
  void Close() {
    if (request) WinHttpCloseHandle(request);
    if (connect) WinHttpCloseHandle(connect);
    request = connect = nullptr;
  }
};

// Gives an empty string when the header is absent or does not fit the buffer; callers treat the
// two alike.
std::string QueryText(HINTERNET req, DWORD what, const wchar_t* name = WINHTTP_HEADER_NAME_BY_INDEX) {
  wchar_t buf[kMaxHeaderChars] = {};
  DWORD bytes = sizeof buf - sizeof(wchar_t);
  if (!WinHttpQueryHeaders(req, what, name, buf, &bytes, WINHTTP_NO_HEADER_INDEX)) return {};
  std::string out;
  // On success the byte count leaves out the terminator, so this covers the text alone. Characters
  // beyond ASCII turn into '?'.
  for (DWORD i = 0; i < bytes / sizeof(wchar_t); ++i)
    out += buf[i] < 0x80 ? static_cast<char>(buf[i]) : '?';
  return out;
}

struct Response {
  Handles h;
  Url url;
  int status = 0;
  std::string content_type, icy_name;
  uint64_t length = 0;   // of the body; 0 when not given
  bool ranges = false;
  uint32_t metaint = 0;
};

// Unreachable means no answer came; Refused means one came with an unusable status or a redirect
// that cannot be followed.
enum class Outcome { Ok, Cancelled, Unreachable, Refused, TooManyRedirects };

// One GET, following redirects ourselves (at most kMaxRedirects).
Outcome Get(Station& s, HINTERNET session, Url url, uint64_t from, Response* r) {
  // Hops 0 to 5 allow six requests: the first and five redirects. A redirect answered to hop 5
  // ends the chase.
  for (int hop = 0;; ++hop) {
    r->h.Close();
    if (s.cancelled) return Outcome::Cancelled;
    // Kept up to date per hop, so on success it holds the final address, whose path StationKindOf
    // examines and to which Run reconnects.
    r->url = url;
    r->h.connect = WinHttpConnect(session, Wide(url.host).c_str(), url.port, 0);
    if (!r->h.connect) return Outcome::Unreachable;
    r->h.request = WinHttpOpenRequest(r->h.connect, L"GET", Wide(url.path).c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      url.https ? WINHTTP_FLAG_SECURE : 0);
    if (!r->h.request) return Outcome::Unreachable;
    // Automatic redirects are turned off in both ways, so that each hop passes through
    // ResolveLocation and the hop count.
    DWORD off = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(r->h.request, WINHTTP_OPTION_DISABLE_FEATURE, &off, sizeof off);
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(r->h.request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    std::wstring headers = L"Icy-MetaData: 1\r\n";
    // An open-ended range: from = 5000 asks for "bytes=5000-", the rest of the body.
    if (from > 0) headers += L"Range: bytes=" + std::to_wstring(from) + L"-\r\n";
    if (!WinHttpSendRequest(r->h.request, headers.c_str(), static_cast<DWORD>(-1), nullptr, 0, 0, 0) ||
        !WinHttpReceiveResponse(r->h.request, nullptr))
      return s.cancelled ? Outcome::Cancelled : Outcome::Unreachable;
    if (s.cancelled) return Outcome::Cancelled;
    // Stays 0 if the query below fails, which then counts as Refused.
    DWORD status = 0, size = sizeof status;
    WinHttpQueryHeaders(r->h.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    r->status = static_cast<int>(status);
    if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
      const std::string location = QueryText(r->h.request, WINHTTP_QUERY_LOCATION);
      // Resolved against the current hop's address rather than the first, as a relative Location
      // requires.
      std::optional<Url> next = ResolveLocation(url, location);
      if (!next) return Outcome::Refused;
      if (hop >= kMaxRedirects) return Outcome::TooManyRedirects;
      url = *next;
      continue;
    }
    if (status != 200 && status != 206) return Outcome::Refused;
    r->content_type = QueryText(r->h.request, WINHTTP_QUERY_CONTENT_TYPE);
    r->icy_name = QueryText(r->h.request, WINHTTP_QUERY_CUSTOM, L"icy-name");
    if (auto m = ParseMetaInt(QueryText(r->h.request, WINHTTP_QUERY_CUSTOM, L"icy-metaint")))
      r->metaint = *m;
    const std::string length = QueryText(r->h.request, WINHTTP_QUERY_CONTENT_LENGTH);
    // Only digits, and at most 15 of them, are accepted, so stoull can neither throw nor overflow.
    // Anything else counts as no length, which makes Run treat the reply as a live stream.
    r->length = length.empty() || length.size() > 15 ||
                        length.find_first_not_of("0123456789") != std::string::npos
                    ? 0
                    : std::stoull(length);
    r->ranges = status == 206 || QueryText(r->h.request, WINHTTP_QUERY_ACCEPT_RANGES) == "bytes";
    return Outcome::Ok;
  }
}

// A station file's body, cut at kMaxStationFile.
std::string ReadBody(Station& s, HINTERNET req) {
  std::string body;
  char buf[4096];
  DWORD got = 0;
  while (!s.cancelled && body.size() < kMaxStationFile && WinHttpReadData(req, buf, sizeof buf, &got) && got > 0)
    body.append(buf, got);
  // The last chunk can overshoot: 65,000 bytes plus a chunk of 4,096 make 69,096, cut here to
  // 65,536.
  if (body.size() > kMaxStationFile) body.resize(kMaxStationFile);
  return body;
}

// Compares lower-cased prefixes, so "text/html; charset=utf-8" is caught as well. Unlisted or
// missing types pass, and the frame gate then decides from the bytes.
bool PlainlyNotMp3(const std::string& content_type) {
  std::string t = content_type;
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (const char* no : {"audio/aac", "audio/ogg", "application/ogg", "audio/flac", "audio/opus",
                         "video/", "text/html", "audio/x-ms-wma"})
    if (t.rfind(no, 0) == 0) return true;
  return false;
}

// One Feeder serves all connections of a Run. It keeps the frame gate, the tag state and the byte
// counts between them, so that a broken file can continue in mid-body.
class Feeder {
 public:
  explicit Feeder(std::shared_ptr<Station> s) : s_(std::move(s)) {}

  // Plays one connection until it ends. True when the body ended where its length said.
  enum class End { Complete, Dropped, Cancelled, Failed };
  // `discard`: body bytes already played, sent again by a server that cannot resume.
  End Pump(Response& r, bool resumed, uint64_t discard) {
    Station& s = *s_;
    // New for each connection, because the metadata interval is counted from the first byte of a
    // body.
    IcyStream icy(r.metaint);
    // A fresh start must not join half a frame of the old connection to the new one, and its body
    // may open with a tag again. A resumed file keeps this state, since its bytes continue the old
    // ones.
    if (!resumed) {
      gate_.Restart();
      head_.clear();
      id3_checked_ = false;
      id3_skip_ = 0;
    }
    uint64_t got_here = 0;
    std::vector<uint8_t> audio;
    audio.reserve(32 * 1024);
    uint8_t buf[16384];
    for (;;) {
      DWORD got = 0;
      if (!WinHttpReadData(r.h.request, buf, sizeof buf, &got)) return s.cancelled ? End::Cancelled : End::Dropped;
      if (s.cancelled) return End::Cancelled;
      // With a length of 1,000 and a resume at byte 600, another 400 bytes make this Complete. A
      // live stream has no length, so its end counts as Dropped and leads to a reconnect.
      if (got == 0)
        return body_length_ && body_done_ + got_here >= body_length_ ? End::Complete : End::Dropped;
      got_here += got;
      // The maximum keeps the mark from falling while a server resends from zero: after 50,000
      // bytes, a first chunk of 16,384 leaves it at 50,000, so another loss still discards the
      // right amount.
      if (body_length_) bytes_done_ = std::max(bytes_done_, body_done_ + got_here);
      DWORD from = 0;
      if (discard > 0) {
        // With 20,000 bytes to discard and full chunks of 16,384, the first chunk goes entirely
        // and the second loses 3,616.
        from = static_cast<DWORD>(std::min<uint64_t>(discard, got));
        discard -= from;
        if (from == got) continue;
      }
      if (got_here >= kSteadyBytes) steady_ = true;
      audio.clear();
      if (!icy.Feed(buf + from, got - from, &audio)) {
        s.Fail("the station sends damaged metadata", kTellDamaged);
        return End::Failed;
      }
      if (auto t = icy.TakeTitle()) s.SetTitle(*t);
      // False comes from a ring that takes no more or from a stream that is not MP3; in the latter
      // case Take has already reported the failure.
      if (!Take(audio)) return s.cancelled ? End::Cancelled : End::Failed;
      MaybeReady();
    }
  }
  // A new connection whose body starts at byte `from` of the whole.
  void Reconnected(uint64_t from, bool seamless) {
    // Offset that this connection's own count is added to. Without a seamless join the body is a
    // new one, so the skipped and received totals start over with it.
    body_done_ = from;
    if (!seamless) {
      bytes_done_ = skipped_ = 0;
      counted_lead_ = false;
    }
  }
  bool synced() const { return gate_.first().has_value(); }
  uint64_t bytes_done() const { return bytes_done_; }
  bool steady() const { return steady_; }
  void ClearSteady() { steady_ = false; }
  void SetLength(uint64_t body_bytes) { body_length_ = body_bytes; }
  void MaybeReadyAtEnd() { MaybeReady(true); }

 private:
  // Audio bytes of the connection into the ring: past an ID3v2 tag, whole frames only.
  bool Take(const std::vector<uint8_t>& audio) {
    Station& s = *s_;
    // The tag header may arrive split over chunks, so bytes gather in head_ until ten are there.
    // The flag is set before the inner call, which therefore goes past this block with all bytes
    // gathered.
    if (!id3_checked_) {
      // The first ten bytes say whether a tag comes first.
      head_.insert(head_.end(), audio.begin(), audio.end());
      if (head_.size() < 10) return true;
      id3_checked_ = true;
      id3_skip_ = Id3v2Size(head_.data(), head_.size());
      skipped_ += id3_skip_;
      std::vector<uint8_t> rest;
      rest.swap(head_);
      return Take(rest);
    }
    const uint8_t* p = audio.data();
    size_t n = audio.size();
    // A tag can span chunks: 50,000 bytes take three full chunks of 16,384 and 848 bytes of the
    // fourth.
    if (id3_skip_ > 0) {
      const size_t k = static_cast<size_t>(std::min<uint64_t>(id3_skip_, n));
      id3_skip_ -= k;
      p += k;
      n -= k;
    }
    frames_.clear();
    gate_.Feed(p, n, &frames_);
    if (!gate_.first()) {
      if (gate_.dropped() <= kMaxSyncSearch) return true;
      s.Fail("not an MP3 stream", kTellNotMp3);
      return false;
    }
    // Bytes dropped ahead of the first frame are not sound, so they are taken off the length
    // estimate, once per body.
    if (!counted_lead_) {
      counted_lead_ = true;
      skipped_ += gate_.dropped();
    }
    return frames_.empty() || s.ring.Write(frames_.data(), frames_.size());
  }

  // Makes the source a single time, even over reconnects, because that source keeps reading the
  // same ring. At the end of the stream the amount buffered no longer matters, so a very short
  // file still plays.
  void MaybeReady(bool at_end = false) {
    if (made_ || !gate_.first()) return;
    const Mp3Header* first = &*gate_.first();
    Station& s = *s_;
    // One kbit/s is 125 bytes a second. At 320 kbit/s the goal is 80,000 bytes; the cap of three
    // quarters of the ring keeps the goal reachable in a ring of bounded size.
    const size_t per_second = static_cast<size_t>(first->bitrate_kbps) * 125;
    const size_t want = std::min(per_second * kPrebufferMs / 1000, s.ring.capacity() * 3 / 4);
    if (!at_end && s.ring.Buffered() < want) return;
    made_ = true;
    uint32_t length_ms = 0;
    // An estimate from the first frame's bitrate: 1,600,000 bytes of sound at 128 kbit/s give
    // 100,000 ms. It stays 0 for a live stream.
    if (body_length_ > skipped_ && per_second > 0)
      length_ms = static_cast<uint32_t>((body_length_ - skipped_) * 1000 / per_second);
    auto inner = OpenMp3Stream(std::make_unique<RingBytes>(s_, per_second * kRebufferMs / 1000),
                               *first, length_ms);
    if (!inner) {
      s.Fail("the system has no MP3 codec", kTellNotMp3);
      return;
    }
    MediaFacts f;
    f.ok = true;
    f.kind = "MP3";
    f.rate = first->sample_rate;
    f.channels = first->channels;
    f.bits = 16;
    f.kbps = first->bitrate_kbps;
    f.length_ms = length_ms;
    // Taken only now because Fail above takes the same lock. The facts and the source appear
    // together, so TakeSource never sees one without the other.
    std::lock_guard<std::mutex> g(s.lock);
    f.title_ansi = s.title;
    s.facts = f;
    s.ready = std::make_unique<StreamSource>(std::move(inner), length_ms);
  }

  std::shared_ptr<Station> s_;
  FrameGate gate_;
  std::vector<uint8_t> head_, frames_;
  bool id3_checked_ = false, counted_lead_ = false, made_ = false, steady_ = false;
  // skipped_ counts body bytes that are not sound, body_done_ is where the current connection
  // starts in the body, and bytes_done_ is the furthest byte received.
  uint64_t id3_skip_ = 0, skipped_ = 0, body_length_ = 0, body_done_ = 0, bytes_done_ = 0;
};

// The first address that answers with audio, after station files are opened (one level deep).
Outcome OpenFirst(Station& s, HINTERNET session, Response* r) {
  Outcome last = Outcome::Unreachable;
  // Goes by index because the list grows inside the loop, which would invalidate iterators.
  for (size_t i = 0; i < s.candidates.size(); ++i) {
    std::optional<Url> url = ParseUrl(s.candidates[i]);
    if (!url) continue;
    Outcome o = Get(s, session, *url, 0, r);
    if (o == Outcome::Cancelled) return o;
    if (o != Outcome::Ok) {
      // Too many redirects outlasts later outcomes, so the user hears that more specific reason if
      // nothing plays.
      last = o == Outcome::TooManyRedirects || last == Outcome::TooManyRedirects ? Outcome::TooManyRedirects : o;
      continue;
    }
    const StationKind kind = StationKindOf(r->url.path, r->content_type);
    // The request stays open here: its unread body is what Pump reads next.
    if (kind == StationKind::None) return Outcome::Ok;
    const std::string body = ReadBody(s, r->h.request);
    r->h.Close();
    if (s.candidates_listed) continue;  // a station file listing station files: not followed
    std::vector<std::string> listed = ParseStationFile(kind, body);
    s.candidates_listed = true;
    // Placed right after the list's own entry, so the streams are tried next and in their listed
    // order.
    s.candidates.insert(s.candidates.begin() + static_cast<std::ptrdiff_t>(i) + 1, listed.begin(), listed.end());
    last = Outcome::Refused;
  }
  return last;
}

void Run(const std::shared_ptr<Station>& sp) {
  Station& s = *sp;
  HINTERNET session = WinHttpOpen(L"Sonarelle/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (!session) {
    s.Fail("the system's HTTP client is missing", kTellUnreachable);
    return;
  }
  // Cancelling does not interrupt a WinHTTP call in progress; these limits on resolving,
  // connecting, sending and receiving let a stopped thread get to its next look at the flag.
  WinHttpSetTimeouts(session, kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs);
  Response r;
  const bool from_list = s.candidates_listed;
  Outcome o = OpenFirst(s, session, &r);
  if (o != Outcome::Ok) {
    r.h.Close();
    WinHttpCloseHandle(session);
    if (o == Outcome::Cancelled) return;
    if (o == Outcome::TooManyRedirects) s.Fail("too many redirects", kTellRedirects);
    else if (s.candidates_listed || from_list) s.Fail("no reachable stream in the station file", kTellNoStation);
    else s.Fail("the address cannot be reached", kTellUnreachable);
    return;
  }
  if (PlainlyNotMp3(r.content_type)) {
    r.h.Close();
    WinHttpCloseHandle(session);
    s.Fail("not an MP3 stream: " + r.content_type, kTellNotMp3);
    return;
  }
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.name = TitleToAnsi(r.icy_name);
  }
  Feeder feeder(sp);
  // A plain file (a length, no metadata) resumes where it broke off when the server allows it.
  const bool file = r.length > 0 && r.metaint == 0;
  const bool resumable = file && r.ranges;
  if (file) feeder.SetLength(r.length);
  // Copied because Get overwrites r.url. Retries go straight to the address the first redirects
  // led to.
  const Url where = r.url;
  bool resumed = false;
  uint64_t discard = 0;
  int tries = 0;
  for (;;) {
    const Feeder::End end = feeder.Pump(r, resumed, discard);
    // Closed before any pause, so no dead connection is held while waiting.
    r.h.Close();
    if (end == Feeder::End::Cancelled || end == Feeder::End::Failed) break;
    if (end == Feeder::End::Complete) {
      // Comes before Finish, for a file that ended with less than the prebuffer amount and has no
      // source yet.
      feeder.MaybeReadyAtEnd();
      s.ring.Finish();
      break;
    }
    // A connection that got past kSteadyBytes earns all the tries back. One that keeps breaking
    // sooner uses them up across connections and ends the station.
    if (feeder.steady()) tries = 0;
    // Lost: wait, then connect again, a few times with growing pauses.
    bool back = false;
    while (!back) {
      // Tries 1 to 5 wait 500 to 8,000 ms; the sixth call gives no value and ends the loop with
      // back still false.
      std::optional<int> wait = BackoffMs(++tries);
      if (!wait) break;
      if (!s.Sleep(*wait)) break;
      // A file goes on at the byte where it broke off (asked for, or read past) once its frames
      // were found; a live stream starts anew.
      const bool seamless = file && feeder.synced();
      const uint64_t from = resumable && seamless ? feeder.bytes_done() : 0;
      // When a range was asked for, only 206 will do: a 200 would send the body from its start,
      // and those bytes would be taken for the continuation.
      if (Get(s, session, where, from, &r) == Outcome::Ok && (!resumable || from == 0 || r.status == 206)) {
        back = true;
        feeder.ClearSteady();
        // After 50,000 bytes a resumable file asks from 50,000 and discards nothing; one without
        // ranges asks from 0 and discards 50,000.
        discard = seamless ? feeder.bytes_done() - from : 0;
        feeder.Reconnected(from, seamless);
        resumed = seamless;
      }
    }
    // Looked at before back, since a cancelled Sleep also leaves back false and must not be
    // reported as a lost station.
    if (s.cancelled) break;
    if (!back) {
      feeder.MaybeReadyAtEnd();
      s.Fail("the station was lost", kTellLost);
      break;
    }
  }
  r.h.Close();
  WinHttpCloseHandle(session);
}

// Finds the module through the address of a function inside it. The count is left unchanged, so
// there is no extra reference to give back.
HMODULE ThisModule() {
  HMODULE m = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &m);
  return m;
}

DWORD WINAPI NetThread(void* arg) {
  auto* held = static_cast<std::shared_ptr<Station>*>(arg);
  Run(*held);
  // Deleted by hand before the call below, which does not return and so would run no destructors.
  delete held;
  // The module stays loaded while this thread runs, even if the shell lets it go.
  FreeLibraryAndExitThread(ThisModule(), 0);
}

// Reads at most kMaxStationFile bytes. Any failure gives an empty text, which holds no streams to
// offer.
std::string ReadLocalText(const std::string& ansi_path) {
  HANDLE h = CreateFileA(ansi_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string text(kMaxStationFile, '\0');
  DWORD got = 0;
  if (!ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &got, nullptr)) got = 0;
  CloseHandle(h);
  text.resize(got);
  return text;
}

}  // namespace

bool IsStationFileName(const std::string& path) {
  // The "://" test leaves remote lists out; those are recognised in OpenFirst after they are
  // fetched.
  return path.find("://") == std::string::npos && StationKindOf(path, "") != StationKind::None;
}

bool Radio::Open(const std::string& address, std::string* why) {
  // The old station goes first, so a false return leaves the Radio with none active.
  Stop();
  auto s = std::make_shared<Station>();
  s->tell = tell_;
  if (IsStationFileName(address)) {
    s->candidates = ParseStationFile(StationKindOf(address, ""), ReadLocalText(address));
    s->candidates_listed = true;
    if (s->candidates.empty()) {
      *why = "no stream in the station file";
      tell_(kTellNoStation);
      return false;
    }
  } else {
    UrlProblem problem;
    if (!ParseUrl(address, &problem)) {
      *why = problem == UrlProblem::OtherScheme ? "only http and https addresses are played"
                                               : "not a valid network address";
      tell_(problem == UrlProblem::OtherScheme || problem == UrlProblem::NotAnAddress ? kTellScheme
                                                                                      : kTellBadAddress);
      return false;
    }
    s->candidates.push_back(address);
  }
  // The thread's own reference on the module, given back as the thread ends.
  HMODULE pin = nullptr;
  // Without the unchanged-count flag this call raises the module's count. It has to happen before
  // CreateThread, because the new thread may end and give the reference back at any moment.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ThisModule), &pin);
  // A heap copy carries the thread's share of the Station through the void pointer; NetThread
  // deletes it, or the failure branch below if no thread starts.
  auto* held = new std::shared_ptr<Station>(s);
  HANDLE t = CreateThread(nullptr, 0, NetThread, held, 0, nullptr);
  if (!t) {
    delete held;
    if (pin) FreeLibrary(pin);
    *why = "no thread for the network";
    return false;
  }
  // Closing the handle does not stop the thread; it only gives up the means to wait for it.
  CloseHandle(t);
  station_ = std::move(s);
  address_ = address;
  return true;
}

void Radio::Stop() {
  if (!station_) return;
  // Cancel has to come before the reset, while the pointer is still there. A source already handed
  // out keeps its own reference through RingBytes.
  station_->Cancel();
  station_.reset();
  address_.clear();
}

std::unique_ptr<PcmSource> Radio::TakeSource(MediaFacts* facts) {
  if (!station_) return nullptr;
  // Moving the source out leaves ready null, so one stream is handed over once.
  std::lock_guard<std::mutex> g(station_->lock);
  if (!station_->ready) return nullptr;
  *facts = station_->facts;
  return std::move(station_->ready);
}

std::string Radio::Name() const {
  if (!station_) return {};
  std::lock_guard<std::mutex> g(station_->lock);
  // A stream title takes precedence over the station's name; an empty title brings the name back.
  return station_->title.empty() ? station_->name : station_->title;
}

std::string Radio::Failure() const {
  if (!station_) return {};
  std::lock_guard<std::mutex> g(station_->lock);
  return station_->failure;
}

}  // namespace quor::net
