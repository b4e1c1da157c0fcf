/*
 * Tests the two ways of unpacking a skin archive: ExtractAllFlat, which writes all files to a sink
 * in one go, and LazyZip, which opens an archive and unpacks a file when asked. Archives come from
 * the ZIP fixture, some of them patched or cut afterwards, and the results are read from a
 * MemorySink and from the lists in ZipResult. The extraction tests pin down names, bytes, reported
 * problems and size bounds. The LazyZip tests then take extraction as the reference: both must
 * agree on each archive that Open is expected to accept, and Open must refuse those whose outcome
 * depends on entry order.
 */
#include "skinplugin/skin/zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/skin/zip_fixture.h"

namespace skin {
namespace {

using fixture::Bytes;
using fixture::ZipEntry;
using fixture::ZipWriter;

// A missing file gives a text of its own, so a failed lookup is not mistaken for an empty file.
std::string Text(const MemorySink::File* f) { return f ? std::string(f->bytes.begin(), f->bytes.end()) : "<missing>"; }

std::vector<std::string> Names(const std::vector<EntryName>& names) {
  std::vector<std::string> out;
  for (const EntryName& n : names) out.push_back(n.bytes);
  return out;
}

// Keeps the order of the reports and drops the entry names, so a test can compare the whole list
// and notice an extra problem as well as a missing one.
std::vector<ZipProblem> Problems(const ZipResult& r) {
  std::vector<ZipProblem> out;
  for (const ZipIssue& i : r.problems) out.push_back(i.problem);
  return out;
}

// A skin as Windows archivers make it: bitmaps in a sub-folder, backslashes, a folder entry.
std::vector<uint8_t> SkinArchive() {
  ZipWriter w;
  // The folder entry has no content and must yield neither a file nor a problem, which is why
  // tests on this archive count three files for four entries.
  w.Add({.name = "MySkin\\", .content = {}, .deflate = false});
  w.Add({.name = "MySkin\\main.bmp", .content = Bytes(std::string(3000, 'm'))});
  w.Add({.name = "MySkin\\cbuttons.bmp", .content = Bytes("stored bytes"), .deflate = false});
  w.Add({.name = "MySkin/sub/pledit.txt", .content = Bytes("[Text]\r\nNormal=#00FF00\r\n")});
  return w.Finish({.comment = "a comment after the end record"});
}

TEST(ExtractAllFlat, SkinInSubFolderLandsFlat) {
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(SkinArchive(), sink);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(Names(r.written), (std::vector<std::string>{"main.bmp", "cbuttons.bmp", "pledit.txt"}));
  EXPECT_EQ(Text(sink.Find("main.bmp")), std::string(3000, 'm'));
  // The lookup is in upper case on purpose: the sink has to find names regardless of case, as
  // Windows does.
  EXPECT_EQ(Text(sink.Find("CBUTTONS.BMP")), "stored bytes");
  EXPECT_EQ(Text(sink.Find("pledit.txt")), "[Text]\r\nNormal=#00FF00\r\n");
}

// The end record sits before the archive's comment, which may be up to 65,535 bytes long;
// archivers and download sites put long licence texts there.
TEST(ExtractAllFlat, ArchiveCommentsOfEveryLengthAreFound) {
  // The end record holds the comment length in 16 bits. 255 and 256 lie on either side of the
  // carry into the high byte, and 65535 is the largest value the field can hold.
  for (const size_t length : {size_t{0}, size_t{255}, size_t{256}, size_t{60000}, size_t{65535}}) {
    SCOPED_TRACE("comment of " + std::to_string(length) + " bytes");
    ZipWriter w;
    w.Add({.name = "main.bmp", .content = Bytes("pixels")});
    MemorySink sink;
    const ZipResult r = ExtractAllFlat(w.Finish({.comment = std::string(length, 'c')}), sink);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(Text(sink.Find("main.bmp")), "pixels");
  }
}

TEST(ExtractAllFlat, EmptyArchiveIsFine) {
  MemorySink sink;
  // Without entries the archive is just the 22-byte end record, with a count of zero and an empty
  // directory. That is a valid archive, not a damaged one.
  const ZipResult r = ExtractAllFlat(ZipWriter().Finish(), sink);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(sink.files.empty());
}

// The first entry of a name wins; Windows sees names differing only in case as one file.
TEST(ExtractAllFlat, EntriesDifferingInCaseKeepTheFirst) {
  ZipWriter w;
  w.Add({.name = "a/Main.bmp", .content = Bytes("first")});
  w.Add({.name = "b/MAIN.BMP", .content = Bytes("second")});
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  // A duplicate is no problem in the sense of ok(); it is listed in skipped_existing, under the
  // spelling of the entry that lost.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(Names(r.written), std::vector<std::string>{"Main.bmp"});
  EXPECT_EQ(Names(r.skipped_existing), std::vector<std::string>{"MAIN.BMP"});
  EXPECT_EQ(Text(sink.Find("main.bmp")), "first");
}

TEST(ExtractAllFlat, ExistingFileIsNotOverwritten) {
  MemorySink sink;
  // The file is put into the sink before extraction, so the clash is with something the archive
  // did not bring. The different case in the archive's name must not get round the check.
  sink.files.push_back({{"main.bmp", false}, Bytes("already here")});
  ZipWriter w;
  w.Add({.name = "Main.Bmp", .content = Bytes("from the archive")});
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.skipped_existing.size(), 1u);
  EXPECT_EQ(Text(sink.Find("main.bmp")), "already here");
}

TEST(ExtractAllFlat, HostileNamesAreReducedOrRejected) {
  ZipWriter w;
  // Folders, drive and parent steps are cut off, so this becomes "x" and the next one "x.bmp". In
  // "a:b" no separator follows the colon, so it would stay in the file name, where Windows takes
  // it as the mark of an alternate stream; that name is rejected.
  w.Add({.name = "C:\\x", .content = Bytes("x")});
  w.Add({.name = "..\\..\\x.bmp", .content = Bytes("climber")});
  w.Add({.name = "a:b", .content = Bytes("stream")});
  // Windows reserves CON as a device name even with an extension, so cutting off the folder is not
  // enough here.
  w.Add({.name = "skin/CON.bmp", .content = Bytes("device")});
  w.Add({.name = "ok.bmp", .content = Bytes("ok")});
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  EXPECT_EQ(Names(r.written), (std::vector<std::string>{"x", "x.bmp", "ok.bmp"}));
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0].problem, ZipProblem::kBadName);
  EXPECT_EQ(r.problems[0].entry, "a:b");
  // The report carries the name as stored, with its folder, and not the reduced one.
  EXPECT_EQ(r.problems[1].entry, "skin/CON.bmp");
}

