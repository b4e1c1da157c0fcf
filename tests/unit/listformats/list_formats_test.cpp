// M3U, M3U8 and PLS lists as other players and people write them, read and written.
#include "common/listformats/list_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace list_formats;

// What one entry should read back as. The value -1 in seconds stands both for a list that gives no
// length and for one that writes -1 itself, so the two cannot be told apart here.
struct Want {
  std::string path;
  std::string title;
  bool has_title;
  int64_t seconds;
};

// The size check must come first and must be an ASSERT: it leaves this helper before the loop
// could index past the end of a shorter result.
void ExpectEntries(const std::vector<Entry>& got, const std::vector<Want>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].path, want[i].path) << "entry " << i;
    EXPECT_EQ(got[i].title, want[i].title) << "entry " << i;
    EXPECT_EQ(got[i].has_title, want[i].has_title) << "entry " << i;
    EXPECT_EQ(got[i].seconds, want[i].seconds) << "entry " << i;
  }
}

TEST(ListFormats, M3u8WithBomWindowsPathsInUtf8AndAnAddress) {
  // As a Windows player saves UTF-8 lists: BOM, CR LF, absolute paths, -1 for a stream.
  const std::string text =
      "\xEF\xBB\xBF#EXTM3U\r\n"
      "#EXTINF:225,\xE5\x91\xA8\xE6\x9D\xB0\xE4\xBC\xA6 - \xE6\x99\xB4\xE5\xA4\xA9\r\n"
      "D:\\\xE9\x9F\xB3\xE4\xB9\x90\\Jay\\\xE6\x99\xB4\xE5\xA4\xA9.mp3\r\n"
      "#EXTINF:-1,Radio Paradise\r\n"
      "http://stream.radioparadise.com:80/mp3-192\r\n";
  EXPECT_EQ(DetectEncoding(text, ListKind::M3u8), Encoding::Utf8);
  // Decoding has to drop the BOM. Left in front of #EXTM3U, it would keep that line from starting
  // with '#', and the line could be taken for a path.
  ExpectEntries(ReadList(DecodeText(text, Encoding::Utf8), ListKind::M3u8, "C:\\Lists\\"),
                {{"D:\\\xE9\x9F\xB3\xE4\xB9\x90\\Jay\\\xE6\x99\xB4\xE5\xA4\xA9.mp3",
                  "\xE5\x91\xA8\xE6\x9D\xB0\xE4\xBC\xA6 - \xE6\x99\xB4\xE5\xA4\xA9", true, 225},
                 {"http://stream.radioparadise.com:80/mp3-192", "Radio Paradise", true, -1}});
}

TEST(ListFormats, FileUrlsWithPercentEscapesAndOptionLines) {
  // As a media player that writes URLs saves a list: LF ends, file:/// URLs, option lines.
  const std::string text =
      "#EXTM3U\n"
      "#EXTINF:312,Caf\xC3\xA9 del Mar - Intro\n"
      "#EXTVLCOPT:start-time=12\n"
      "file:///C:/Users/Anna/Music/Caf%C3%A9%20del%20Mar/01%20-%20Intro.flac\n"
      "#EXTINF:187.6,Decimal length\n"
      "file://localhost/E:/a%2Bb/song.ogg\n"
      "file://nas/share/Music/x.mp3\n";
  // Three forms of file URL: no host and localhost both give a drive path, while any other host
  // becomes a \\server\share path. Escapes are decoded as bytes, so %C3%A9 gives the two UTF-8
  // bytes of one letter and %2B a plus sign. The option line does not part the first title from
  // its path, 187.6 is cut to 187 rather than rounded, and the last entry does not inherit the
  // title before it.
  ExpectEntries(ReadList(text, ListKind::M3u8, "C:\\Lists"),
                {{"C:\\Users\\Anna\\Music\\Caf\xC3\xA9 del Mar\\01 - Intro.flac",
                  "Caf\xC3\xA9 del Mar - Intro", true, 312},
                 {"E:\\a+b\\song.ogg", "Decimal length", true, 187},
                 {"\\\\nas\\share\\Music\\x.mp3", "", false, -1}});
}

