/*
 * Checks how favourites are kept as numbered list files: the order they load in, what can be
 * recovered from a damaged file, and which names the exit writes. The file name carries the order,
 * so PlanExit has to choose names that FavouriteLoadOrder sorts back into the panel's order. It
 * does so without reusing a name that is already taken, and leaves an unchanged favourite's file
 * alone where its name still fits. ReadStoredFavourite is the lenient counterpart of ReadListFile:
 * it returns the whole entries it finds and marks the list as damaged.
 */
#include "skinplugin/playlist/favourites_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace playlist_logic {
namespace {

std::string Numbered(int n) { return "MY SCJ_" + std::to_string(n) + ".scj"; }

// With up to ten entries the lines of a block are equally long, which the byte offsets in the
// damage test depend on.
ListFile Sample(int entries) {
  ListFile l{"Rock", 3, false, true, {}, {}, {}};
  for (int i = 0; i < entries; ++i) {
    l.paths.push_back("C:\\music\\track " + std::to_string(i) + ".mp3");
    l.names.push_back("Track " + std::to_string(i));
    l.times.push_back("003:4" + std::to_string(i % 10));
  }
  return l;
}

TEST(FavouritesStore, TwelveFilesLoadInNumericOrderOthersAfterByText) {
  std::vector<std::string> files;
  for (int i = 12; i >= 1; --i) files.push_back(Numbered(i));
  // Index 3 holds number 9, as the loop runs down from 12. The changed case must neither stop it
  // from counting as numbered nor alter the name returned.
  files[3] = "my scj_9.SCJ";
  files.push_back("Zebra.scj");
  files.push_back("MY SCJ_05.scj");  // a leading zero is not a number the exit writes
  files.push_back("alpha.scj");
  files.push_back("MY SCJ_1234567890.scj");  // ten digits
  const std::vector<std::string> expected = {
      "MY SCJ_1.scj", "MY SCJ_2.scj",  "MY SCJ_3.scj",  "MY SCJ_4.scj",  "MY SCJ_5.scj",
      "MY SCJ_6.scj", "MY SCJ_7.scj",  "MY SCJ_8.scj",  "my scj_9.SCJ",  "MY SCJ_10.scj",
      "MY SCJ_11.scj", "MY SCJ_12.scj", "alpha.scj",     "MY SCJ_05.scj", "MY SCJ_1234567890.scj",
      "Zebra.scj"};
  EXPECT_EQ(FavouriteLoadOrder(files), expected);
}

// A number is one to nine digits without a sign or a leading zero, so it always fits in uint32_t
// and each number has one spelling.
TEST(FavouritesStore, NumbersOfExitNames) {
  struct Case {
    const char* name;
    std::optional<uint32_t> n;
  } const cases[] = {
      {"MY SCJ_1.scj", 1u},     {"my scj_77.SCJ", 77u},   {"MY SCJ_999999999.scj", 999999999u},
      {"MY SCJ_0.scj", {}},     {"MY SCJ_07.scj", {}},    {"MY SCJ_.scj", {}},
      {"MY SCJ_1a.scj", {}},    {"MY SCJ_-1.scj", {}},    {"MY SCJ_1.scj.bak", {}},
      {"MY SCJ 1.scj", {}},     {"list.scj", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FavouriteNumber(c.name), c.n) << c.name;
  EXPECT_EQ(NumberedFileName(42), "MY SCJ_42.scj");
}

TEST(FavouritesStore, OwnTemporaryNamesOnly) {
  // Accepted are the prefix, one to four hexadecimal digits and the extension, in either case;
  // anything looser could match a file that belongs to someone else.
  struct Case {
    const char* name;
    bool own;
  } const cases[] = {
      {"scj1A2B.tmp", true}, {"SCJ3.TMP", true},    {"scjffff.tmp", true},
      {"scj.tmp", false},    {"scj12345.tmp", false}, {"scjxyz.tmp", false},
      {"scj1.tmp.scj", false}, {"abc1.tmp", false}, {"MY SCJ_1.scj", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOwnTempName(c.name), c.own) << c.name;
}

TEST(FavouritesStore, BackupNamesNeverOverwriteAnEarlierBackup) {
  std::set<std::string> present;
  // The set is captured by reference, so the names assigned to it further down are seen by the
  // second call.
  auto exists = [&](const std::string& n) { return present.count(n) > 0; };
  EXPECT_EQ(BackupName("MY SCJ_3.scj", exists), "MY SCJ_3.scj.damaged.bak");
  present = {"MY SCJ_3.scj.damaged.bak", "MY SCJ_3.scj.damaged-2.bak"};
  EXPECT_EQ(BackupName("MY SCJ_3.scj", exists), "MY SCJ_3.scj.damaged-3.bak");
}

TEST(FavouritesStore, FingerprintIsFnv1a64) {
  // Published FNV-1a 64-bit test vectors.
  EXPECT_EQ(Fingerprint(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(Fingerprint("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Fingerprint("foobar"), 0x85944171f73967e8ull);
}

// ---- reading what a damaged file still holds ----

TEST(FavouritesStore, DamagedFilesKeepTheirWholeLines) {
  const std::string whole = WriteListFile(Sample(4));
  // Blocks: paths 4 × ("C:\music\track N.mp3" 20 + 2) = 88, names 4 × (7 + 2) = 36,
  // times 4 × (6 + 2) = 32; from 284, 372 and 408.
  ASSERT_EQ(whole.size(), 284u + 88 + 36 + 32);
  // An entry counts only when its line end is there too: 50 bytes of the paths block hold two
  // lines of 22 and a remainder of 6, which is dropped. Likewise 20 bytes of names give two lines
  // of 9. A block that is cut short leaves the ones after it empty.
  struct Case {
    const char* what;
    size_t keep;          // bytes of the file left
    size_t paths, names, times;  // entries read from each block
    bool damaged;
  } const cases[] = {
      {"whole", whole.size(), 4, 4, 4, false},
      {"cut inside the times block", whole.size() - 3, 4, 4, 3, true},
      {"cut at the end of the names block", 408, 4, 4, 0, true},
      {"cut inside the names block", 372 + 20, 4, 2, 0, true},
      {"cut inside the paths block", 284 + 50, 2, 0, 0, true},
      {"cut inside the first path", 284 + 5, 0, 0, 0, true},
      {"header only", 284, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    const std::optional<StoredFavourite> s = ReadStoredFavourite(whole.substr(0, c.keep));
    ASSERT_TRUE(s) << c.what;
    EXPECT_EQ(s->damaged, c.damaged) << c.what;
    EXPECT_EQ(s->list.name, "Rock") << c.what;
    EXPECT_EQ(s->list.cur_index, 3) << c.what;
    ASSERT_EQ(s->list.paths.size(), c.paths) << c.what;
    // Names and times missing from the file are filled with empty texts, so the three lists can be
    // read with one index.
    ASSERT_EQ(s->list.names.size(), c.paths) << c.what << ": as many as the paths";
    for (size_t i = 0; i < c.paths; ++i) {
      EXPECT_EQ(s->list.paths[i], "C:\\music\\track " + std::to_string(i) + ".mp3") << c.what;
      EXPECT_EQ(s->list.names[i], i < c.names ? "Track " + std::to_string(i) : "") << c.what;
      EXPECT_EQ(s->list.times[i], i < c.times ? "003:4" + std::to_string(i) : "") << c.what;
    }
  }
  EXPECT_FALSE(ReadStoredFavourite(""));
  // The 284-byte header is the least that can be read; one byte less, or a header of the right
  // size with the wrong content, gives no favourite.
  EXPECT_FALSE(ReadStoredFavourite(whole.substr(0, 283)));
  EXPECT_FALSE(ReadStoredFavourite(std::string(284, 'x')));
}

TEST(FavouritesStore, ABlockOverTheCapIsReadUpToTheCap) {
  // 65 paths of exactly 1 MiB with their line ends: the 65th lies beyond 64 MiB.
  ListFile big{"big", 0, false, false, {}, {}, {}};
  for (int i = 0; i < 65; ++i) {
    big.paths.push_back(std::string((1u << 20) - 2, static_cast<char>('a' + i % 26)));
    big.names.push_back("n" + std::to_string(i));
    big.times.push_back("");
  }
  // The cap is inclusive: 64 paths of 1 MiB fill the 64 MiB exactly and still fit.
  EXPECT_EQ(EntriesThatFit(big.paths, big.names, big.times), 64u);
  const std::string over = WriteListFile(big);
  EXPECT_FALSE(ReadListFile(over)) << "the strict reader refuses it";
  const std::optional<StoredFavourite> s = ReadStoredFavourite(over);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->damaged);
  ASSERT_EQ(s->list.paths.size(), 64u);
  // The reader has to step over the whole paths block, including the part it did not take, or the
  // names would be read from the middle of a path.
  EXPECT_EQ(s->list.names[63], "n63") << "the names block after it is still found";

  // What the exit writes of it is taken back whole by the strict reader.
  big.paths.resize(64);
  big.names.resize(64);
  big.times.resize(64);
  const std::optional<ListFile> back = ReadListFile(WriteListFile(big));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->paths.size(), 64u);
}

TEST(FavouritesStore, NamesAreCutOnACharacterBoundary) {
  // The second byte of 我, 0xD2, also lies in the lead range, so the last byte alone does not tell
  // whether a character is complete. In the 256-byte text the pairs start at even positions, so a
  // cut at 255 would leave the lead byte at 254 alone, and the result is 254 long.
  auto gbk_lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
  const std::string wo = "\xce\xd2";  // 我
  std::string odd = "a";
  for (int i = 0; i < 127; ++i) odd += wo;  // 255 bytes
  std::string even = "ab";
  for (int i = 0; i < 127; ++i) even += wo;  // 256 bytes
  struct Case {
    std::string given;
    size_t length;
  } const cases[] = {
      {odd, 255}, {even, 254}, {std::string(300, 'x'), 255}, {"MP3", 3}, {"", 0},
  };
  for (const Case& c : cases) {
    const std::string cut = CutOnCharacter(c.given, 255, gbk_lead);
    EXPECT_EQ(cut.size(), c.length);
    EXPECT_EQ(cut, c.given.substr(0, c.length));
  }
}

// ---- the exit's plan ----

TEST(FavouritesStore, ExitPlans) {
  // Each item is a favourite in panel order, with its present file (empty for a new one) and
  // whether it changed. The names in taken include files no item owns. An old_file entry is filled
  // only when a favourite moves away from an existing file.
  struct Case {
    const char* what;
    std::vector<ExitItem> items;
    std::vector<std::string> taken;
    std::vector<std::string> target;
    std::vector<bool> write;
    std::vector<std::string> old_file;
  };
  const std::string n1 = Numbered(1), n2 = Numbered(2), n3 = Numbered(3), n4 = Numbered(4),
                    n5 = Numbered(5), n6 = Numbered(6), n7 = Numbered(7), n8 = Numbered(8);
  // Once a number breaks the rising order, that favourite's neighbours move too: in 1, 2, 4, 3, 5
  // the first two stay, and the rest get 6, 7 and 8, because 3, 4 and 5 are still taken. Moved
  // favourites are written even if unchanged, since their content must exist under the new name. A
  // name without a number loads after the numbered ones, so it can stay only at the end.
  const Case cases[] = {
      {"first start: three new favourites",
       {{"", true}, {"", true}, {"", true}}, {},
       {n1, n2, n3}, {true, true, true}, {"", "", ""}},
      {"nothing changed",
       {{n1, false}, {n2, false}, {n3, false}}, {n1, n2, n3},
       {n1, n2, n3}, {false, false, false}, {"", "", ""}},
      {"one changed",
       {{n1, false}, {n2, true}, {n3, false}}, {n1, n2, n3},
       {n1, n2, n3}, {false, true, false}, {"", "", ""}},
      {"a gap left by a deleted favourite stays",
       {{n1, false}, {n3, false}}, {n1, n3},
       {n1, n3}, {false, false}, {"", ""}},
      {"a new favourite takes no held name",
       {{n1, false}, {"", true}}, {n1, n2, "MY SCJ_3.scj"},
       {n1, n4}, {false, true}, {"", ""}},
      {"a new favourite between two takes a free number between them",
       {{n1, false}, {"", true}, {n4, false}}, {n1, n2, n4},
       {n1, n3, n4}, {false, true, false}, {"", "", ""}},
      {"two swapped: the later ones move to fresh numbers",
       {{n1, false}, {n2, false}, {n4, false}, {n3, false}, {n5, false}}, {n1, n2, n3, n4, n5},
       {n1, n2, n6, n7, n8}, {false, false, true, true, true}, {"", "", n4, n3, n5}},
      {"the last moved to the front",
       {{n3, false}, {n1, false}, {n2, false}}, {n1, n2, n3},
       {n4, n5, n6}, {true, true, true}, {n3, n1, n2}},
      {"a file of another name with a new one after it",
       {{n1, false}, {"mine.scj", false}, {"", true}}, {n1, "mine.scj"},
       {n1, n2, n3}, {false, true, true}, {"", "mine.scj", ""}},
      {"a file of another name at the end keeps its name",
       {{n1, false}, {"mine.scj", true}}, {n1, "mine.scj"},
       {n1, "mine.scj"}, {false, true}, {"", ""}},
  };
  for (const Case& c : cases) {
    const ExitPlan plan = PlanExit(c.items, c.taken);
    EXPECT_EQ(plan.target, c.target) << c.what;
    EXPECT_EQ(plan.write, c.write) << c.what;
    EXPECT_EQ(plan.old_file, c.old_file) << c.what;
  }
}

// Whatever the order, the files load back in the panel's order, no file is shared, and no name
// is written that another favourite or a held file still has.
TEST(FavouritesStore, ExitPlansAlwaysLoadBackInOrder) {
  // The fixed seed lets a failing round be run again with the same lists.
  std::mt19937 random(20261218);
  for (int round = 0; round < 300; ++round) {
    const int count = 1 + static_cast<int>(random() % 40);
    std::vector<ExitItem> items;
    std::vector<std::string> taken;
    std::vector<int> numbers(60);
    for (int i = 0; i < 60; ++i) numbers[i] = i + 1;
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (int i = 0; i < count; ++i) {
      const uint32_t kind = random() % 10;
      std::string file = kind == 0 ? "" : kind == 1 ? "other" + std::to_string(i) + ".scj"
                                                     : Numbered(numbers[i]);
      if (!file.empty()) taken.push_back(file);
      items.push_back({file, random() % 3 == 0});
    }
    // At most 40 items draw on the first 40 shuffled numbers, so these three never coincide with
    // an item's own file.
    for (int i = 0; i < 3; ++i) taken.push_back(Numbered(numbers[40 + i]));  // held files
    const ExitPlan plan = PlanExit(items, taken);
    ASSERT_EQ(plan.target.size(), items.size());
    // Sorting the chosen names must change nothing; that is what brings the panel's order back at
    // the next load.
    EXPECT_EQ(FavouriteLoadOrder(plan.target), plan.target) << "round " << round;
    std::set<std::string> distinct(plan.target.begin(), plan.target.end());
    EXPECT_EQ(distinct.size(), plan.target.size()) << "round " << round;
    for (size_t i = 0; i < items.size(); ++i) {
      if (plan.target[i] == items[i].file) {
        EXPECT_EQ(plan.write[i], items[i].changed) << "round " << round;
        EXPECT_EQ(plan.old_file[i], "");
      } else {
        EXPECT_TRUE(plan.write[i]);
        // The list of taken names includes the files of favourites that are moving themselves, so
        // a new name never replaces content that has yet to be written elsewhere.
        EXPECT_EQ(std::count(taken.begin(), taken.end(), plan.target[i]), 0)
            << "round " << round << ": " << plan.target[i] << " is someone's";
        EXPECT_EQ(plan.old_file[i], items[i].file);
      }
    }
  }
}

}  // namespace
}  // namespace playlist_logic