TEST(ExtractAllFlat, Utf8FlagIsPassedOn) {
  ZipWriter w;
  // Bit 11 of the flags marks a name as UTF-8. The second entry lacks the bit, and its name must
  // be passed on as not UTF-8 so that the receiver can pick the right decoding.
  w.Add({.name = "\xE7\x9A\xAE\xE8\x82\xA4.txt", .content = Bytes("u"), .flags = 1 << 11});
  w.Add({.name = "\xC6\xA4\xB7\xF4.txt", .content = Bytes("g")});
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  ASSERT_EQ(r.written.size(), 2u);
  EXPECT_TRUE(r.written[0].utf8);
  EXPECT_FALSE(r.written[1].utf8);
}

// One way to spoil an entry, with the problem it must be reported as. The note is printed on
// failure to tell which row of the table went wrong.
struct EntryFaultCase {
  const char* note;
  ZipEntry entry;
  ZipProblem problem;
};

// Each bad entry sits between two good ones: it is skipped and reported, the others extracted.
TEST(ExtractAllFlat, BadEntriesAreSkippedAndReported) {
  // Each row sets one field wrong and leaves the rest honest, so that one check alone can be the
  // cause of the report. With method 12, for instance, the data is still plain deflate: the number
  // by itself must lead to the refusal. An uncompressed size of 0xFFFFFFFF means that the real
  // size is in a ZIP64 field, so it is expected as unsupported and not as too large.
  const EntryFaultCase cases[] = {
      {"wrong CRC", {.name = "bad.bmp", .content = Bytes("data"), .crc = 0x12345678}, ZipProblem::kCrcMismatch},
      {"wrong CRC, stored", {.name = "bad.bmp", .content = Bytes("data"), .deflate = false, .crc = 1},
       ZipProblem::kCrcMismatch},
      {"encrypted", {.name = "bad.bmp", .content = Bytes("data"), .flags = 1}, ZipProblem::kEncrypted},
      {"strong encryption", {.name = "bad.bmp", .content = Bytes("data"), .flags = 1 << 6}, ZipProblem::kEncrypted},
      {"bzip2", {.name = "bad.bmp", .content = Bytes("data"), .method = 12}, ZipProblem::kUnsupportedMethod},
      {"deflate64", {.name = "bad.bmp", .content = Bytes("data"), .method = 9}, ZipProblem::kUnsupportedMethod},
      {"size too small", {.name = "bad.bmp", .content = Bytes("data data"), .declared_size = 4},
       ZipProblem::kEntryDamaged},
      {"size too large", {.name = "bad.bmp", .content = Bytes("data"), .declared_size = 400},
       ZipProblem::kEntryDamaged},
      {"stored sizes differ", {.name = "bad.bmp", .content = Bytes("data"), .deflate = false, .declared_size = 5},
       ZipProblem::kEntryDamaged},
      {"ZIP64 size mark", {.name = "bad.bmp", .content = Bytes("data"), .declared_size = 0xFFFFFFFF},
       ZipProblem::kUnsupportedArchive},
      {"too large for one entry",
       {.name = "bad.bmp", .content = Bytes("data"), .declared_size = uint32_t(kZipMaxEntryBytes + 1)},
       ZipProblem::kEntryTooLarge},
  };
  for (const EntryFaultCase& c : cases) {
    ZipWriter w;
    w.Add({.name = "before.bmp", .content = Bytes("b")});
    w.Add(c.entry);
    w.Add({.name = "after.bmp", .content = Bytes("a")});
    MemorySink sink;
    const ZipResult r = ExtractAllFlat(w.Finish(), sink);
    EXPECT_EQ(Names(r.written), (std::vector<std::string>{"before.bmp", "after.bmp"})) << c.note;
    // ASSERT ends the test here, because the lines below index the first problem and would read
    // past an empty list.
    ASSERT_EQ(r.problems.size(), 1u) << c.note;
    EXPECT_EQ(r.problems[0].problem, c.problem) << c.note;
    EXPECT_EQ(r.problems[0].entry, "bad.bmp") << c.note;
  }
}