TEST(ListFormats, RelativePathsTakenFromTheListsFolderWithCrOnlyLineEnds) {
  // Written by hand on an old Mac editor: CR alone ends lines; no #EXTM3U, no #EXTINF.
  const std::string text =
      "Album/01 Track.mp3\r"
      "..\\Other\\./x.mp3\r"
      "\\Root\\y.mp3\r"
      "../../../../z.wav\r"
      "  spaced.mp3  \r";
  // The second path climbs from Rock to Lists and ignores the "./" step. A leading backslash keeps
  // only the drive of the list's folder. The fourth path has four ".." steps but only two folders
  // to leave, so it stops at the root of E:. Spaces around a path are trimmed.
  ExpectEntries(ReadList(text, ListKind::M3u, "E:\\Lists\\Rock\\"),
                {{"E:\\Lists\\Rock\\Album\\01 Track.mp3", "", false, -1},
                 {"E:\\Lists\\Other\\x.mp3", "", false, -1},
                 {"E:\\Root\\y.mp3", "", false, -1},
                 {"E:\\z.wav", "", false, -1},
                 {"E:\\Lists\\Rock\\spaced.mp3", "", false, -1}});
}

TEST(ListFormats, CommentsBlankLinesAndAttributesDoNotMakeEntries) {
  // An IPTV-style EXTINF with attributes holding commas; comments and blank lines between an
  // EXTINF and its path; an EXTINF never followed by a path.
  const std::string text =
      "#EXTM3U x-tvg-url=\"http://e.example/guide.xml\"\r\n"
      "\r\n"
      "#EXTINF:-1 tvg-name=\"A, B\" group-title=\"News\",Channel One\r\n"
      "# a comment\r\n"
      "\r\n"
      "   \t\r\n"
      "mms://media.example.org/one\r\n"
      "#EXTINF:60,Lost title\r\n"
      "#EXTINF:61,Kept title\r\n"
      "C:\\a.mp3\r\n"
      "#EXTINF:99,Dangling\r\n";
  // The title starts after the comma that ends the attributes, not at the one inside the quotes of
  // "A, B". An EXTINF waits across comments and blank lines for its path; a second one replaces
  // it, which is how "Lost title" disappears, and one still waiting at the end is dropped.
  ExpectEntries(ReadList(text, ListKind::M3u, "C:\\"),
                {{"mms://media.example.org/one", "Channel One", true, -1},
                 {"C:\\a.mp3", "Kept title", true, 61}});
}

TEST(ListFormats, AnsiM3uIsLeftToTheSystemToDecode) {
  // A list saved by an old Chinese-Windows player: GBK bytes that are not UTF-8.
  const std::string gbk = "#EXTINF:200,\xC7\xE7\xCC\xEC\r\nD:\\\xD2\xF4\xC0\xD6\\\xC7\xE7\xCC\xEC.mp3\r\n";
  EXPECT_EQ(DetectEncoding(gbk, ListKind::M3u), Encoding::Ansi);
  // Ansi bytes come back unchanged, so the caller has to convert them with the right code page
  // before treating them as UTF-8.
  EXPECT_EQ(DecodeText(gbk, Encoding::Ansi), gbk);
}

