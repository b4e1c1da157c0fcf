/*
 * Checks the rules behind the dialogs without opening a window: the address history, the folder
 * picker's patterns and walk, and the settings dialog's lookup tables. The history is a plain list
 * owned by the caller: EnterAddress changes it in place, UrlHistoryWrites turns it into ini writes
 * and ReadUrlHistory builds it again from ini text. The folder walk reaches the disk only through
 * callbacks, so a tree in memory can take the disk's place and record which folders were asked
 * for.
 */
#include "shell/dialogs/dialog_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "tests/unit/shell/ini_text.h"

namespace {

using dialogs::WalkEntry;

// ---- open-URL history ----

TEST(UrlHistory, ReadsCountItemsEachDefaultingToTheOneBefore) {
  struct Case {
    const char* ini;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"[OPEN_URL_COUNT]\ncount=3\nURL_0=http://a/1.mp3\nURL_1=http://b/2.mp3\nURL_2=http://c/3.mp3\n",
       {"http://a/1.mp3", "http://b/2.mp3", "http://c/3.mp3"}},
      // A missing item repeats the one before it; a missing first item is empty.
      {"[OPEN_URL_COUNT]\ncount=3\nURL_0=http://a/1.mp3\nURL_2=http://c/3.mp3\n",
       {"http://a/1.mp3", "http://a/1.mp3", "http://c/3.mp3"}},
      {"[OPEN_URL_COUNT]\ncount=2\nURL_1=http://b/2.mp3\n", {"", "http://b/2.mp3"}},
      // No count: no items, whatever keys stand there.
      {"[OPEN_URL_COUNT]\nURL_0=http://a/1.mp3\n", {}},
      {"[PLAYER]\nfast_nx=8\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogs::ReadUrlHistory(testing_ini::IniText(c.ini)), c.items) << c.ini;
  }
  EXPECT_TRUE(dialogs::ReadUrlHistory(testing_ini::IniText::Missing()).empty());
}

// Each new address goes to the front, so song0, entered first, ends up as URL_29 and song29 as
// URL_0. The 31 writes are the count followed by the 30 items.
TEST(UrlHistory, ThirtyItemsAreStoredAsCountThirtyAndUrl0To29NewestFirst) {
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i)
    dialogs::EnterAddress(items, "http://host/song" + std::to_string(i) + ".mp3");
  const auto writes = dialogs::UrlHistoryWrites(items);
  ASSERT_EQ(writes.size(), 31u);
  EXPECT_EQ(writes[0], (config::IniWrite{"OPEN_URL_COUNT", "count", "30"}));
  EXPECT_EQ(writes[1], (config::IniWrite{"OPEN_URL_COUNT", "URL_0", "http://host/song29.mp3"}));
  EXPECT_EQ(writes[30], (config::IniWrite{"OPEN_URL_COUNT", "URL_29", "http://host/song0.mp3"}));
  // What was written reads back the same.
  std::string ini = "[OPEN_URL_COUNT]\n";
  // Only key and value are joined here; the section header is written once above, which works
  // because the writes belong to that one section.
  for (const auto& w : writes) ini += w.key + "=" + w.value + "\n";
  EXPECT_EQ(dialogs::ReadUrlHistory(testing_ini::IniText(ini)), items);
}