TEST(ExtractAllFlat, DataDescriptorSizesComeFromTheDirectory) {
  ZipWriter w;
  // With a descriptor the local header says zero for CRC and both sizes. A reader that trusted it
  // would take the entry for empty, so the values have to come from the directory.
  w.Add({.name = "main.bmp", .content = Bytes(std::string(500, 'z')), .descriptor = true});
  w.Add({.name = "text.bmp", .content = Bytes("t"), .deflate = false, .descriptor = true});
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(Text(sink.Find("main.bmp")), std::string(500, 'z'));
  EXPECT_EQ(Text(sink.Find("text.bmp")), "t");
}

// A download cut off inside the central directory loses the end record too: the entries
// whose data is complete are still found by walking the local headers.
TEST(ExtractAllFlat, TruncatedDirectoryRecoversCompleteEntries) {
  ZipWriter w;
  w.Add({.name = "skin/main.bmp", .content = Bytes(std::string(800, 'm'))});
  w.Add({.name = "skin/posbar.bmp", .content = Bytes("p"), .deflate = false});
  // This entry's local header holds zero sizes and the directory is gone, so the walk has to learn
  // from the data or the descriptor behind it where the entry ends.
  w.Add({.name = "skin/volume.bmp", .content = Bytes(std::string(300, 'v')), .descriptor = true});
  std::vector<uint8_t> zip = w.Finish();
  // A directory record has 46 fixed bytes before its name, so keeping 30 cuts through the first
  // one. The offset may be asked for only after Finish, which sets it.
  zip.resize(w.directory_offset() + 30);
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(zip, sink);
  EXPECT_EQ(Problems(r), std::vector<ZipProblem>{ZipProblem::kDirectoryDamaged});
  EXPECT_EQ(Names(r.written), (std::vector<std::string>{"main.bmp", "posbar.bmp", "volume.bmp"}));
  EXPECT_EQ(Text(sink.Find("volume.bmp")), std::string(300, 'v'));
}

TEST(ExtractAllFlat, TruncatedInsideDataKeepsTheEntriesBefore) {
  ZipWriter w;
  w.Add({.name = "main.bmp", .content = Bytes(std::string(800, 'm'))});
  w.Add({.name = "posbar.bmp", .content = Bytes(std::string(5000, 'p')), .deflate = false});
  std::vector<uint8_t> zip = w.Finish();
  // The last entry is stored and has no descriptor, so its 5000 bytes end where the directory
  // starts. Cutting 100 before that leaves 4900 of them, and the entry must be dropped while the
  // one in front is kept.
  zip.resize(w.directory_offset() - 100);
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(zip, sink);
  EXPECT_TRUE(r.Has(ZipProblem::kDirectoryDamaged));
  EXPECT_EQ(Names(r.written), std::vector<std::string>{"main.bmp"});
}

