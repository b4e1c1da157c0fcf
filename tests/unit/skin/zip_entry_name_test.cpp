/*
 * Checks how a name stored in an archive becomes a plain file name, and when two such names mean
 * the same file. Reduction drops everything up to the last slash or backslash, then judges what is
 * left as a file, a folder or a rejected name. The comparison ignores the case of ASCII letters
 * but has to respect the encoding each name is in.
 */
#include "skinplugin/skin/zip_entry_name.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// The stored name is a C string, so it ends at its first zero byte; a name with a zero inside
// needs a test of its own below.
struct NameCase {
  const char* stored;
  NameVerdict verdict;
  const char* name;
  const char* note;
};

// Characters in the dropped folders do not count. "C:\x" passes because its colon goes with the
// folder part, while "C:x.bmp" has no separator, keeps the colon and is rejected. Likewise
// "../../../etc/x.bmp" leaves a harmless x.bmp, but "a/.." leaves ".." itself.
const NameCase kNames[] = {
    {"main.bmp", NameVerdict::kFile, "main.bmp", "plain name"},
    {"skin1\\main.bmp", NameVerdict::kFile, "main.bmp", "Windows archivers write backslashes"},
    {"skin1/sub/Main.BMP", NameVerdict::kFile, "Main.BMP", "folders dropped, case kept"},
    {"..\\..\\x.bmp", NameVerdict::kFile, "x.bmp", "climbing out reduces to a plain name"},
    {"../../../etc/x.bmp", NameVerdict::kFile, "x.bmp", "same with slashes"},
    {"C:\\x", NameVerdict::kFile, "x", "absolute Windows path"},
    {"/abs/x.bmp", NameVerdict::kFile, "x.bmp", "absolute Unix path"},
    {"\\\\server\\share\\x.bmp", NameVerdict::kFile, "x.bmp", "network path"},
    {"dir\\.hidden", NameVerdict::kFile, ".hidden", "leading dot is a name"},
    {"readme 1.txt", NameVerdict::kFile, "readme 1.txt", "inner space"},
    {"\xC6\xA4\xB7\xF4.bmp", NameVerdict::kFile, "\xC6\xA4\xB7\xF4.bmp", "code page 936 bytes pass"},
    {"console.bmp", NameVerdict::kFile, "console.bmp", "only the exact device stem is reserved"},
    {"COM10.bmp", NameVerdict::kFile, "COM10.bmp", "COM10 is no device"},
    {"LPT0", NameVerdict::kFile, "LPT0", "LPT0 is no device"},
    {"skin1/", NameVerdict::kDirectory, "", "folder entry"},
    {"skin1\\", NameVerdict::kDirectory, "", "folder entry, backslash"},
    {"", NameVerdict::kRejected, "", "empty"},
    {".", NameVerdict::kRejected, "", "dot"},
    {"a/..", NameVerdict::kRejected, "", "dot dot after reduction"},
    {"a:b", NameVerdict::kRejected, "", "drive-relative or alternate data stream"},
    {"C:x.bmp", NameVerdict::kRejected, "", "drive-relative"},
    {"main.bmp:stream", NameVerdict::kRejected, "", "alternate data stream"},
    {"a<b", NameVerdict::kRejected, "", "forbidden <"},
    {"a>b", NameVerdict::kRejected, "", "forbidden >"},
    {"a\"b", NameVerdict::kRejected, "", "forbidden quote"},
    {"a|b", NameVerdict::kRejected, "", "forbidden |"},
    {"a?b", NameVerdict::kRejected, "", "forbidden ?"},
    {"*.bmp", NameVerdict::kRejected, "", "forbidden *"},
    {"a\tb", NameVerdict::kRejected, "", "control character"},
    {"a\x1f", NameVerdict::kRejected, "", "control character 31"},
    {"main.bmp.", NameVerdict::kRejected, "", "trailing dot would alias main.bmp"},
    {"main.bmp ", NameVerdict::kRejected, "", "trailing space would alias main.bmp"},
    {"CON", NameVerdict::kRejected, "", "device"},
    {"dir/nul.bmp", NameVerdict::kRejected, "", "device with extension"},
    {"Aux.tar.gz", NameVerdict::kRejected, "", "device with two extensions"},
    {"prn .txt", NameVerdict::kRejected, "", "device, space before the dot"},
    {"com1", NameVerdict::kRejected, "", "serial port"},
    {"LPT9.txt", NameVerdict::kRejected, "", "printer port"},
    {"COM\xC2\xB9.txt", NameVerdict::kRejected, "", "superscript one"},
    {"CONOUT$", NameVerdict::kRejected, "", "console output"},
};