// The history keeps the 50 most recent addresses: a stored count of 2^31-1 or 10^7 must not
// make the player read (or later write) millions of keys.
TEST(UrlHistory, IsBoundedToFiftyOnReadingEnteringAndWriting) {
  struct Case {
    const char* count;
    size_t items;
  };
  // A negative count reads as no items, and a number too large for 64 bits is still held at 50
  // instead of failing or wrapping round.
  const Case cases[] = {{"2147483647", 50}, {"10000000", 50}, {"51", 50}, {"50", 50},
                        {"49", 49},         {"-3", 0},        {"99999999999999999999", 50}};
  for (const Case& c : cases) {
    // URL_60 lies beyond the limit, and the gaps after URL_0 repeat it, so a full list of 50 can
    // come from a single key.
    const std::string ini = std::string("[OPEN_URL_COUNT]\ncount=") + c.count +
                            "\nURL_0=http://a/0.mp3\nURL_60=http://a/60.mp3\n";
    const auto items = dialogs::ReadUrlHistory(testing_ini::IniText(ini));
    EXPECT_EQ(items.size(), c.items) << c.count;
  }
  std::vector<std::string> items;
  for (int i = 0; i < 50; ++i) items.push_back("http://h/" + std::to_string(i));
  dialogs::EnterAddress(items, "http://h/new");
  ASSERT_EQ(items.size(), 50u);
  EXPECT_EQ(items.front(), "http://h/new");
  EXPECT_EQ(items.back(), "http://h/48");  // the oldest went
  // Growing the list directly goes round the limit in EnterAddress, so the writer has to cap it as
  // well. The count must be capped with the items, since the reader fills missing ones by
  // repetition: 1 count + 50 items = 51 writes, ending at URL_49.
  items.resize(120, "http://h/x");
  const auto writes = dialogs::UrlHistoryWrites(items);
  ASSERT_EQ(writes.size(), 51u);
  EXPECT_EQ(writes[0], (config::IniWrite{"OPEN_URL_COUNT", "count", "50"}));
  EXPECT_EQ(writes[50].key, "URL_49");
}

TEST(UrlHistory, EnteringTrimsAddsNewAddressesFirstAndKeepsCaseVariantsOut) {
  struct Case {
    const char* typed;
    const char* opened;  // "" : the dialog only hides
    std::vector<std::string> after;
  };
  const std::vector<std::string> start = {"http://a/One.mp3", "http://b/two.mp3"};
  // An address already in the list, in whatever case, changes neither the order nor the stored
  // spelling; it is not moved to the front. Blank input returns an empty string and leaves the
  // list alone.
  const Case cases[] = {
      {"  http://c/three.mp3\t", "http://c/three.mp3",
       {"http://c/three.mp3", "http://a/One.mp3", "http://b/two.mp3"}},
      {"HTTP://A/ONE.MP3", "HTTP://A/ONE.MP3", start},  // the typed form is opened
      {"http://b/two.mp3", "http://b/two.mp3", start},
      {"   ", "", start},
      {"", "", start},
  };
  for (const Case& c : cases) {
    auto items = start;
    EXPECT_EQ(dialogs::EnterAddress(items, c.typed), c.opened) << c.typed;
    EXPECT_EQ(items, c.after) << c.typed;
  }
}

// ---- folder picker ----