// The end record is intact but counts more records than the directory holds.
TEST(ExtractAllFlat, DirectoryShorterThanItsCountKeepsTheRecordsRead) {
  ZipWriter w;
  w.Add({.name = "one.bmp", .content = Bytes("1")});
  w.Add({.name = "two.bmp", .content = Bytes("2")});
  std::vector<uint8_t> zip = w.Finish();
  // The archive has no comment, so the end record is exactly the last 22 bytes. Both counts are
  // little-endian, and patching their low bytes turns 2 into 3.
  const size_t end = zip.size() - 22;
  zip[end + 8] = 3;   // entries on this disk
  zip[end + 10] = 3;  // entries in all
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(zip, sink);
  EXPECT_EQ(Problems(r), std::vector<ZipProblem>{ZipProblem::kDirectoryDamaged});
  EXPECT_EQ(Names(r.written), (std::vector<std::string>{"one.bmp", "two.bmp"}));
}

TEST(ExtractAllFlat, DataInFrontOfTheArchiveIsSkipped) {
  // The offsets inside the archive still count from its own start, so each is 1000 too small for
  // the joined file. The reader has to work out the shift and add it.
  std::vector<uint8_t> zip(1000, 'X');  // as a self-extracting program would put there
  const std::vector<uint8_t> archive = SkinArchive();
  zip.insert(zip.end(), archive.begin(), archive.end());
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(zip, sink);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.written.size(), 3u);
}

// An archive that must be refused as a whole, as opposed to the table of single bad entries above.
struct ArchiveFaultCase {
  const char* note;
  std::vector<uint8_t> bytes;
  ZipProblem problem;
};

TEST(ExtractAllFlat, UnreadableArchivesAreReported) {
  // Each variant needs its own writer, since Finish gives the buffer away.
  ZipWriter zip64, split;
  zip64.Add({.name = "a.bmp", .content = Bytes("a")});
  split.Add({.name = "a.bmp", .content = Bytes("a")});
  const ArchiveFaultCase cases[] = {
      {"empty file", {}, ZipProblem::kNotAnArchive},
      {"a bitmap", Bytes("BM this is no archive at all, just some bytes"), ZipProblem::kNotAnArchive},
      {"ZIP64", zip64.Finish({.zip64_locator = true}), ZipProblem::kUnsupportedArchive},
      {"split archive", split.Finish({.disk = 1}), ZipProblem::kUnsupportedArchive},
      {"too large", std::vector<uint8_t>(kZipMaxArchiveBytes + 1, 0), ZipProblem::kArchiveTooLarge},
  };
  for (const ArchiveFaultCase& c : cases) {
    MemorySink sink;
    const ZipResult r = ExtractAllFlat(c.bytes, sink);
    // Exactly one problem is allowed. The oversized file of zeros, for example, must be reported
    // for its size alone and not also as something that is no archive.
    EXPECT_EQ(Problems(r), std::vector<ZipProblem>{c.problem}) << c.note;
    EXPECT_TRUE(sink.files.empty()) << c.note;
  }
}

TEST(ExtractAllFlat, EntryCountIsBounded) {
  ZipWriter w;
  // The names all differ, so no entry drops out as a duplicate and the number of written files
  // shows the entry limit itself.
  for (int i = 0; i < 10000; ++i) w.Add({.name = "f" + std::to_string(i) + ".txt", .content = Bytes("x"), .deflate = false});
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  EXPECT_EQ(r.written.size(), kZipMaxEntries);
  EXPECT_EQ(Problems(r), std::vector<ZipProblem>{ZipProblem::kTooManyEntries});
  // The entries kept are the first ones in directory order, so with a limit of N the last file
  // written is number N-1.
  EXPECT_EQ(r.written.back().bytes, "f" + std::to_string(kZipMaxEntries - 1) + ".txt");
}