TEST(ListFormats, EncodingsDetected) {
  struct Case {
    std::string bytes;
    ListKind kind;
    Encoding want;
    const char* note;
  };
  // The rows fix the order of the decision: a BOM comes first, then the .m3u8 kind, and only then
  // whether the bytes are strictly valid UTF-8. The UTF-16 rows give their length because a string
  // built from a plain literal would stop at the first zero byte, and the literal is split so that
  // the 'a' is not read as another digit of \xFE.
  const std::vector<Case> cases = {
      {"C:\\a.mp3\r\n", ListKind::M3u, Encoding::Utf8, "plain ASCII"},
      {"\xEF\xBB\xBF\xC7\xE7", ListKind::M3u, Encoding::Utf8, "a BOM wins over bad bytes"},
      {"C:\\\xC7\xE7.mp3", ListKind::M3u8, Encoding::Utf8, ".m3u8 is UTF-8 whatever it holds"},
      {"C:\\\xC3\xA9.mp3", ListKind::M3u, Encoding::Utf8, "valid UTF-8 in a .m3u"},
      {"C:\\\xE9.mp3", ListKind::Pls, Encoding::Ansi, "Latin-1 e-acute"},
      {"\xED\xA0\x80", ListKind::M3u, Encoding::Ansi, "an encoded surrogate is not UTF-8"},
      {"\xC0\xAF", ListKind::M3u, Encoding::Ansi, "an overlong slash is not UTF-8"},
      {"a\xE6\x99", ListKind::M3u, Encoding::Ansi, "cut in the middle of a character"},
      {std::string("\xFF\xFE" "a\0", 4), ListKind::M3u, Encoding::Utf16Le, "UTF-16 LE BOM"},
      {std::string("\xFE\xFF\0a", 4), ListKind::M3u, Encoding::Utf16Be, "UTF-16 BE BOM"},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes, c.kind), c.want) << c.note;
}

TEST(ListFormats, Utf16ListsDecoded) {
  // Notepad's "Unicode": UTF-16 LE with BOM; one character outside the BMP, one lone surrogate.
  const std::string le("\xFF\xFE" "C\0:\0\\\0\x34\x6D\x3D\xD8\x35\xDE\x00\xDC\r\0\n\0", 20);
  // The bytes 34 6D are U+6D34. The pair D83D DE35 joins into U+1F635 and becomes four UTF-8
  // bytes. DC00 has no high half before it, so it turns into the replacement character U+FFFD (EF
  // BF BD) instead of spoiling the rest of the line.
  EXPECT_EQ(DecodeText(le, Encoding::Utf16Le),
            "C:\\\xE6\xB4\xB4\xF0\x9F\x98\xB5\xEF\xBF\xBD\r\n");
  const std::string be("\xFE\xFF\0a\0b", 6);
  EXPECT_EQ(DecodeText(be, Encoding::Utf16Be), "ab");
}

// The title is longer than 65,535 characters, so a 16-bit length or a fixed line buffer would show
// up here. The last line must count although nothing ends it.
TEST(ListFormats, VeryLongLinesRead) {
  const std::string folder(40000, 'f');
  const std::string text = "#EXTINF:1," + std::string(70000, 't') + "\n" + "C:\\" + folder +
                           "\\song.mp3";  // no line end after the last line
  const std::vector<Entry> got = ReadList(text, ListKind::M3u, "C:\\");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].path, "C:\\" + folder + "\\song.mp3");
  EXPECT_EQ(got[0].title.size(), 70000u);
}

TEST(ListFormats, PlsNumbersDecideOrderAndNumberOfEntriesLies) {
  // Written by a streaming site and edited by hand: File3 first, lower-case keys, an entry
  // number without a file, NumberOfEntries claiming five.
  const std::string text =
      "[playlist]\r\n"
      "NumberOfEntries=5\r\n"
      "File3=relative\\third.mp3\r\n"
      "Title3=Third\r\n"
      "Length3=200\r\n"
      "file1=http://ice.example.com:8000/live\r\n"
      "title1=Live stream\r\n"
      "length1=-1\r\n"
      "File2 = C:/Music/second.ogg \r\n"
      "Title4=No file here\r\n"
      "Version=2\r\n";
  // File3 stands first in the text but comes last in the result. Keys match in any case, and
  // spaces around the key and the value are dropped. Title4 has no File4 and makes no entry, so
  // three entries come back although the header claims five.
  ExpectEntries(ReadList(text, ListKind::Pls, "D:\\Lists\\"),
                {{"http://ice.example.com:8000/live", "Live stream", true, -1},
                 {"C:\\Music\\second.ogg", "", false, -1},
                 {"D:\\Lists\\relative\\third.mp3", "Third", true, 200}});
}

