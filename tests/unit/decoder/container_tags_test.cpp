// Title and artist from the containers' own tag blocks, laid out byte by byte as the formats
// define them, with the quirks real files have (lower-case keys, repeated fields, a comment
// packet over two Ogg pages, a 64-bit MPEG-4 box size), and damaged ones that must give nothing.
#include <gtest/gtest.h>

#include "plugins/decoder/mf/container_tags.h"
#include "tests/unit/decoder/media_fixture.h"

namespace {

using fixture::Bytes;
using fixture::Put32;
using fixture::PutBe32;
using fixture::PutText;
using quor::mf::ReadContainerTags;

// The nonzero `claimed` replaces only the entry count, so a block can promise more entries than it
// holds; 0 means the true count. All lengths here are 32-bit little-endian, even when the block
// goes inside FLAC, whose own block lengths are big-endian.
Bytes VorbisComment(const std::vector<std::string>& entries, uint32_t claimed = 0) {
  Bytes b;
  Put32(b, 9);
  PutText(b, "reference");
  Put32(b, claimed ? claimed : static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) {
    Put32(b, static_cast<uint32_t>(e.size()));
    PutText(b, e.c_str());
  }
  return b;
}

// A metadata block starts with one byte, the top bit marking the last block and the rest the type,
// then a 24-bit big-endian length. `claimed` changes that length alone; the body is still written
// whole, so the two can disagree.
void FlacBlock(Bytes& b, int type, bool last, const Bytes& body, uint32_t claimed = 0) {
  const uint32_t n = claimed ? claimed : static_cast<uint32_t>(body.size());
  b.push_back(static_cast<uint8_t>(type | (last ? 0x80 : 0)));
  b.push_back(n >> 16 & 0xFF);
  b.push_back(n >> 8 & 0xFF);
  b.push_back(n & 0xFF);
  b.insert(b.end(), body.begin(), body.end());
}

// The comment is the third block, so a reader must step over the first two by their lengths to
// reach it. `claimed` applies to the comment block only. The 0xFF bytes after it stand where audio
// would be.
Bytes Flac(const Bytes& comment, uint32_t claimed = 0) {
  Bytes b;
  PutText(b, "fLaC");
  FlacBlock(b, 0, false, Bytes(34, 0));  // STREAMINFO
  FlacBlock(b, 1, false, Bytes(100, 0));  // PADDING
  FlacBlock(b, 4, true, comment, claimed);
  Bytes frames(64, 0xFF);
  b.insert(b.end(), frames.begin(), frames.end());
  return b;
}

// Ogg pages of one stream; each packet laced in 255-byte pieces, split over pages where a
// page's body would pass `page_max`.
Bytes Ogg(const std::vector<Bytes>& packets, size_t page_max) {
  std::vector<uint8_t> lace;
  Bytes data;
  for (const auto& p : packets) {
    size_t left = p.size();
    // A packet ends at its first lace below 255: 600 bytes become 255, 255, 90. A length that is
    // an exact multiple of 255 needs a closing 0, which is why the remainder is pushed even when
    // nothing is left.
    while (left >= 255) { lace.push_back(255); left -= 255; }
    lace.push_back(static_cast<uint8_t>(left));
    data.insert(data.end(), p.begin(), p.end());
  }
  Bytes out;
  // `li` walks the laces and `di` the packet bytes. They must advance together, or a page would
  // carry bytes that its lacing does not describe.
  size_t li = 0, di = 0;
  while (li < lace.size()) {
    Bytes seg;
    size_t body = 0;
    // A page holds at most 255 laces because their count is stored in a single byte further down.
    while (li < lace.size() && seg.size() < 255 && body + lace[li] <= page_max) {
      body += lace[li];
      seg.push_back(lace[li++]);
    }
    // A lace larger than `page_max` would fit on no page, so it gets one to itself; without this
    // the outer loop would not advance.
    if (seg.empty()) { body = lace[li]; seg.push_back(lace[li++]); }
    PutText(out, "OggS");
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 8; ++i) out.push_back(0);  // granule
    Put32(out, 0x1234);                             // serial
    Put32(out, 0);                                  // sequence
    Put32(out, 0);                                  // checksum, not checked
    out.push_back(static_cast<uint8_t>(seg.size()));
    out.insert(out.end(), seg.begin(), seg.end());
    out.insert(out.end(), data.begin() + di, data.begin() + di + body);
    di += body;
  }
  return out;
}