// 1 GiB of zeros deflates to about 1 MiB. An honest header is refused before inflating; a
// header that understates the size stops the inflate one byte past what it declared, also
// when an earlier entry left a larger buffer behind. So the liars use up next to nothing of
// the total allowance, and the second liar is still judged on its data, not on the allowance.
// An honest 1 GiB bomb, zeros just under the entry bound, and two bombs whose headers lie.
std::vector<uint8_t> ZipBombs() {
  const fixture::ZeroBomb bomb = fixture::DeflateZeros(1ull << 30);
  // Guards the fixture: the same compressed data goes into the archive three times, so poor
  // compression would make the archive itself large.
  EXPECT_LT(bomb.compressed.size(), 2u << 20);
  // This size stays 4096 bytes below the limit for one entry, so the file must be extracted
  // although it compresses as well as the bombs do.
  const uint64_t honest = kZipMaxEntryBytes - 4096;
  const fixture::ZeroBomb zeros = fixture::DeflateZeros(honest);
  ZipWriter w;
  w.AddCompressed("honest.bmp", bomb.compressed, 8, bomb.crc, 1ull << 30);
  w.AddCompressed("zeros.bmp", zeros.compressed, 8, zeros.crc, honest);
  w.AddCompressed("liar.bmp", bomb.compressed, 8, bomb.crc, 1000);
  // The declared size is large but leaves room under the total bound. If the first liar had been
  // charged for all it could inflate to, this entry would meet the total limit instead of being
  // found damaged.
  w.AddCompressed("liar2.bmp", bomb.compressed, 8, bomb.crc, kZipMaxTotalBytes / 2 - 8192);
  return w.Finish();
}

TEST(ExtractAllFlat, ZipBombStopsAtTheBound) {
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(ZipBombs(), sink);
  // The order of the problems follows the archive: the honest bomb is refused for its size, then
  // both liars for data that does not match their headers.
  EXPECT_EQ(Problems(r), (std::vector<ZipProblem>{ZipProblem::kEntryTooLarge, ZipProblem::kEntryDamaged,
                                                  ZipProblem::kEntryDamaged}));
  EXPECT_EQ(Names(r.written), std::vector<std::string>{"zeros.bmp"});
}

TEST(ExtractAllFlat, TotalUnpackedSizeIsBounded) {
  // Two files of this size leave 2 * 1024 = 2048 bytes of the total. The third file does not fit,
  // but the 20 bytes of small.bmp do, which shows that one refused entry does not end the
  // extraction.
  const uint64_t each = kZipMaxTotalBytes / 2 - 1024;  // two fit, the third does not
  const fixture::ZeroBomb zeros = fixture::DeflateZeros(each);
  ZipWriter w;
  for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) w.AddCompressed(name, zeros.compressed, 8, zeros.crc, each);
  w.Add({.name = "small.bmp", .content = Bytes("fits in what is left")});
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  EXPECT_EQ(Names(r.written), (std::vector<std::string>{"1.bmp", "2.bmp", "small.bmp"}));
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].problem, ZipProblem::kTotalSizeLimit);
  EXPECT_EQ(r.problems[0].entry, "3.bmp");
}

// Many directory records pointing at one entry's data would multiply the work of one stream.
TEST(ExtractAllFlat, OverlappingEntriesAreRefused) {
  std::vector<uint8_t> noise(200000);
  uint32_t seed = 1;
  // A simple generator with a fixed seed gives the same bytes on each run. Unsigned arithmetic
  // wraps as intended, and the top byte is used because the low bits of such a generator repeat
  // quickly; the first byte comes out as 65.
  for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245 + 12345) >> 24);
  ZipWriter w;
  w.Add({.name = "big.bmp", .content = noise, .deflate = false});
  // The aliases add directory records but no data: 50 of them would turn 200,000 stored bytes into
  // 10,000,000 more bytes of output.
  for (int i = 0; i < 50; ++i) w.AddAlias(0, "alias" + std::to_string(i) + ".bmp");
  MemorySink sink;
  const ZipResult r = ExtractAllFlat(w.Finish(), sink);
  EXPECT_EQ(Names(r.written), std::vector<std::string>{"big.bmp"});
  EXPECT_EQ(r.problems.size(), 50u);
  EXPECT_TRUE(r.Has(ZipProblem::kEntryDamaged));
}

