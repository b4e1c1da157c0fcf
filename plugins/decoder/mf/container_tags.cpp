/*
 * Finds title and artist in FLAC, Ogg, MP4 and ASF data by walking each container's own structure.
 * ReadContainerTags picks the walker from the first bytes; FLAC and Ogg both end in
 * ParseVorbisComment, while MP4 descends nested boxes and ASF scans the objects of its header.
 * Lengths come from the data, so they are checked against the bytes present before use, and a walk
 * that fails yields empty tags. CutContainer is a separate check for ASF and MP4 data that ends
 * too early.
 */
#include "plugins/decoder/mf/container_tags.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "plugins/decoder/mp3_format.h"

namespace quor::mf {

namespace {

constexpr size_t kMaxTagBlock = 1 << 20;   // cover art aside, comments are small
// Bounds the reads spent on damaged data: FLAC blocks, ASF objects, and boxes on each MP4 level.
constexpr int kMaxBlocks = 256;
constexpr int kMaxOggPages = 64;

// The result shrinks to the count ReadAt returns, so callers must compare its size with what they
// asked for before indexing.
std::vector<uint8_t> Read(const ByteSource& b, uint64_t at, size_t n) {
  if (n == 0) return {};
  std::vector<uint8_t> out(n);
  out.resize(b.ReadAt(at, out.data(), n));
  return out;
}

// Only the entry is folded to upper case, so `key` must be upper case already. Comparing lengths
// first keeps TITLESORT from matching TITLE.
bool KeyIs(const std::string& entry, size_t eq, const char* key) {
  if (eq != std::strlen(key)) return false;
  for (size_t i = 0; i < eq; ++i) {
    char c = entry[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != key[i]) return false;
  }
  return true;
}

ContainerTags FromFlac(const ByteSource& b) {
  uint64_t at = 4;
  for (int i = 0; i < kMaxBlocks; ++i) {
    std::vector<uint8_t> h = Read(b, at, 4);
    if (h.size() < 4) break;
    const bool last = h[0] & 0x80;
    const int type = h[0] & 0x7F;
    // Three bytes, highest first: 00 01 02 is 258. The length leaves out the four header bytes,
    // which are stepped over separately.
    const size_t len = static_cast<size_t>(h[1]) << 16 | h[2] << 8 | h[3];
    at += 4;
    if (type == 4) {
      if (len > kMaxTagBlock) break;
      std::vector<uint8_t> body = Read(b, at, len);
      if (body.size() < len) break;  // cut short: the entries may be cut too
      return ParseVorbisComment(body.data(), body.size());
    }
    // Tested after type 4, so a comment block that is also the last one is still read.
    if (type == 127 || last) break;
    at += len;
  }
  return {};
}

// The second packet of the first logical stream, put together from its pages.
std::vector<uint8_t> OggSecondPacket(const ByteSource& b) {
  std::vector<uint8_t> packet;
  uint64_t at = 0;
  // Counts finished packets and lives outside the page loop, so a packet running over several
  // pages keeps collecting.
  int packet_index = 0;
  uint32_t serial = 0;
  for (int page = 0; page < kMaxOggPages; ++page) {
    std::vector<uint8_t> h = Read(b, at, 27);
    if (h.size() < 27 || std::memcmp(h.data(), "OggS", 4) != 0) break;
    // The first page's serial selects the stream. Pages of other streams are stepped over but
    // still count towards kMaxOggPages.
    const uint32_t page_serial = Le32(h.data() + 14);
    if (page == 0) serial = page_serial;
    const int segments = h[26];
    std::vector<uint8_t> lace = Read(b, at + 27, segments);
    if (static_cast<int>(lace.size()) < segments) break;
    uint64_t data = at + 27 + segments;
    size_t page_bytes = 0;
    for (uint8_t l : lace) page_bytes += l;
    if (page_serial == serial) {
      std::vector<uint8_t> body = Read(b, data, page_bytes);
      size_t pos = 0;
      for (uint8_t l : lace) {
        if (pos + l > body.size()) return {};
        if (packet_index == 1) {
          packet.insert(packet.end(), body.begin() + pos, body.begin() + pos + l);
          if (packet.size() > kMaxTagBlock) return {};
        }
        pos += l;
        // A value of 255 means the packet goes on: 600 bytes are laced 255, 255, 90, and 510 bytes
        // as 255, 255, 0.
        if (l < 255) {  // a packet ends here
          if (packet_index == 1) return packet;
          ++packet_index;
        }
      }
    }
    at = data + page_bytes;
  }
  return {};
}

ContainerTags FromOgg(const ByteSource& b) {
  std::vector<uint8_t> p = OggSecondPacket(b);
  if (p.size() >= 7 && p[0] == 3 && std::memcmp(p.data() + 1, "vorbis", 6) == 0)
    return ParseVorbisComment(p.data() + 7, p.size() - 7);
  if (p.size() >= 8 && std::memcmp(p.data(), "OpusTags", 8) == 0)
    return ParseVorbisComment(p.data() + 8, p.size() - 8);
  // The mask drops the last-block flag. The four header bytes are skipped and the packet's own
  // length bounds the comment.
  if (p.size() >= 4 && (p[0] & 0x7F) == 4)  // FLAC in Ogg: a metadata block header first
    return ParseVorbisComment(p.data() + 4, p.size() - 4);
  return {};
}

// Offsets count from the start of the source, with `end` exclusive. Only four bytes are copied
// into `type`, so the fifth stays zero.
struct Box {
  uint64_t body = 0, end = 0;
  char type[5] = {};
};

// The boxes directly inside [from, to).
std::vector<Box> Boxes(const ByteSource& b, uint64_t from, uint64_t to) {
  std::vector<Box> out;
  uint64_t at = from;
  while (at + 8 <= to && out.size() < static_cast<size_t>(kMaxBlocks)) {
    // Sixteen bytes cover the optional 64-bit size, but a box near the end of the source may have
    // only eight left.
    std::vector<uint8_t> h = Read(b, at, 16);
    if (h.size() < 8) break;
    uint64_t size = Be32(h.data());
    uint64_t head = 8;
    if (size == 1) {
      if (h.size() < 16) break;
      size = static_cast<uint64_t>(Be32(h.data() + 8)) << 32 | Be32(h.data() + 12);
      head = 16;
    } else if (size == 0) {
      // Size zero means the box fills the rest of the enclosing range.
      size = to - at;
    }
    // A size below the header would put `body` past `end`, and a zero 64-bit size would never
    // advance. Comparing with `to - at` avoids overflow in `at + size`.
    if (size < head || size > to - at) break;
    Box box;
    std::memcpy(box.type, h.data() + 4, 4);
    box.body = at + head;
    box.end = at + size;
    out.push_back(box);
    at += size;
  }
  return out;
}

// The pointer refers into `boxes`, so the vector must outlive it; FromMp4 therefore keeps every
// level in a named variable.
const Box* Find(const std::vector<Box>& boxes, const char* type) {
  for (const auto& box : boxes)
    if (std::memcmp(box.type, type, 4) == 0) return &box;
  return nullptr;
}

std::string Mp4Text(const ByteSource& b, const Box& item) {
  const std::vector<Box> inside = Boxes(b, item.body, item.end);
  const Box* data = Find(inside, "data");
  // The eight bytes before the text hold the type checked below and four more that are skipped.
  if (!data || data->end - data->body < 8 || data->end - data->body > kMaxTagBlock) return {};
  std::vector<uint8_t> body = Read(b, data->body, static_cast<size_t>(data->end - data->body));
  if (body.size() < 8 || Be32(body.data()) != 1) return {};  // 1: UTF-8 text
  return std::string(body.begin() + 8, body.end());
}

ContainerTags FromMp4(const ByteSource& b) {
  ContainerTags t;
  const Box* moov = nullptr;
  std::vector<Box> top = Boxes(b, 0, b.Size());
  if (!(moov = Find(top, "moov"))) return t;
  std::vector<Box> in_moov = Boxes(b, moov->body, moov->end);
  const Box* udta = Find(in_moov, "udta");
  if (!udta) return t;
  std::vector<Box> in_udta = Boxes(b, udta->body, udta->end);
  const Box* meta = Find(in_udta, "meta");
  if (!meta || meta->end - meta->body < 4) return t;
  std::vector<Box> in_meta = Boxes(b, meta->body + 4, meta->end);  // a full box: version, flags
  const Box* ilst = Find(in_meta, "ilst");
  if (!ilst) return t;
  std::vector<Box> items = Boxes(b, ilst->body, ilst->end);
  if (const Box* nam = Find(items, "\xA9nam")) t.title = Mp4Text(b, *nam);
  // The literal is split because the A of ART would otherwise be read as another digit of the hex
  // escape.
  if (const Box* art = Find(items, "\xA9" "ART")) t.artist = Mp4Text(b, *art);
  return t;
}

const uint8_t kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uint8_t kAsfContentDescription[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

uint64_t Le64(const uint8_t* p) { return static_cast<uint64_t>(Le32(p + 4)) << 32 | Le32(p); }

// The header object's Content Description: five lengths, then title and author in UTF-16.
ContainerTags FromAsf(const ByteSource& b) {
  std::vector<uint8_t> h = Read(b, 0, 30);
  if (h.size() < 30) return {};
  // Capped at the source size, so objects that are present in a cut file can still be found.
  const uint64_t header_end = std::min<uint64_t>(Le64(h.data() + 16), b.Size());
  uint64_t at = 30;
  for (int i = 0; i < kMaxBlocks && at + 24 <= header_end; ++i) {
    std::vector<uint8_t> o = Read(b, at, 24);
    if (o.size() < 24) break;
    const uint64_t size = Le64(o.data() + 16);
    if (size < 24 || size > header_end - at) break;
    if (std::memcmp(o.data(), kAsfContentDescription, 16) == 0) {
      if (size - 24 < 10 || size > kMaxTagBlock) break;
      std::vector<uint8_t> body = Read(b, at + 24, static_cast<size_t>(size - 24));
      if (body.size() < size - 24) break;
      // Lengths are in bytes and the texts follow the ten bytes of lengths: with a title of 20,
      // the author starts at 30.
      const size_t title = Le16(body.data()), author = Le16(body.data() + 2);
      if (10 + title + author > body.size()) break;
      ContainerTags t;
      t.title = Utf16ToUtf8(body.data() + 10, title, false);
      t.artist = Utf16ToUtf8(body.data() + 10 + title, author, false);
      return t;
    }
    at += size;
  }
  return {};
}

}  // namespace

// Works on a bare comment: vendor text, entry count, then length-prefixed KEY=value entries.
// Damage midway ends the loop but keeps the fields already found.
ContainerTags ParseVorbisComment(const uint8_t* p, size_t n) {
  ContainerTags t;
  if (n < 8) return t;
  const uint32_t vendor = Le32(p);
  // Leaves room for both four-byte numbers around the vendor text, so the count lies inside the
  // buffer and `at` never passes `n`. That keeps `n - at` from wrapping below.
  if (vendor > n - 8) return t;
  size_t at = 4 + vendor;
  const uint32_t count = Le32(p + at);
  at += 4;
  for (uint32_t i = 0; i < count && i < 10000; ++i) {
    if (n - at < 4) break;
    const uint32_t len = Le32(p + at);
    at += 4;
    if (len > n - at) break;
    std::string entry(reinterpret_cast<const char*>(p + at), len);
    at += len;
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    // The first of repeated fields, as most players show.
    if (t.title.empty() && KeyIs(entry, eq, "TITLE")) t.title = entry.substr(eq + 1);
    // An empty value does not claim the field: after "ARTIST=", a later "ARTIST=x" still gives x.
    if (t.artist.empty() && KeyIs(entry, eq, "ARTIST")) t.artist = entry.substr(eq + 1);
  }
  return t;
}

// For ASF, compares the declared header size with the bytes present. For MP4, looks for a
// top-level moov; Boxes drops a box that runs past the end, so a moov cut midway counts as absent.
// Other formats give false.
bool CutContainer(const ByteSource& bytes) {
  std::vector<uint8_t> head = Read(bytes, 0, 24);
  if (head.size() >= 24 && std::memcmp(head.data(), kAsfHeader, 16) == 0)
    return Le64(head.data() + 16) > bytes.Size();
  if (head.size() < 8 || std::memcmp(head.data() + 4, "ftyp", 4) != 0) return false;
  return Find(Boxes(bytes, 0, bytes.Size()), "moov") == nullptr;
}

ContainerTags ReadContainerTags(const ByteSource& bytes) {
  std::vector<uint8_t> head = Read(bytes, 0, 16);
  // Eight bytes suffice for the ftyp test at offset 4; the ASF test needs all sixteen and checks
  // for them itself.
  if (head.size() < 8) return {};
  if (head.size() == 16 && std::memcmp(head.data(), kAsfHeader, 16) == 0) return FromAsf(bytes);
  if (std::memcmp(head.data(), "fLaC", 4) == 0) return FromFlac(bytes);
  if (std::memcmp(head.data(), "OggS", 4) == 0) return FromOgg(bytes);
  if (std::memcmp(head.data() + 4, "ftyp", 4) == 0) return FromMp4(bytes);
  return {};
}

}  // namespace quor::mf