TEST(FolderPatterns, MatchDecoderPatternsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  };
  // A pattern has to cover the whole name, which is why song.mp3.txt fails *.mp3.
  const Case cases[] = {
      {"song.MP3", "*.mp3;", true},
      {"song.mp3", "*.MP3;*.wav;", true},
      {"clip.avi", "*.mp3;*.wav;*.avi;", true},
      {"song.mp3.txt", "*.mp3;", false},
      {"song.mp", "*.mp3;", false},
      {"noext", "*.mp3;", false},
      {"song.mp3", "", false},  // no decoder: nothing
      {"a.wma", "*.w?a;", true},
      {"歌曲.mp3", "*.mp3;", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dialogs::MatchesPatterns(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

// A folder tree in memory; listing order is the order given.
struct FakeTree {
  // Keys are full paths ending in a backslash, the form in which WalkFolder asks for a folder.
  std::map<std::string, std::vector<WalkEntry>> folders;
  std::vector<std::string> listed;
  std::vector<WalkEntry> List(const std::string& folder) {
    // Recorded before the lookup, so a folder that cannot be entered is listed too.
    listed.push_back(folder);
    auto it = folders.find(folder);
    // A folder left out of the map plays the part of one that cannot be opened.
    if (it == folders.end()) throw std::runtime_error("cannot enter " + folder);
    return it->second;
  }
};

TEST(FolderWalk, OffersFilesInTreeOrderBeforeTheNextSiblingAndSkipsDotNames) {
  FakeTree t;
  t.folders["C:\\m\\"] = {{".", true}, {"..", true}, {"b.mp3", false}, {"sub", true},
                          {".hidden", true}, {"z.wav", false}, {"two", true}};
  t.folders["C:\\m\\sub\\"] = {{".", true}, {"..", true}, {"deep", true}, {"c.mp3", false}};
  t.folders["C:\\m\\sub\\deep\\"] = {{"d.mp3", false}};
  t.folders["C:\\m\\two\\"] = {{"e.mp3", false}};
  std::vector<std::string> offered;
  int pumps = 0;
  // The path has no final backslash here and has one in the next test; the walk accepts both.
  // Entries are taken in listing order, unsorted, and a folder is finished before its next
  // sibling: deep comes before c.mp3, and all of sub before z.wav.
  dialogs::WalkFolder("C:\\m", [&](const std::string& f) { return t.List(f); },
                      [&](const std::string& p) { offered.push_back(p); }, [&] { ++pumps; });
  // Files only: a folder is walked where it stands, never offered as a file.
  EXPECT_EQ(offered, (std::vector<std::string>{
                         "C:\\m\\b.mp3", "C:\\m\\sub\\deep\\d.mp3", "C:\\m\\sub\\c.mp3",
                         "C:\\m\\z.wav", "C:\\m\\two\\e.mp3"}));
  EXPECT_EQ(pumps, 7 + 4 + 1 + 1);  // once per entry, dot names included
  // The tree has no .hidden folder either, so entering it would also have thrown.
  EXPECT_EQ(std::count(t.listed.begin(), t.listed.end(), "C:\\m\\.hidden\\"), 0);
}

TEST(FolderWalk, AFolderThatCannotBeEnteredEndsTheWalkKeepingWhatWasOffered) {
  FakeTree t;
  t.folders["C:\\m\\"] = {{"a.mp3", false}, {"locked", true}, {"b.mp3", false}};
  std::vector<std::string> offered;
  // The exception from the listing passes through WalkFolder to the caller. What was offered
  // earlier stays, while b.mp3, after the locked folder, is not reached. The pump callback may be
  // null.
  EXPECT_THROW(dialogs::WalkFolder("C:\\m\\", [&](const std::string& f) { return t.List(f); },
                                   [&](const std::string& p) { offered.push_back(p); }, nullptr),
               std::runtime_error);
  EXPECT_EQ(offered, (std::vector<std::string>{"C:\\m\\a.mp3"}));
}

// A folder named like a sound file is walked, never added as a file.
TEST(FolderWalk, AFolderNamedLikeASoundFileIsNotOffered) {
  FakeTree t;
  t.folders["C:\\m\\"] = {{"dir.wav", true}, {"a.wav", false}};
  t.folders["C:\\m\\dir.wav\\"] = {{"in.wav", false}};
  std::vector<std::string> offered;
  dialogs::WalkFolder("C:\\m", [&](const std::string& f) { return t.List(f); },
                      [&](const std::string& p) { offered.push_back(p); }, nullptr);
  // The folder flag decides, not the name: dir.wav is walked and only its contents are offered.
  EXPECT_EQ(offered, (std::vector<std::string>{"C:\\m\\dir.wav\\in.wav", "C:\\m\\a.wav"}));
}

// ---- settings dialog ----

TEST(SettingsTree, EachNodeShowsItsPageAndTheFastChooserCoversOneToEighty) {
  // Node -> page caption "1".."10" from the dialog's tree table.
  const int pages[10] = {1, 2, 3, 4, 10, 5, 6, 7, 8, 9};
  // PageOfNode counts from 0 and the captions from 1. The fifth node opens the last page, so node
  // 4 gives 9 and node 5 gives 4.
  for (int node = 0; node < 10; ++node) EXPECT_EQ(dialogs::PageOfNode(node) + 1, pages[node]);
  EXPECT_EQ(dialogs::PageOfNode(-1), -1);
  EXPECT_EQ(dialogs::PageOfNode(10), -1);
  struct Case {
    int step, entry;
  };
  // The entry is the step less one, so 61 gives 60; steps outside 1 to 80 give -1, meaning no
  // entry.
  for (Case c : {Case{1, 0}, Case{8, 7}, Case{61, 60}, Case{80, 79}, Case{0, -1}, Case{81, -1}})
    EXPECT_EQ(dialogs::FastEntryOfStep(c.step), c.entry) << c.step;
}

}  // namespace