TEST(ExtractAllFlat, RefusedWriteIsReported) {
  // A sink that has no files and refuses each write. Exists must say no, or the entries would
  // count as skipped and Write would not be reached.
  struct FullDisk : FileSink {
    bool Exists(const EntryName&) override { return false; }
    bool Write(const EntryName&, std::span<const uint8_t>) override { return false; }
  } sink;
  const ZipResult r = ExtractAllFlat(SkinArchive(), sink);
  // One report for each of the three files shows that extraction goes on after a failed write, and
  // that the folder entry causes no write at all.
  EXPECT_EQ(Problems(r), std::vector<ZipProblem>(3, ZipProblem::kWriteFailed));
  EXPECT_TRUE(r.written.empty());
}

TEST(ExtractAllFlat, EveryTruncationIsSafe) {
  const std::vector<uint8_t> zip = SkinArchive();
  // Both ends are included: 0 is the empty file and the last turn is the whole archive.
  // SkinArchive ends in a comment, so even a cut that takes only some of the comment must be
  // reported, since the end record still states the full length.
  for (size_t n = 0; n <= zip.size(); ++n) {
    MemorySink sink;
    const ZipResult r = ExtractAllFlat(std::span(zip).first(n), sink);
    EXPECT_EQ(r.ok(), n == zip.size()) << n;
    EXPECT_LE(r.written.size(), 3u);
  }
}

// Like Problems, but with the entry names kept, so that two lists are equal only if the same
// entries failed for the same reasons in the same order.
std::vector<std::pair<ZipProblem, std::string>> Issues(const std::vector<ZipIssue>& issues) {
  std::vector<std::pair<ZipProblem, std::string>> out;
  for (const ZipIssue& i : issues) out.emplace_back(i.problem, i.entry);
  return out;
}

// Unpacking on demand must give what extraction gives: the same bytes under every name, no
// file that extraction skips, and - after the unread rest is checked - the same problems in
// the same order, whichever files were read first (here: the last first, then every second).
void ExpectLazyEqualsExtraction(const std::vector<uint8_t>& zip, const std::vector<std::string>& also_ask,
                                const char* note) {
  MemorySink sink;
  const ZipResult eager = ExtractAllFlat(zip, sink);
  // Must be opened from the same bytes that extraction got. If Open refuses, the ASSERT leaves
  // this function only, and the caller goes on to its next case.
  LazyZip lazy;
  ASSERT_TRUE(lazy.Open(zip)) << note;
  std::vector<uint8_t> out;
  // A lookup by name, as the loaders make it, finds what it finds among the extracted files.
  auto expect_same = [&](const std::string& name) {
    // What extraction left in the sink decides the expected answer, so the same check serves for
    // files that exist and for names that must not be found.
    const MemorySink::File* found = sink.Find(name);
    EXPECT_EQ(lazy.Has(name), found != nullptr) << note << ": " << name;
    EXPECT_EQ(lazy.Read(name, kZipMaxEntryBytes, out), found != nullptr) << note << ": " << name;
    if (found) {
      EXPECT_TRUE(out == found->bytes) << note << ": " << name;
    }
    std::span<const uint8_t> view;  // the uncopied bytes, as the sheets are decoded from
    EXPECT_EQ(lazy.View(name, kZipMaxEntryBytes, view), found != nullptr) << note << ": " << name;
    if (found) {
      EXPECT_TRUE(std::ranges::equal(view, found->bytes)) << note << ": " << name;
    }
  };
  // Counts down from the last file and leaves out odd positions, except the last file itself. Of
  // four files it reads 3, 2 and 0; of three, 2 and 0. The files left out are first read after
  // CheckRest. An empty sink skips the loop.
  for (size_t i = sink.files.size(); i-- > 0;) {
    if (i % 2 == 1 && i + 1 != sink.files.size()) continue;
    expect_same(sink.files[i].name.bytes);
  }
  for (const std::string& name : also_ask) expect_same(name);
  // Reading on demand can only meet the problems of the files asked for. This call goes through
  // the others, so it must come before the two problem lists are compared.
  lazy.CheckRest();
  EXPECT_EQ(Issues(lazy.Problems()), Issues(eager.problems)) << note;
  // What was not read before the check is still there, and as extraction left it.
  for (const MemorySink::File& f : sink.files) expect_same(f.name.bytes);
  // Reading the files once more must not report anything a second time.
  EXPECT_EQ(Issues(lazy.Problems()), Issues(eager.problems)) << note << " (read again)";
}

