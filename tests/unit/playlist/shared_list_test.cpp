// A favourite saved as .scj, then as .m3u8 and .pls, then as .scj again keeps every path, name
// and length.
#include "skinplugin/playlist/shared_list.h"

#include <gtest/gtest.h>

#include "skinplugin/playlist/list_file.h"

namespace {
using namespace playlist_logic;
namespace lf = list_formats;

// Two tests push playlist data through the shared-list conversions. The first sends a saved list
// through M3U8 and PLS text and back, and the second reads M3U8 entries that carry no title. The
// converters take the text conversion as a function, so a reversible fake pair stands in for
// non-ASCII data, and this function, which changes nothing, serves where the data is plain ASCII.
std::string Same(const std::string& s) { return s; }

// Stands in for the system's conversions: ANSI bytes carried as "\xA4" → "<A4>" in UTF-8.
std::string FakeAnsiToUtf8(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += '<';
      // The cast matters where char is signed: 0xD2 would be negative and index outside kHex. As
      // unsigned it gives 13 and 2, so "<D2>".
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
      out += '>';
    }
  }
  return out;
}
std::string FakeUtf8ToAnsi(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Undoes "<D2>" only when the closing ">" is in range; any other "<" is copied. std::stoi
    // throws if the two characters do not start with a hex digit.
    if (s[i] == '<' && i + 3 < s.size() && s[i + 3] == '>') {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

TEST(SharedList, ScjToM3u8AndPlsAndBackKeepsEveryPathNameAndLength) {
  ListFile original;
  original.name = "Road trip";
  original.paths = {"D:\\\xD2\xF4\xC0\xD6\\\xC7\xE7\xCC\xEC.mp3", "C:\\Music\\a, b.mp3",
                    "http://radio.example:8000/live", "\\\\nas\\m\\#1.flac", "E:\\no-length.wav",
                    "E:\\zero.wav", "E:\\long.mp3"};
  original.names = {"\xD6\xDC\xBD\xDC\xC2\xD7 - \xC7\xE7\xCC\xEC", "A, B", "Live", "", "NoLen",
                    "Zero", "Long"};
  // An empty length and "000:00" are different values and must stay so; "1234:56" needs more than
  // three minute digits.
  original.times = {"004:29", "003:00", "", "010:05", "", "000:00", "1234:56"};
  const std::optional<ListFile> scj = ReadListFile(WriteListFile(original));
  ASSERT_TRUE(scj);
  const EntryLists lists{scj->paths, scj->names, scj->times};
  for (lf::ListKind kind : {lf::ListKind::M3u8, lf::ListKind::Pls}) {
    // Both formats start from the same lists, so a loss in one cannot hide in the other.
    const std::vector<lf::Entry> out = SharedEntriesOf(lists, FakeAnsiToUtf8);
    const std::string text = kind == lf::ListKind::Pls ? lf::WritePls(out) : lf::WriteM3u(out);
    const EntryLists in = ListsOfShared(lf::ReadList(text, kind, "Z:\\"), FakeUtf8ToAnsi);
    ListFile again;
    again.name = original.name;
    again.paths = in.paths;
    again.names = in.names;
    again.times = in.times;
    const std::optional<ListFile> back = ReadListFile(WriteListFile(again));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->paths, original.paths);
    EXPECT_EQ(back->names, original.names);
    EXPECT_EQ(back->times, original.times);
  }
}

TEST(SharedList, EntriesWithoutTitlesTakeTheirFileNames) {
  const std::vector<lf::Entry> entries =
      lf::ReadList("#EXTM3U\r\nC:\\Music\\01 Intro.mp3\r\n#EXTINF:30,\r\nC:\\x.mp3\r\n",
                   lf::ListKind::M3u8, "C:\\");
  const EntryLists lists = ListsOfShared(entries, Same);
  // Without an #EXTINF line the name is the file name less its extension; with one whose title is
  // empty, the name stays empty.
  EXPECT_EQ(lists.names, (std::vector<std::string>{"01 Intro", ""}));
  EXPECT_EQ(lists.times, (std::vector<std::string>{"", "000:30"}));
}

}  // namespace
