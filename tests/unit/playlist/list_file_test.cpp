/*
 * Checks the list-file writer and reader against bytes laid out by hand, so that a mistake made
 * the same way in both cannot pass as a round trip. HandMade supplies the expected output for the
 * writer and the input for the reader, whole, with fields altered, or cut short. A file that does
 * not hold what its lengths claim must give an empty optional. The last tests cover the naming
 * rules for saved lists.
 */
#include "skinplugin/playlist/list_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace playlist_logic {
namespace {

// A list file laid out by hand from the format: 04 "LISC", name length and bytes at 5, the
// three block lengths at 264/268/272, the index at 276, the marks at 280/281, blocks from 284.
std::string HandMade(std::string_view name, std::string_view paths, std::string_view names,
                     std::string_view times, int32_t index = 0, char playing = 0,
                     char selected = 0) {
  // Because the fill is not zero, a reader that looked at the undefined bytes would trip over
  // them. The string has the full header length from the start, so the blocks appended later begin
  // at 284.
  std::string b(284, '\x55');  // undefined bytes: anything
  const char sig[] = {4, 'L', 'I', 'S', 'C'};
  std::memcpy(b.data(), sig, 5);
  b[5] = static_cast<char>(name.size());
  std::memcpy(b.data() + 6, name.data(), name.size());
  // Numbers go in lowest byte first: 7 becomes 07 00 00 00, and an index of -1 becomes four FF
  // bytes.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(264, static_cast<uint32_t>(paths.size()));
  put(268, static_cast<uint32_t>(names.size()));
  put(272, static_cast<uint32_t>(times.size()));
  put(276, static_cast<uint32_t>(index));
  b[280] = playing;
  b[281] = selected;
  b.append(paths).append(names).append(times);
  return b;
}

using Lines = std::vector<std::string>;

TEST(ListFile, WriterProducesTheHandMadeLayout) {
  ListFile list{"\xce\xd2\xb5\xc4\xd2\xf4\xc0\xd6", 7, true, false,  // 我的音乐 in code page 936
                {"C:\\a.mp3", "D:\\b.wma"}, {"A", "B"}, {"003:45", ""}};
  const std::string bytes = WriteListFile(list);
  const std::string expected = HandMade("\xce\xd2\xb5\xc4\xd2\xf4\xc0\xd6",
                                        "C:\\a.mp3\r\nD:\\b.wma\r\n", "A\r\nB\r\n",
                                        "003:45\r\n\r\n", 7, 1, 0);
  ASSERT_EQ(bytes.size(), expected.size());
  // Only the defined bytes can match, as the rest is 0x55 on one side and zero on the other. 6 + 8
  // covers signature, length byte and the eight name bytes; the 18 bytes from 264 are three
  // lengths, the index and two marks (12 + 4 + 2).
  EXPECT_EQ(bytes.substr(0, 6 + 8), expected.substr(0, 6 + 8));
  EXPECT_EQ(bytes.substr(264, 18), expected.substr(264, 18));
  EXPECT_EQ(bytes.substr(284), expected.substr(284));
  EXPECT_EQ(bytes.substr(0, 284).find('\x55'), std::string::npos) << "undefined bytes are zero";
}

// The big list has its last row, 9999, current. Every third time is empty, so empty lines must
// keep their places or later times would slip to other rows.
TEST(ListFile, RoundTrips) {
  ListFile empty{"MTV", 0, false, true, {}, {}, {}};
  ListFile big{"\xb5\xe7\xd3\xb0", 9999, true, false, {}, {}, {}};  // 电影
  for (int i = 0; i < 10000; ++i) {
    big.paths.push_back("D:\\\xd2\xf4\xc0\xd6\\track " + std::to_string(i) + ".mp3");
    big.names.push_back(i % 2 ? "Artist - Song " + std::to_string(i)
                              : "\xb8\xe8\xc7\xfa" + std::to_string(i));  // 歌曲
    big.times.push_back(i % 3 ? "00" + std::to_string(i % 10) + ":" + std::to_string(10 + i % 50)
                              : "");
  }
  for (const ListFile* l : {&empty, &big}) {
    const std::optional<ListFile> back = ReadListFile(WriteListFile(*l));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, l->name);
    EXPECT_EQ(back->cur_index, l->cur_index);
    EXPECT_EQ(back->playing, l->playing);
    EXPECT_EQ(back->selected, l->selected);
    EXPECT_EQ(back->paths, l->paths);
    EXPECT_EQ(back->names, l->names);
    EXPECT_EQ(back->times, l->times);
    EXPECT_EQ(WriteListFile(*back), WriteListFile(*l)) << "byte for byte";
  }
}

TEST(ListFile, BlocksLargerThanTheOldFixedLimitReadBack) {
  ListFile list{"big", 0, false, false, {}, {}, {}};
  for (int i = 0; i < 5000; ++i) list.paths.push_back(std::string(90, 'p') + std::to_string(i));
  const std::string bytes = WriteListFile(list);
  // The paths alone take 5,000 × 92 bytes (90 letters and CR LF) plus 18,890 digits, 478,890 in
  // all.
  ASSERT_GT(bytes.size() - 284, 371001u);
  const std::optional<ListFile> back = ReadListFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->paths.size(), 5000u);
  EXPECT_EQ(back->names, Lines(5000)) << "missing names are empty";
}