TEST(ListFormats, PlsWithoutHeaderWithCommentsAndOddKeys) {
  const std::string text =
      "; saved by hand\n"
      "File10=C:\\ten.mp3\n"
      "File0=C:\\zero-is-no-number.mp3\n"
      "Filex=C:\\x.mp3\n"
      "File2=\n"
      "File9=C:\\nine.mp3\n"
      "Length9=abc\n"
      "Length10=61\n";
  // Numbers are compared as numbers: sorted as text, 10 would come before 9. File0, Filex and the
  // empty File2 make no entry, and the unreadable Length9 leaves -1 without costing the entry.
  ExpectEntries(ReadList(text, ListKind::Pls, "C:\\"),
                {{"C:\\nine.mp3", "", false, -1}, {"C:\\ten.mp3", "", false, 61}});
}

TEST(ListFormats, LocationsResolved) {
  struct Case {
    const char* location;
    const char* folder;
    const char* want;
  };
  // Paths lose their "." and ".." steps, but ".." cannot climb above \\server\share. A path from
  // the root takes the drive or the share of the folder, and a file URL without a drive does the
  // same. Schemes match in any case, and addresses other than file URLs pass through untouched,
  // spaces included. Broken escapes such as %zz or a cut %4 stay as written, and with no folder a
  // relative path stays relative.
  const std::vector<Case> cases = {
      {"C:\\a\\b.mp3", "D:\\x\\", "C:\\a\\b.mp3"},
      {"c:/a/./b/../c.mp3", "D:\\x\\", "c:\\a\\c.mp3"},
      {"\\\\server\\share\\..\\x.mp3", "D:\\x\\", "\\\\server\\share\\x.mp3"},
      {"sub\\y.mp3", "D:\\x", "D:\\x\\sub\\y.mp3"},
      {"/abs/y.mp3", "D:\\x\\", "D:\\abs\\y.mp3"},
      {"HTTP://Example.com/a b", "D:\\", "HTTP://Example.com/a b"},
      {"rtsp://cam.example/live", "D:\\", "rtsp://cam.example/live"},
      {"FILE:///D:/M%c3%bcsik/%41.mp3", "C:\\", "D:\\M\xC3\xBCsik\\A.mp3"},
      {"file:///D:/bad%zz%4", "C:\\", "D:\\bad%zz%4"},
      {"file:///home/anna/a.mp3", "C:\\", "C:\\home\\anna\\a.mp3"},
      {"\\top.mp3", "\\\\nas\\music\\lists\\", "\\\\nas\\music\\top.mp3"},
      {"x.mp3", "", "x.mp3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveLocation(c.location, c.folder), c.want) << c.location;
}

TEST(ListFormats, M3uWrittenAsOtherPlayersReadIt) {
  const std::vector<Entry> entries = {
      {"C:\\Music\\a.mp3", "Artist, with comma - Song", true, 225},
      {"http://radio.example/s", "", true, -1},
  };
  // An entry without a title still gets its EXTINF line, with nothing after the comma, so that its
  // length is kept.
  EXPECT_EQ(WriteM3u(entries),
            "#EXTM3U\r\n"
            "#EXTINF:225,Artist, with comma - Song\r\n"
            "C:\\Music\\a.mp3\r\n"
            "#EXTINF:-1,\r\n"
            "http://radio.example/s\r\n");
  EXPECT_EQ(WritePls(entries),
            "[playlist]\r\n"
            "File1=C:\\Music\\a.mp3\r\nTitle1=Artist, with comma - Song\r\nLength1=225\r\n"
            "File2=http://radio.example/s\r\nTitle2=\r\nLength2=-1\r\n"
            "NumberOfEntries=2\r\nVersion=2\r\n");
}

TEST(ListFormats, WrittenListsReadBackTheSame) {
  // Chosen to trip a careless reader: a '#' inside a path, a title holding '=' (only the first one
  // on a PLS line separates key from value), a length of 0 that must not turn into -1, and a title
  // with outer spaces.
  const std::vector<Entry> entries = {
      {"D:\\\xE9\x9F\xB3\xE4\xB9\x90\\a #1.mp3", "\xE6\x99\xB4\xE5\xA4\xA9", true, 269},
      {"\\\\nas\\m\\b.flac", "", true, 0},
      {"C:\\c.wav", "  spaced title  ", true, -1},
      {"https://e.example/x?a=1&b=2", "t=with=equals", true, 7200},
  };
  for (ListKind kind : {ListKind::M3u8, ListKind::Pls}) {
    const std::string text = kind == ListKind::Pls ? WritePls(entries) : WriteM3u(entries);
    // All the paths are absolute, so this folder would appear in a result only if one were wrongly
    // taken as relative.
    const std::vector<Entry> back = ReadList(text, kind, "Z:\\elsewhere\\");
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(back[i].path, entries[i].path);
      // Lines lose their trailing spaces and PLS values their leading ones too, as other
      // players read them.
      const char* spaced = kind == ListKind::Pls ? "spaced title" : "  spaced title";
      // Entry 2 is the one with outer spaces, the only title that does not come back unchanged.
      EXPECT_EQ(back[i].title, i == 2 ? spaced : entries[i].title);
      EXPECT_EQ(back[i].seconds, entries[i].seconds);
    }
  }
}

// Written as it stands, the break in the title would put C:\evil.mp3 on a line of its own, and an
// M3U reader would take it for a second path.
TEST(ListFormats, LineBreaksInTextsCannotMakeEntries) {
  const std::vector<Entry> entries = {{"C:\\a.mp3", "two\r\nC:\\evil.mp3", true, 1}};
  EXPECT_EQ(ReadList(WriteM3u(entries), ListKind::M3u8, "C:\\").size(), 1u);
  EXPECT_EQ(ReadList(WritePls(entries), ListKind::Pls, "C:\\").size(), 1u);
}

TEST(ListFormats, LengthTexts) {
  struct Case {
    const char* text;
    int64_t seconds;
  };
  // The whole text has to match: 003:45 is 3 * 60 + 45 = 225, and minutes may run past three
  // digits (1234 * 60 + 5 = 74045). Seconds above 59, missing digits or a trailing space give -1,
  // not a partial value.
  const std::vector<Case> cases = {
      {"003:45", 225}, {"000:00", 0},  {"120:00", 7200}, {"1234:05", 74045},
      {"", -1},        {"3:4", -1},    {"ab:cd", -1},    {"003:75", -1},
      {"003:45 ", -1}, {":45", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondsOfLengthText(c.text), c.seconds) << c.text;
  EXPECT_EQ(LengthTextOf(225), "003:45");
  EXPECT_EQ(LengthTextOf(0), "000:00");
  EXPECT_EQ(LengthTextOf(74045), "1234:05");
  // An unknown length becomes empty text, which SecondsOfLengthText reads back as -1.
  EXPECT_EQ(LengthTextOf(-1), "");
}

TEST(ListFormats, KindsAndTitlesFromNames) {
  EXPECT_EQ(KindOfName("C:\\a\\list.M3U8"), ListKind::M3u8);
  EXPECT_EQ(KindOfName("list.m3u"), ListKind::M3u);
  EXPECT_EQ(KindOfName("x.PLS"), ListKind::Pls);
  EXPECT_EQ(KindOfName("x.scj"), ListKind::Scj);
  // Only a dot in the last part of the path counts, so the folder a.pls does not make this a PLS
  // list.
  EXPECT_EQ(KindOfName("C:\\a.pls\\noext"), ListKind::Other);
  EXPECT_TRUE(IsSharedListName("a.pls"));
  EXPECT_FALSE(IsSharedListName("a.scj"));
  // Only the last extension is cut; an address is kept whole, even when it ends in .mp3.
  EXPECT_EQ(TitleFromPath("C:\\Music\\01 - Song.name.mp3"), "01 - Song.name");
  EXPECT_EQ(TitleFromPath("http://radio.example/live.mp3"), "http://radio.example/live.mp3");
}

}  // namespace