TEST(LazyZip, GivesWhatExtractionGives) {
  struct Case {
    const char* note;
    std::vector<uint8_t> zip;
    std::vector<std::string> also_ask;
  };
  std::vector<Case> cases;
  // The extra names try other spellings, a folder and a file that does not exist. The sink tells
  // which of them should be found.
  cases.push_back({"a skin in a sub-folder", SkinArchive(), {"PLEDIT.TXT", "Main.Bmp", "MySkin", "none.bmp"}});
  {
    std::vector<uint8_t> zip(1000, 'X');
    const std::vector<uint8_t> archive = SkinArchive();
    zip.insert(zip.end(), archive.begin(), archive.end());
    cases.push_back({"data in front", zip, {}});
  }
  cases.push_back({"empty archive", ZipWriter().Finish(), {"main.bmp"}});
  {
    // Every kind of bad entry among good ones, read in another order than stored.
    const std::vector<ZipEntry> bad = {
        {.name = "crc.bmp", .content = Bytes("data"), .crc = 0x12345678},
        {.name = "crc-stored.bmp", .content = Bytes("data"), .deflate = false, .crc = 1},
        {.name = "encrypted.bmp", .content = Bytes("data"), .flags = 1},
        {.name = "bzip2.bmp", .content = Bytes("data"), .method = 12},
        {.name = "short.bmp", .content = Bytes("data data"), .declared_size = 4},
        {.name = "long.bmp", .content = Bytes("data"), .declared_size = 400},
        {.name = "stored-sizes.bmp", .content = Bytes("data"), .deflate = false, .declared_size = 5},
        {.name = "zip64.bmp", .content = Bytes("data"), .declared_size = 0xFFFFFFFF},
        {.name = "huge.bmp", .content = Bytes("data"), .declared_size = uint32_t(kZipMaxEntryBytes + 1)},
        {.name = "a:b", .content = Bytes("stream")},
        {.name = "skin/CON.bmp", .content = Bytes("device")},
    };
    ZipWriter w;
    int n = 0;
    std::vector<std::string> names;
    for (const ZipEntry& e : bad) {
      // The counter is raised in the name, before the content is built, so good0.bmp has 301 bytes
      // and good1.bmp 302. Different lengths make it show if one file is returned for another.
      w.Add({.name = "good" + std::to_string(n++) + ".bmp", .content = Bytes(std::string(300 + n, 'g'))});
      w.Add(e);
      // The bad names are asked for as well: a read must fail for them just as extraction left
      // them out.
      names.push_back(e.name);
    }
    // Gives the last bad entry a good neighbour too, so a fault that spills over into the next
    // entry would be noticed.
    w.Add({.name = "last.bmp", .content = Bytes("l"), .deflate = false});
    cases.push_back({"bad entries among good ones", w.Finish(), names});
  }
  {
    ZipWriter w;
    w.Add({.name = "main.bmp", .content = Bytes(std::string(500, 'z')), .descriptor = true});
    w.Add({.name = "text.bmp", .content = Bytes("t"), .deflate = false, .descriptor = true});
    cases.push_back({"data descriptors", w.Finish(), {}});
  }
  {
    ZipWriter w;
    w.Add({.name = "one.bmp", .content = Bytes("1")});
    w.Add({.name = "two.bmp", .content = Bytes("2")});
    std::vector<uint8_t> zip = w.Finish();
    // The last 22 bytes are the end record, as there is no comment; the counts at 8 and 10 go from
    // 2 to 3.
    zip[zip.size() - 22 + 8] = 3;
    zip[zip.size() - 22 + 10] = 3;
    cases.push_back({"directory shorter than its count", zip, {}});
  }
  {
    ZipWriter zip64, split;
    zip64.Add({.name = "a.bmp", .content = Bytes("a")});
    split.Add({.name = "a.bmp", .content = Bytes("a")});
    // Open accepts these two although nothing can be read from them. The archive-wide problem must
    // then appear in Problems just as extraction reports it.
    cases.push_back({"ZIP64", zip64.Finish({.zip64_locator = true}), {"a.bmp"}});
    cases.push_back({"split archive", split.Finish({.disk = 1}), {"a.bmp"}});
  }
  {
    std::vector<uint8_t> noise(20000);
    uint32_t seed = 1;
    for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245 + 12345) >> 24);
    ZipWriter w;
    w.Add({.name = "big.bmp", .content = noise, .deflate = false});
    for (int i = 0; i < 5; ++i) w.AddAlias(0, "alias" + std::to_string(i) + ".bmp");
    // One alias is asked for by name, to show that it is refused on a direct read and not only in
    // the final check.
    cases.push_back({"overlapping entries", w.Finish(), {"alias3.bmp"}});
  }
  cases.push_back({"zip bombs", ZipBombs(), {"honest.bmp", "liar.bmp", "liar2.bmp"}});
  {
    // Found by the fuzzer: a code-page name that a lookup (taking names as UTF-8) does not find,
    // behind a damaged entry of a name the lookup does find.
    ZipWriter w;
    w.Add({.name = "Main.bmp", .content = Bytes("data"), .crc = 7});
    w.Add({.name = "MAIN\xd2\xbdMP", .content = Bytes("second")});
    w.Add({.name = "\xc6\xa4\xb7\xf4.bmp", .content = Bytes("gbk")});
    cases.push_back({"code-page names", w.Finish(), {"main.bmp", "MAIN\xd2\xbdMP", "\xc6\xa4\xb7\xf4.BMP"}});
  }
  for (const Case& c : cases) ExpectLazyEqualsExtraction(c.zip, c.also_ask, c.note);
}