// A CR LF pair ends one line and a lone CR or LF also ends one. Text after the last end is still a
// line, but an end at the very end adds none. The zero-byte case passes its length, 11, because a
// string built from the literal alone would stop at the zero.
TEST(ListFile, LinesAsOtherWritersEndThem) {
  struct Case {
    const char* what;
    std::string block;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"mixed, last without end", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"zero byte ends the block", std::string("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}},
      {"empty block", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.block), c.lines) << c.what;
}

// The number of paths decides the number of rows; names and times are filled up with empty strings
// to match, so that one row number can index all three.
TEST(ListFile, ShortNamesAndTimesBlocksCountAsEmpty) {
  const std::string bytes = HandMade("x", "p1\r\np2\r\np3\r\n", "n1\r\n", "", 2);
  const std::optional<ListFile> l = ReadListFile(bytes);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->paths, (Lines{"p1", "p2", "p3"}));
  EXPECT_EQ(l->names, (Lines{"n1", "", ""}));
  EXPECT_EQ(l->times, (Lines{"", "", ""}));
  EXPECT_EQ(l->cur_index, 2);
  EXPECT_EQ(l->name, "x");
}

// 255 is the largest length the single byte can hold, and it must be read unsigned. The index -1
// comes back as stored, so a caller cannot take cur_index for an existing row.
TEST(ListFile, HeaderFieldsAsStored) {
  std::string b = HandMade(std::string(255, 'n'), "", "", "", -1, 1, 1);
  const std::optional<ListHeader> h = ReadListHeader(b);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->name, std::string(255, 'n'));
  EXPECT_EQ(h->cur_index, -1);
  EXPECT_TRUE(h->playing);
  EXPECT_TRUE(h->selected);
  ListFile long_name{std::string(300, 'x'), 0, false, false, {}, {}, {}};
  EXPECT_EQ(ReadListFile(WriteListFile(long_name))->name, std::string(255, 'x'))
      << "names are cut to 255 bytes";
}

// The good file has 293 bytes: 284 and three blocks of 3. A paths length of 4 claims just one byte
// too many, and that is enough to be refused.
TEST(ListFile, HostileFilesAreRejectedWithoutCrash) {
  const std::string good = HandMade("ok", "a\r\n", "A\r\n", "1\r\n");
  auto with_length = [&](size_t at, uint32_t v) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  std::string no_signature = good;
  no_signature[1] = 'X';
  std::string wrong_length_byte = good;
  wrong_length_byte[0] = 5;
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"no signature", no_signature},
      {"signature length byte not 4", wrong_length_byte},
      {"paths longer than the file", with_length(264, 4)},
      {"names longer than the file", with_length(268, 100)},
      {"times near 4 GB", with_length(272, 0xFFFFFFF0u)},
      {"paths near 4 GB", with_length(264, 0xFFFFFFFFu)},
      {"three blocks summing past 4 GB", [&] {
         // Twice 0x80000000 is 0 in 32 bits, so a 32-bit sum would come to 3, the times block
         // alone, and seem to fit.
         std::string b = with_length(264, 0x80000000u);
         for (int i = 0; i < 4; ++i) b[268 + i] = static_cast<char>(0x80000000u >> (8 * i));
         return b;
       }()},
      {"empty file", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadListFile(c.bytes)) << c.what;

  ListHeader over_cap;
  over_cap.paths_length = kMaxListBlock + 1;
  EXPECT_FALSE(BlocksFit(over_cap, uint64_t{1} << 40)) << "a huge file is still capped";
  ListHeader at_cap;
  at_cap.paths_length = kMaxListBlock;
  EXPECT_TRUE(BlocksFit(at_cap, 284 + uint64_t{kMaxListBlock}));
}

TEST(ListFile, TruncatedAtEveryOffsetIsRejected) {
  const std::string whole = HandMade("trunc", "C:\\a.mp3\r\n", "A\r\n", "001:00\r\n", 0);
  ASSERT_TRUE(ReadListFile(whole));
  for (size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(ReadListFile(std::string_view(whole).substr(0, n))) << "cut at " << n;
}

// Only the end of the name counts, in either letter case: a folder called dir.scj does not satisfy
// it, and another extension is kept with .scj added after it.
TEST(ListFile, SaveNamesGetTheExtensionUnlessTheyHaveIt) {
  struct Case {
    const char* given;
    const char* saved;
  } const cases[] = {
      {"C:\\lists\\a.txt", "C:\\lists\\a.txt.scj"},
      {"C:\\lists\\list", "C:\\lists\\list.scj"},
      {"C:\\lists\\A.SCJ", "C:\\lists\\A.SCJ"},
      {"C:\\lists\\b.scj", "C:\\lists\\b.scj"},
      {"C:\\dir.scj\\list", "C:\\dir.scj\\list.scj"},
      {"C:\\lists\\c.scjx", "C:\\lists\\c.scjx.scj"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListSaveName(c.given), c.saved) << c.given;
}

TEST(ListFile, ExitFileNames) {
  EXPECT_EQ(FavouriteFileName(0), "MY SCJ_1.scj");
  EXPECT_EQ(FavouriteFileName(11), "MY SCJ_12.scj");
}

// A name counts when it begins with MY SCJ_ and ends with .scj, letter case aside; what stands
// between need not be a number.
TEST(ListFile, OnlyExitFilesAreFavouriteFileNames) {
  struct Case {
    const char* name;
    bool exit_file;
  } const cases[] = {
      {"MY SCJ_1.scj", true}, {"my scj_77.SCJ", true}, {"MY SCJ_old.scj", true},
      {"MY SCJ_1.scj.bak", false}, {"mine.scj", false}, {"MY SCJ 1.scj", false},
      {"list.scj", false}, {"MY SCJ_2.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFavouriteFileName(c.name), c.exit_file) << c.name;
}

}  // namespace
}  // namespace playlist_logic