Bytes Packet(const char* head, size_t head_len, const Bytes& body) {
  Bytes p(head, head + head_len);
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

// A box's size counts its own header, hence 8 bytes more than the body, or 16 in the large form.
// There the 32-bit size is 1, and the real size follows the type as a 64-bit big-endian number,
// whose upper half is written as 0.
Bytes Box(const char* type, const Bytes& body, bool large = false) {
  Bytes b;
  if (large) {
    PutBe32(b, 1);
    PutText(b, type);
    PutBe32(b, 0);
    PutBe32(b, static_cast<uint32_t>(body.size() + 16));
  } else {
    PutBe32(b, static_cast<uint32_t>(body.size() + 8));
    b.insert(b.end(), type, type + 4);
  }
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// The text has no terminator, so its length follows only from the size of the inner data box, less
// that box's header and the two 32-bit fields.
Bytes TextItem(const char* type, const char* text) {
  Bytes data;
  PutBe32(data, 1);  // UTF-8
  PutBe32(data, 0);
  PutText(data, text);
  return Box(type, Box("data", data));
}

// The tags sit at moov, udta, meta, ilst. ftyp and free take 16 bytes each, so moov starts at
// offset 32; the damaged cases below cut and patch at fixed offsets that rely on this.
Bytes Mp4(const Bytes& ilst_items, bool large_moov = false) {
  Bytes ftyp;
  PutText(ftyp, "M4A ");
  PutBe32(ftyp, 0);
  Bytes meta_body(4, 0);  // version and flags
  Bytes hdlr(25, 0);
  Bytes meta = Cat({meta_body, Box("hdlr", hdlr), Box("ilst", ilst_items)});
  Bytes moov = Cat({Box("mvhd", Bytes(100, 0)), Box("trak", Bytes(40, 0)), Box("udta", Box("meta", meta))});
  return Cat({Box("ftyp", ftyp), Box("free", Bytes(8, 0)), Box("moov", moov, large_moov), Box("mdat", Bytes(50, 0x55))});
}

void Put64(Bytes& b, uint64_t v) {
  Put32(b, static_cast<uint32_t>(v));
  Put32(b, static_cast<uint32_t>(v >> 32));
}

// One unit is written per char16_t, low byte first, so a character outside the BMP goes out as its
// surrogate pair. The terminating zero is part of the returned size and so of the length stored in
// the file.
Bytes Utf16(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) fixture::Put16(b, c);
  fixture::Put16(b, 0);
  return b;
}

// An ASF header object holding a file properties stand-in and a content description.
Bytes Asf(const std::u16string& title, const std::u16string& author, uint64_t claimed_header = 0) {
  const uint8_t header_id[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  const uint8_t content_id[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  const uint8_t other_id[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
  Bytes other(other_id, other_id + 16);
  Put64(other, 24 + 80);
  other.insert(other.end(), 80, 0);
  const Bytes t = Utf16(title), a = Utf16(author);
  Bytes content(content_id, content_id + 16);
  // 24 is the object's id and size, 10 the five 16-bit text lengths that follow. The last three
  // texts are absent, with length 0.
  Put64(content, 24 + 10 + t.size() + a.size());
  for (size_t n : {t.size(), a.size(), size_t{0}, size_t{0}, size_t{0}}) fixture::Put16(content, static_cast<uint32_t>(n));
  content.insert(content.end(), t.begin(), t.end());
  content.insert(content.end(), a.begin(), a.end());
  Bytes b(header_id, header_id + 16);
  // 30 is the header object's id (16), size (8), object count (4) and two closing bytes. Claiming
  // 30 + 104 ends the header right after the first inner object, leaving the content description
  // intact but outside it.
  Put64(b, claimed_header ? claimed_header : 30 + other.size() + content.size());
  Put32(b, 2);
  b.push_back(1);
  b.push_back(2);
  b.insert(b.end(), other.begin(), other.end());
  b.insert(b.end(), content.begin(), content.end());
  b.insert(b.end(), 100, 0x11);  // the data object
  return b;
}

struct TagCase {
  const char* note;
  Bytes file;
  std::string title, artist;
};

TEST(ContainerTags, ReadFromEachContainer) {
  // Field names match in either case and the first of each wins, so "Second title" and "Another"
  // must not appear in the result.
  const Bytes comment = VorbisComment({"title=Nocturne", "ARTIST=Ensemble \xE5\xA4\x9C", "TITLE=Second title",
                                       "ALBUM=Works", "Artist=Another"});
  const Bytes opus_head = Packet("OpusHead", 8, Bytes(11, 1));
  const Bytes vorbis_id = Packet("\x01vorbis", 7, Bytes(23, 2));
  // The X field is there for bulk. The packet comes to 4656 bytes, eighteen laces of 255 and one
  // of 66; with pages of at most 2000 bytes they fall 7, 7 and 5 to a page.
  Bytes big_comment = VorbisComment({"TITLE=Long", std::string("ARTIST=") + std::string(600, 'a'), "X=" + std::string(4000, 'x')});
  big_comment.push_back(1);  // framing bit
  // "\xA9" stands apart from "alb" and "ART" because a hex escape takes in every hex digit after
  // it, and both begin with one; "nam" does not, so it can follow directly.
  const TagCase cases[] = {
      {"FLAC, lower-case key, first of repeated fields", Flac(comment), "Nocturne", "Ensemble \xE5\xA4\x9C"},
      {"Ogg Vorbis, comment packet over three pages",
       Ogg({vorbis_id, Packet("\x03vorbis", 7, big_comment), Bytes(3000, 7)}, 2000), "Long",
       std::string(600, 'a')},
      {"Ogg Opus", Ogg({opus_head, Packet("OpusTags", 8, comment)}, 4000), "Nocturne", "Ensemble \xE5\xA4\x9C"},
      {"MPEG-4 with a 64-bit moov size",
       Mp4(Cat({TextItem("\xA9" "alb", "Works"), TextItem("\xA9" "ART", "Quartet"), TextItem("\xA9nam", "Adagio")}), true),
       "Adagio", "Quartet"},
      {"MPEG-4 title only", Mp4(TextItem("\xA9nam", "Solo")), "Solo", ""},
      {"WMA content description, outside the BMP too", Asf(u"Nocturne \u591C\U0001D11E", u"Ensemble"),
       "Nocturne \xE5\xA4\x9C\xF0\x9D\x84\x9E", "Ensemble"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    quor::MemorySource src(c.file);
    auto t = ReadContainerTags(src);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.artist, c.artist);
  }
}

TEST(ContainerTags, DamagedBlocksGiveNoTagsRatherThanGarbage) {
  Bytes lying_entry = VorbisComment({"TITLE=Fine"});
  // The offset skips the vendor length, the vendor text and the entry count. The length goes from
  // 10 to 255 in a block of 31 bytes.
  lying_entry[4 + 9 + 4] = 0xFF;  // the first entry's length past the end
  Bytes ogg_cut = Ogg({Packet("\x01vorbis", 7, Bytes(23, 2)), Packet("\x03vorbis", 7, VorbisComment({"TITLE=x"}))}, 4000);
  // The lacing still promises 35 bytes for the comment packet but 30 remain, so the title's entry
  // is broken off after "TI".
  ogg_cut.resize(ogg_cut.size() - 5);
  Bytes mp4_cut = Mp4(TextItem("\xA9nam", "Adagio"));
  mp4_cut.resize(60);  // inside the moov box
  Bytes mp4_huge = Mp4(TextItem("\xA9nam", "Adagio"));
  mp4_huge[32] = 0x7F;  // moov's size (after 16 bytes of ftyp and 16 of free) far past the file
  // The inflated entry count is the one case here that still gives a tag: entries that are really
  // present are kept, and reading ends with the block.
  const TagCase cases[] = {
      {"FLAC comment block longer than the file", Flac(VorbisComment({"TITLE=Cut"}), 5000), "", ""},
      {"FLAC entry longer than its block", Flac(lying_entry), "", ""},
      {"FLAC comment claiming more entries than it has", Flac(VorbisComment({"TITLE=Few"}, 1000000)), "Few", ""},
      {"Ogg stopping inside its comment packet", ogg_cut, "", ""},
      {"MPEG-4 cut inside moov", mp4_cut, "", ""},
      {"MPEG-4 moov size past the end", mp4_huge, "", ""},
      {"WMA header ending before its content description", Asf(u"Lost", u"Lost", 30 + 104), "", ""},
      {"only a FLAC marker", Bytes{'f', 'L', 'a', 'C'}, "", ""},
      {"empty", Bytes{}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    quor::MemorySource src(c.file);
    auto t = ReadContainerTags(src);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.artist, c.artist);
  }
}

}  // namespace

namespace {

TEST(CutContainer, AnMpeg4FileLackingItsMoovBoxOrAnAsfHeaderPastTheEnd) {
  Bytes whole = Mp4(TextItem("\xA9nam", "Adagio"));
  Bytes cut = whole;
  cut.resize(40);  // ftyp and free, the moov box's first bytes
  // Both boxes are complete by their own sizes; it is the lack of a moov box alone that makes this
  // file count as cut.
  Bytes no_moov = Cat({Box("ftyp", Bytes(8, 0)), Box("mdat", Bytes(300, 1))});
  Bytes flac = Flac(VorbisComment({"TITLE=x"}));
  Bytes asf = Asf(u"T", u"A");
  Bytes asf_cut = asf;
  // The header object claims 176 bytes: 30, then 104, then 42 for the content description with its
  // two short texts.
  asf_cut.resize(120);  // inside the header object
  // A file of another kind, or an empty one, is expected to give false: the answer is true only
  // for a recognised container found incomplete.
  const struct { const char* note; Bytes file; bool want; } cases[] = {
      {"whole file", whole, false},
      {"moov box cut short", cut, true},
      {"ftyp and mdat only, moov never written", no_moov, true},
      {"whole ASF file", asf, false},
      {"ASF cut inside its header object", asf_cut, true},
      {"neither MPEG-4 nor ASF", flac, false},
      {"empty", Bytes{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(quor::mf::CutContainer(quor::MemorySource(c.file)), c.want);
  }
}

}  // namespace