// What extraction decides in order - which of two entries of one name is kept, which entry
// meets the total bound, what a walk of the local headers recovers - is left to it.
TEST(LazyZip, RefusesArchivesWhoseResultDependsOnTheOrder) {
  ZipWriter twice;
  // The wrong CRC on the first entry means that the names alone do not show whose data a request
  // for main.bmp should get.
  twice.Add({.name = "a/Main.bmp", .content = Bytes("first"), .crc = 1});
  twice.Add({.name = "b/MAIN.BMP", .content = Bytes("second")});
  const uint64_t each = kZipMaxTotalBytes / 2 - 1024;
  // The same sizes as in the test of the total bound: any two files fit and the third does not, so
  // reading them in another order would refuse a different one.
  const fixture::ZeroBomb zeros = fixture::DeflateZeros(each);
  ZipWriter total;
  for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) total.AddCompressed(name, zeros.compressed, 8, zeros.crc, each);
  ZipWriter cut;
  cut.Add({.name = "skin/main.bmp", .content = Bytes(std::string(800, 'm'))});
  cut.Add({.name = "skin/posbar.bmp", .content = Bytes("p"), .deflate = false});
  std::vector<uint8_t> truncated = cut.Finish();
  // Cuts inside the first directory record, so the entries could be found only by walking the
  // local headers.
  truncated.resize(cut.directory_offset() + 30);
  ZipWriter many;
  for (int i = 0; i < 300; ++i) many.Add({.name = "f" + std::to_string(i), .content = Bytes("x"), .deflate = false});
  const struct {
    const char* note;
    std::vector<uint8_t> zip;
  } cases[] = {
      {"two entries of one name", twice.Finish()},
      {"near the total bound", total.Finish()},
      {"truncated directory", truncated},
      {"no archive", Bytes("BM not an archive")},
      {"more entries than a skin has", many.Finish()},
  };
  for (const auto& c : cases) {
    LazyZip lazy;
    EXPECT_FALSE(lazy.Open(c.zip)) << c.note;
    std::vector<uint8_t> out;
    // A refused archive must stay closed: the read has to fail even for the truncated one, whose
    // main.bmp is complete and can be recovered by extraction.
    EXPECT_FALSE(lazy.Read("main.bmp", kZipMaxEntryBytes, out)) << c.note;
  }
}

TEST(LazyZip, ReadIsBoundedByTheDeclaredSize) {
  LazyZip lazy;
  const std::vector<uint8_t> zip = SkinArchive();
  ASSERT_TRUE(lazy.Open(zip));
  std::vector<uint8_t> out;
  // main.bmp has 3000 bytes, so the limit is inclusive: 2999 refuses and 3000 passes. The refused
  // read must not spoil the one after it.
  EXPECT_FALSE(lazy.Read("main.bmp", 2999, out));
  EXPECT_TRUE(lazy.Read("main.bmp", 3000, out));
  EXPECT_EQ(out.size(), 3000u);
}

TEST(ZipProblemText, EveryProblemHasAText) {
  // Walks the enum by number, so it relies on kArchiveTooLarge being the first value, kWriteFailed
  // the last and no gaps between. A new problem has to go between these two to be checked here.
  for (int p = int(ZipProblem::kArchiveTooLarge); p <= int(ZipProblem::kWriteFailed); ++p)
    EXPECT_STRNE(ZipProblemText(ZipProblem(p)), "") << p;
}

}  // namespace
}  // namespace skin