TEST(ReduceEntryName, Table) {
  for (const NameCase& c : kNames) {
    const ReducedName r = ReduceEntryName(c.stored);
    EXPECT_EQ(r.verdict, c.verdict) << c.note << ": " << c.stored;
    // Folder and rejected rows expect an empty name, so a caller that overlooked the verdict would
    // still get no usable text.
    EXPECT_EQ(r.name, c.name) << c.note;
  }
}

TEST(ReduceEntryName, EmbeddedZeroIsRejected) {
  // The explicit length of 13 carries the view past the zero: 8 bytes of main.bmp, the zero and 4
  // of .exe. Without it the view would end at main.bmp and pass as a plain file.
  EXPECT_EQ(ReduceEntryName(std::string_view("main.bmp\0.exe", 13)).verdict, NameVerdict::kRejected);
}

// The limit is inclusive: a name of exactly kMaxEntryNameBytes passes and one byte more is
// rejected rather than shortened.
TEST(ReduceEntryName, LengthLimit) {
  EXPECT_EQ(ReduceEntryName(std::string(kMaxEntryNameBytes, 'a')).verdict, NameVerdict::kFile);
  EXPECT_EQ(ReduceEntryName(std::string(kMaxEntryNameBytes + 1, 'a')).verdict, NameVerdict::kRejected);
  // Only the reduced part counts.
  EXPECT_EQ(ReduceEntryName(std::string(400, 'd') + "/x.bmp").verdict, NameVerdict::kFile);
}

// The flag in each EntryName tells the encoding of its bytes: true for UTF-8, false for the
// archive's code page.
struct SameCase {
  EntryName a, b;
  bool same;
  const char* note;
};

TEST(SameFileName, Table) {
  // The bracket and trail-byte rows catch folding done by flipping a bit. "[" and "{" differ by
  // 0x20 just as "A" and "a" do, yet are no letters. In "\x81\x41" the second byte equals "A" but
  // is half of a double-byte character, so folding has to step over whole characters and resume
  // after them, as the .BMP row shows.
  const SameCase cases[] = {
      {{"main.bmp", false}, {"MAIN.BMP", false}, true, "letters without case"},
      {{"main.bmp", true}, {"Main.bmp", false}, true, "ASCII is the same in both encodings"},
      {{"main.bmp", false}, {"main.bmx", false}, false, "different letter"},
      {{"main.bmp", false}, {"main.bm", false}, false, "different length"},
      {{"a[", false}, {"a{", false}, false, "brackets are not letters"},
      {{"\x81\x41.bmp", false}, {"\x81\x61.bmp", false}, false, "trail bytes are not letters in a double-byte name"},
      {{"\x81\x41.bmp", false}, {"\x81\x41.BMP", false}, true, "letters after a double-byte character"},
      {{"\xC3\xA9.bmp", true}, {"\xC3\xA9.bmp", false}, false, "non-ASCII across encodings"},
      {{"\xC3\xA9x", true}, {"\xC3\xA9X", true}, true, "UTF-8 letters after a multi-byte character"},
  };
  for (const SameCase& c : cases) {
    EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.note;
    // The answer must not depend on which name comes first, which matters when the two encodings
    // differ.
    EXPECT_EQ(SameFileName(c.b, c.a), c.same) << c.note << " (swapped)";
  }
}

}  // namespace
}  // namespace skin
