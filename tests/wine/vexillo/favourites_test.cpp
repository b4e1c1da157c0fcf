// Favourites on disk and the list-file exports: what the first start makes and the exit
// writes, what the next start reads back (order, selection, the playing mark, large lists),
// leftovers of earlier exits, a write that fails, and lists saved and opened by name.
// The exit's files are read back with the list-file reader, whose layout the unit tests pin.
#include <functional>

#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/list_form_win.h"
#include "tests/wine/vexillo/favourites_files_win.h"
#include "tests/wine/vexillo/main_window_fixture_win.h"

namespace vt {
namespace {

namespace pl = playlist_logic;

// Texts in the ANSI code page of the tests (936).
const std::string kFilm = "\xb5\xe7\xd3\xb0";                  // 电影
// Two bytes per character in code page 936, eight in all. It is also the stem of generated names:
// asking for a favourite named with blanks only gives this text plus a number.
const std::string kMyMusic = "\xce\xd2\xb5\xc4\xd2\xf4\xc0\xd6";  // 我的音乐

// One test can play several runs of the program: each Start and Exit pair is one run, and the
// favourites folder carries the state from one to the next. What a run stored is checked after
// Exit, because that is when favourites are written. Positions are counted from 1 throughout, so
// position n in ExitNames matches ExitFile(n) as long as the files are numbered from 1 without a
// gap.
class FavouritesTest : public MainWindowTest {
 protected:
  // Makes the windows and loads a skin. Tests that need the state before any skin call
  // lib().Create() instead.
  void Start() { CreateAndLoad(temp().Path(L"empty")); }
  // Freeing the library is the program's exit and writes the favourites; the pump then handles
  // what is left in the message queue. Start may be called again afterwards for the next run.
  void Exit() {
    lib().Free();
    Pump(0);
  }
  static std::wstring File(const std::wstring& name) { return FavouritesFolder() + name; }
  static std::wstring ExitFile(int n) { return File(L"MY SCJ_" + std::to_wstring(n) + L".scj"); }
  // Empty both when the file is missing and when the reader refuses its content, so a test that
  // must tell these apart checks the file itself.
  static std::optional<pl::ListFile> Read(const std::wstring& path) {
    if (!wt::FileExists(path)) return std::nullopt;
    return pl::ReadListFile(wt::ReadBytes(path));
  }
  // The folder may exist already, so the result of creating it is not checked. A failed ASSERT
  // leaves only this helper, not the test that called it.
  static void Store(const std::wstring& name, const pl::ListFile& list) {
    CreateDirectoryW(FavouritesFolder().c_str(), nullptr);
    ASSERT_TRUE(wt::WriteBytes(File(name), pl::WriteListFile(list)));
  }
  // Builds a list whose entries can be told apart, with paths, names and times of equal length.
  // Entry 7 of "one" is C:\one\7.mp3, "one 7" and 007:11, since 7 % 10 is 7 and 7 % 6 is 1. Index
  // 0 and both marks off are the defaults; tests set them afterwards.
  static pl::ListFile Named(const std::string& name, int entries = 0) {
    pl::ListFile l{name, 0, false, false, {}, {}, {}};
    for (int i = 0; i < entries; ++i) {
      l.paths.push_back("C:\\" + name + "\\" + std::to_string(i) + ".mp3");
      l.names.push_back(name + " " + std::to_string(i));
      l.times.push_back("00" + std::to_string(i % 10) + ":1" + std::to_string(i % 6));
    }
    return l;
  }
  // The stored favourites' names in the order the next start reads them.
  static std::vector<std::string> ExitNames() { return StoredNames(FavouritesFolder()); }
  // The stored favourite (1-based, in that order) marked as selected / playing, or 0.
  static int ExitFileWith(bool pl::ListFile::*mark) {
    const std::vector<StoredFile> files = StoredFiles(FavouritesFolder());
    // A file that could not be read has no list and cannot match, but it still counts as a
    // position, so the result lines up with ExitNames. The first match wins.
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i].list && (*files[i].list).*mark) return static_cast<int>(i) + 1;
    return 0;
  }
  // The entry goes to the selected favourite. With clear set it also becomes the playing entry,
  // which is how these tests get a playing mark.
  void Add(const std::string& path, const std::string& name, bool clear = false) const {
    lib().Export<add_file_fn>("add_file")(path.c_str(), name.c_str(), clear ? 1 : 0);
  }
  // Doubles as the way to switch favourites: when the name exists, that favourite is selected and
  // no new one is made.
  void CreateNewScj(const std::string& name) const {
    lib().Export<text_arg_fn>("create_new_scj")(name.c_str());
  }
  // The export takes ANSI text, so the path must be expressible in the code page of the tests.
  void OpenListFile(const std::wstring& path) const {
    lib().Export<text_arg_fn>("open_list_file")(wt::WideToAnsi(path).c_str());
  }
  void SaveListFile(const std::wstring& path) const {
    lib().Export<text_arg_fn>("save_list_file")(wt::WideToAnsi(path).c_str());
  }
};

TEST_F(FavouritesTest, FirstStartMakesTheThreeDefaultsAndExitWritesThem) {
  Start();
  ASSERT_TRUE(wt::DirExists(FavouritesFolder())) << "made at start";
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"MP3", "MTV", kFilm}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 1) << "MP3 is selected";
  EXPECT_EQ(ExitFileWith(&pl::ListFile::playing), 0) << "nothing played";
}

TEST_F(FavouritesTest, StoredFilesLoadInNumericOrderWithoutRegardToCaseAndStayPut) {
  // Twelve files are enough to tell numeric order from text order, which would put 10, 11 and 12
  // before 2. File 7 differs in case only.
  for (int n = 1; n <= 12; ++n)
    Store(n == 7 ? L"my scj_7.SCJ" : L"MY SCJ_" + std::to_wstring(n) + L".scj",
          Named("f" + std::to_string(n)));
  const std::string seventh = wt::ReadBytes(File(L"my scj_7.SCJ"));
  Start();
  // Selects the stored f10, so the added entry changes file 10 alone and the other eleven have no
  // reason to be written.
  CreateNewScj("f10");
  Add("C:\\ten.mp3", "Ten");
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8",
                                                   "f9", "f10", "f11", "f12"}));
  EXPECT_EQ(Read(ExitFile(10))->paths, (std::vector<std::string>{"C:\\ten.mp3"}))
      << "each favourite keeps its own file";
  EXPECT_TRUE(wt::ReadBytes(File(L"my scj_7.SCJ")) == seventh) << "unchanged, not rewritten";
}

TEST_F(FavouritesTest, SelectedAndPlayingFavouritesComeBackWithTheirEntries) {
  Start();
  CreateNewScj("Rock");
  Add("C:\\rock\\a.mp3", "A", true);  // plays from Rock
  Add("C:\\rock\\b.mp3", "B");
  CreateNewScj("Jazz");
  Add("C:\\jazz\\c.mp3", "C");
  Exit();
  // The folder was empty, so the three defaults come first and the new favourites take positions 4
  // and 5 in the order they were made.
  ASSERT_EQ(ExitNames(), (std::vector<std::string>{"MP3", "MTV", kFilm, "Rock", "Jazz"}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 5);
  EXPECT_EQ(ExitFileWith(&pl::ListFile::playing), 4);

  Start();
  Add("C:\\jazz\\d.mp3", "D");  // lands in the shown favourite
  CreateNewScj("Rock");
  // The upper part of the state is the marked row counted from 1: a value of 1 means row 0. Rock
  // has to be selected first, since the query answers for the list being shown.
  EXPECT_EQ(SendMessageW(ListWindow(), playlist_ui::kMsgQueryState, 0, 0) >> 16, 1)
      << "Rock's first row is marked as playing";
  // Selecting Rock for the query moved the selection; this moves it back, so the exit should again
  // mark position 5.
  CreateNewScj("Jazz");
  Exit();
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 5);
  EXPECT_EQ(ExitFileWith(&pl::ListFile::playing), 4);
  const std::optional<pl::ListFile> jazz = Read(ExitFile(5));
  ASSERT_TRUE(jazz);
  EXPECT_EQ(jazz->paths, (std::vector<std::string>{"C:\\jazz\\c.mp3", "C:\\jazz\\d.mp3"}));
  const std::optional<pl::ListFile> rock = Read(ExitFile(4));
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->names, (std::vector<std::string>{"A", "B"}));
}

// The folder is read when the favourites are first needed, not while the windows are made: an
// export before any skin, and an exit before any skin, still find and keep what was stored.
TEST_F(FavouritesTest, StoredFavouritesServeExportsAndExitBeforeAnySkin) {
  pl::ListFile rock = Named("Rock", 2);
  // The mark sits on the second file on purpose: the new entry landing in Rock shows that the
  // stored selection was read, not that the first favourite was taken.
  rock.selected = true;
  Store(L"MY SCJ_1.scj", Named("Pop", 1));
  Store(L"MY SCJ_2.scj", rock);
  lib().Create();
  Add("C:\\rock\\new.mp3", "New");  // lands in the selected favourite
  Exit();
  ASSERT_EQ(ExitNames(), (std::vector<std::string>{"Pop", "Rock"}));
  const std::optional<pl::ListFile> saved = Read(ExitFile(2));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->names, (std::vector<std::string>{"Rock 0", "Rock 1", "New"}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 2);

  lib().Create();  // and nothing asked for at all
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"Pop", "Rock"}));
  ASSERT_TRUE(Read(ExitFile(2)));
  EXPECT_EQ(Read(ExitFile(2))->paths.size(), 3u);
}

TEST_F(FavouritesTest, CreateNewScjSelectsTheLaterOfTwoNamesakesOrMakesOne) {
  // The namesakes stand at positions 1 and 3 with another favourite between them. X must end up in
  // file 3 and leave file 1 empty.
  Store(L"MY SCJ_1.scj", Named("A"));
  Store(L"MY SCJ_2.scj", Named("B"));
  Store(L"MY SCJ_3.scj", Named("A"));
  Start();
  CreateNewScj("A");
  Add("C:\\x.mp3", "X");
  // The first call makes the favourite and the second only selects it, so the name appears once.
  // The blank request that follows gets number 1 although 7 is in use: the generated number does
  // not continue from the highest one.
  CreateNewScj(kMyMusic + "7");
  CreateNewScj(kMyMusic + "7");
  CreateNewScj("   ");  // blanks only: a favourite named by the user's scheme
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"A", "B", "A", kMyMusic + "7", kMyMusic + "1"}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 5);
  EXPECT_EQ(Read(ExitFile(3))->paths, (std::vector<std::string>{"C:\\x.mp3"}));
  EXPECT_TRUE(Read(ExitFile(1))->paths.empty());
}

TEST_F(FavouritesTest, FilesThatAreNoFavouritesStayAndTheirNamesAreNotTaken) {
  Store(L"MY SCJ_1.scj", Named("one", 2));
  ASSERT_TRUE(wt::WriteBytes(File(L"MY SCJ_2.scj"), "not a list file"));
  ASSERT_TRUE(wt::WriteBytes(File(L"notes.txt"), "mine"));
  ASSERT_TRUE(wt::WriteBytes(File(L"MY SCJ_3.scj.bak"), "mine too"));
  Start();
  // MY SCJ_2.scj is unreadable but its number stays taken, so this favourite is written as file 3.
  // The .bak file beside that name does not block it, because it does not end in .scj.
  CreateNewScj("two");
  Add("C:\\two.mp3", "Two");
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"one", "<unreadable>", "two"}));
  EXPECT_EQ(wt::ReadBytes(File(L"MY SCJ_2.scj")), "not a list file");
  EXPECT_EQ(wt::ReadBytes(File(L"notes.txt")), "mine");
  EXPECT_EQ(wt::ReadBytes(File(L"MY SCJ_3.scj.bak")), "mine too");
  EXPECT_EQ(Read(ExitFile(1))->paths.size(), 2u);
  EXPECT_EQ(Read(ExitFile(3))->paths, (std::vector<std::string>{"C:\\two.mp3"}));
}

TEST_F(FavouritesTest, HostileFilesInTheFolderStayByteForByte) {
  pl::ListFile good = Named("good", 1);
  std::string beyond = pl::WriteListFile(Named("beyond", 3));
  beyond[264] = '\xff';  // the paths block claims more than the file holds
  beyond[265] = '\xff';
  std::string huge = pl::WriteListFile(Named("huge", 1));
  // All four bytes set give 4294967295 as an unsigned 32-bit size, a value that can wrap around
  // when an offset is added to it.
  for (int i = 0; i < 4; ++i) huge[272 + i] = '\xff';  // near 4 GB
  CreateDirectoryW(FavouritesFolder().c_str(), nullptr);
  ASSERT_TRUE(wt::WriteBytes(File(L"a.scj"), beyond));
  ASSERT_TRUE(wt::WriteBytes(File(L"b.scj"), huge));
  // At 100 bytes the file ends before the paths begin, so there is not even a name with entries to
  // recover. The damaged files are listed first and must not keep d.scj from loading.
  ASSERT_TRUE(wt::WriteBytes(File(L"c.scj"), pl::WriteListFile(good).substr(0, 100)));
  Store(L"d.scj", good);
  Start();
  Exit();
  EXPECT_EQ(ExitNames(),
            (std::vector<std::string>{"<unreadable>", "<unreadable>", "<unreadable>", "good"}));
  EXPECT_TRUE(wt::ReadBytes(File(L"a.scj")) == beyond);
  EXPECT_TRUE(wt::ReadBytes(File(L"b.scj")) == huge);
  EXPECT_EQ(wt::ReadBytes(File(L"c.scj")).size(), 100u);
  EXPECT_TRUE(FilesLike(FavouritesFolder(), L"*.bak").empty()) << "nothing rewritten";
}

// Files a start could not use whole: each keeps every byte it held, in place or in a backup
// beside it, and its name is never given to another favourite.
TEST_F(FavouritesTest, FilesThatCouldNotBeUsedWholeKeepEveryByte) {
  const std::string whole = pl::WriteListFile(Named("second", 40));
  pl::ListFile big = Named("big", 0);
  for (int i = 0; i < 65; ++i) {  // 65 paths of nearly 1 MiB: past 64 MiB, 64 of them within
    // Each path is 1048576 - 100 = 1048476 bytes. 64 of them make 67102464, just under 64 MiB
    // (67108864); the 65th brings the total to 68150940, so the limit falls inside the list and
    // not at its start.
    big.paths.push_back(std::string((1u << 20) - 100, static_cast<char>('a' + i % 26)));
    big.names.push_back("n" + std::to_string(i));
    big.times.push_back("");
  }
  // Size of the joined paths, at least 630 bytes here. Half of it past the start of the block puts
  // the cut well inside the paths, with whole lines before it and lost ones after it.
  const uint32_t paths = static_cast<uint32_t>(pl::JoinLines(Named("second", 40).paths).size());
  struct Case {
    const char* what;
    // A function rather than a string, so the file of more than 64 MiB is built only when its case
    // runs. The lambdas refer to the locals above, which must outlive the table.
    std::function<std::string()> bytes;
    bool locked;
    const char* loads_as;  // the favourite it becomes, or null
  } const cases[] = {
      {"locked during start", [&] { return whole; }, true, nullptr},
      {"cut inside the times block", [&] { return whole.substr(0, whole.size() - 5); }, false,
       "second"},
      {"cut inside the paths block", [&] { return whole.substr(0, 284 + paths / 2); }, false,
       "second"},
      {"over the size cap", [&] { return pl::WriteListFile(big); }, false, "big"},
      {"zero bytes", [] { return std::string(); }, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an empty folder; otherwise the backup and the new favourite of the
    // case before would be counted again.
    wt::RemoveTree(FavouritesFolder());
    pl::ListFile one = Named("one", 3);
    one.selected = true;
    Store(L"MY SCJ_1.scj", one);
    const std::string held = c.bytes();
    // Written raw instead of through Store, because the bytes are meant to be damaged. It sits
    // between two good files to show that its neighbours load and keep their numbers.
    ASSERT_TRUE(wt::WriteBytes(ExitFile(2), held));
    Store(L"MY SCJ_3.scj", Named("three", 3));
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.locked) {
      // A share mode of 0 makes other opens of the file fail while the handle lives, so the start
      // finds the file but cannot read it.
      lock = CreateFileW(ExitFile(2).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    }
    Start();
    // With the lock gone the exit would be able to overwrite the file. That it stays untouched
    // must then come from the program's own care and not from the lock.
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);  // released before the exit
    // Every favourite changes, the damaged one too when it loaded, and a new one is made.
    for (const char* name : {"one", "three", c.loads_as}) {
      if (!name) continue;
      CreateNewScj(name);
      Add(std::string("C:\\added\\") + name + ".mp3", "Added");
    }
    CreateNewScj("new");
    Add("C:\\new.mp3", "New");
    Exit();

    const std::string now = wt::ReadBytes(ExitFile(2));
    // The pattern accepts any text before "bak", so a second or differently named backup would
    // show up in the count before the exact name is compared.
    const std::vector<std::wstring> backups = FilesLike(FavouritesFolder(), L"MY SCJ_2.scj.*bak");
    if (c.loads_as) {
      ASSERT_EQ(backups.size(), 1u) << "the original kept before the rewrite";
      EXPECT_EQ(backups[0], L"MY SCJ_2.scj.damaged.bak");
      EXPECT_TRUE(wt::ReadBytes(File(backups[0])) == held) << "every byte in the backup";
      const std::optional<pl::ListFile> rewritten = Read(ExitFile(2));
      ASSERT_TRUE(rewritten) << "the rewrite reads back whole";
      EXPECT_EQ(rewritten->name, c.loads_as);
    } else {
      EXPECT_TRUE(backups.empty());
      EXPECT_TRUE(now == held) << "untouched";
    }
    const std::vector<std::string> names = ExitNames();
    // When nothing was loaded from file 2, its name is still read from the disk: the locked file
    // was whole and reads as "second" once released, while the empty one stays unreadable. The new
    // favourite is fourth in both outcomes.
    const std::vector<std::string> expected =
        c.loads_as ? std::vector<std::string>{"one", c.loads_as, "three", "new"}
                   : std::vector<std::string>{"one", held.empty() ? "<unreadable>" : "second",
                                              "three", "new"};
    EXPECT_EQ(names, expected) << "the new favourite takes a name of its own";
    // Three stored entries plus the one added in the loop, so the neighbours of the damaged file
    // were loaded and saved in full.
    EXPECT_EQ(Read(ExitFile(1))->paths.size(), 4u);
    EXPECT_EQ(Read(ExitFile(3))->paths.size(), 4u);
  }
  // Free once more: the file locked at the last start loads now, untouched.
  wt::RemoveTree(FavouritesFolder());
  Store(L"MY SCJ_1.scj", Named("one", 1));
  ASSERT_TRUE(wt::WriteBytes(ExitFile(2), whole));
  Start();
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"one", "second"}));
  EXPECT_TRUE(wt::ReadBytes(ExitFile(2)) == whole);
}

TEST_F(FavouritesTest, AFileRemovedWhileRunningIsWrittenAgain) {
  Store(L"MY SCJ_1.scj", Named("one", 2));
  Store(L"MY SCJ_2.scj", Named("two", 3));
  Start();
  // Nothing in "two" changes during the run, and unchanged favourites are normally not rewritten.
  // The exit therefore has to notice that the file is gone and write the three entries from
  // memory.
  ASSERT_TRUE(DeleteFileW(ExitFile(2).c_str()));
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Read(ExitFile(2))->paths.size(), 3u);
}

TEST_F(FavouritesTest, OwnTemporaryFilesLeftByAKillGoAtTheNextStart) {
  Store(L"MY SCJ_1.scj", Named("one", 1));
  // Named like a file from GetTempFileNameW, the prefix followed by hex digits. "scjold.tmp" has
  // the same prefix, but o and l are no hex digits, so it must stay.
  ASSERT_TRUE(wt::WriteBytes(File(L"scj1A2B.tmp"), "half a favourite"));
  ASSERT_TRUE(wt::WriteBytes(File(L"scjold.tmp"), "not ours"));
  ASSERT_TRUE(wt::WriteBytes(File(L"other.tmp"), "not ours either"));
  Start();
  // Checked before Exit, so the removal can only be the work of the start.
  EXPECT_FALSE(wt::FileExists(File(L"scj1A2B.tmp")));
  EXPECT_TRUE(wt::FileExists(File(L"scjold.tmp")));
  EXPECT_TRUE(wt::FileExists(File(L"other.tmp")));
  Exit();
}

TEST_F(FavouritesTest, ANameIsCutToWholeCharacters) {
  Start();
  // "ab" and 200 × 我: 402 bytes in code page 936; 255 bytes would end inside a character.
  std::string name = "ab";
  for (int i = 0; i < 200; ++i) name += "\xce\xd2";
  CreateNewScj(name);
  Add("C:\\x.mp3", "X");
  Exit();
  const std::vector<std::string> names = ExitNames();
  ASSERT_EQ(names.size(), 4u);
  // After the two letters each character begins at an even offset. The 127th would take bytes 255
  // and 256, so a plain cut at 255 would keep half of it; the name ends at 2 + 2 × 126 = 254
  // instead.
  EXPECT_EQ(names[3], name.substr(0, 254)) << "ab and 126 whole characters";
}

TEST_F(FavouritesTest, TwentyThousandEntriesSurviveExitAndRestartByteForByte) {
  Start();
  // Names alternate between plain ASCII and two-byte text, so lengths differ from line to line.
  // Entry 19999 is odd and is therefore "Song 19999".
  for (int i = 0; i < 20000; ++i)
    Add("D:\\" + kFilm + "\\track " + std::to_string(i) + ".mp3",
        (i % 2 ? "Song " : kMyMusic) + std::to_string(i), i == 0);
  Exit();
  const std::string first = wt::ReadBytes(ExitFile(1));
  const std::optional<pl::ListFile> list = pl::ReadListFile(first);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->paths.size(), 20000u);
  EXPECT_EQ(list->names[19999], "Song 19999");
  EXPECT_GT(first.size(), 371001u * 2) << "well beyond the old reader's limit";
  // This run changes nothing. A list shortened or altered while loading and then written back
  // would show up as a difference in the bytes.
  Start();
  Exit();
  EXPECT_TRUE(wt::ReadBytes(ExitFile(1)) == first) << "unchanged after a second exit";
}

TEST_F(FavouritesTest, AFileThatCannotBeReplacedKeepsItsOldContent) {
  Store(L"MY SCJ_1.scj", Named("kept", 3));
  const std::string before = wt::ReadBytes(ExitFile(1));
  Start();
  // The change gives the exit a reason to write the file; without it the failing replacement would
  // never be tried.
  Add("C:\\new.mp3", "New", true);
  // Another program holds the file open without sharing: the rename over it fails.
  const HANDLE lock = CreateFileW(ExitFile(1).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Exit();
  // Must come before the file is read back, because the exclusive handle shuts out opens from this
  // process too.
  CloseHandle(lock);
  EXPECT_TRUE(wt::ReadBytes(ExitFile(1)) == before);
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW(File(L"*.tmp").c_str(), &fd);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "no temporary file left behind";
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST_F(FavouritesTest, AReadOnlyExitFileIsReplaced) {
  Store(L"MY SCJ_1.scj", Named("ro", 1));
  // The entry count shows that the new content got through, and the attribute check that the
  // replacement is not left read-only.
  SetFileAttributesW(ExitFile(1).c_str(), FILE_ATTRIBUTE_READONLY);
  Start();
  Add("C:\\b.mp3", "B");
  Exit();
  EXPECT_EQ(Read(ExitFile(1))->paths.size(), 2u);
  EXPECT_EQ(GetFileAttributesW(ExitFile(1).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// ---- list files ----

TEST_F(FavouritesTest, AListSavedAndOpenedAgainKeepsItsEntries) {
  // A favourites file of an earlier exit, opened as a list: its stored index holds; its
  // name and marks are not used.
  pl::ListFile stored = Named(kFilm, 3);
  // Counted from 0, so this is the third entry. The marks are set as well, so that the checks
  // below can show they are ignored.
  stored.cur_index = 2;
  stored.playing = stored.selected = true;
  stored.names[1] = kMyMusic;
  // Written outside the favourites folder, so the start does not load it as a favourite and only
  // the open brings it in.
  ASSERT_TRUE(temp().Write(L"stored.scj", pl::WriteListFile(stored)));
  Start();
  OpenListFile(temp().Path(L"stored.scj"));
  // The name has no extension and the file becomes out.scj, the name opened below after B has been
  // selected.
  SaveListFile(temp().Path(L"out"));
  CreateNewScj("B");
  OpenListFile(temp().Path(L"out.scj"));
  Exit();

  const std::optional<pl::ListFile> mp3 = Read(ExitFile(1));
  ASSERT_TRUE(mp3);
  EXPECT_EQ(mp3->name, "MP3");
  EXPECT_EQ(mp3->paths, stored.paths);
  EXPECT_EQ(mp3->cur_index, 2);
  EXPECT_EQ(ExitFileWith(&pl::ListFile::playing), 0) << "the playing mark is not taken over";

  const std::optional<pl::ListFile> saved = Read(temp().Path(L"out.scj"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->name, "MP3") << "the selected favourite's name";
  // MP3 keeps index 2 in its own file, but a saved list carries index 0 and no marks. That is why
  // B, filled from out.scj, starts at its first entry.
  EXPECT_EQ(saved->cur_index, 0);
  EXPECT_FALSE(saved->playing);
  EXPECT_FALSE(saved->selected);
  EXPECT_EQ(saved->paths, stored.paths);
  EXPECT_EQ(saved->names, stored.names);
  EXPECT_EQ(saved->times, stored.times);

  const std::optional<pl::ListFile> b = Read(ExitFile(4));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name, "B");
  EXPECT_EQ(b->paths, stored.paths);
  EXPECT_EQ(b->names, stored.names);
  EXPECT_EQ(b->times, stored.times);
  EXPECT_EQ(b->cur_index, 0) << "the first entry is current";
}

TEST_F(FavouritesTest, OpeningIntoThePlayingFavouriteMarksTheStoredIndex) {
  pl::ListFile stored = Named("s", 4);
  stored.cur_index = 2;
  ASSERT_TRUE(temp().Write(L"s.scj", pl::WriteListFile(stored)));
  Start();
  Add("C:\\a.mp3", "A", true);  // MP3 holds the playing entry, row 0
  ASSERT_EQ(SendMessageW(ListWindow(), playlist_ui::kMsgQueryState, 0, 0) >> 16, 1);
  // The open replaces the entry that was playing. Because this favourite holds the playing mark,
  // the mark moves to the stored index instead of vanishing: index 2 is reported as 3.
  OpenListFile(temp().Path(L"s.scj"));
  EXPECT_EQ(SendMessageW(ListWindow(), playlist_ui::kMsgQueryState, 0, 0) >> 16, 3)
      << "the playing mark on row 2";
}

// What the shell does with a list file handed over by a second start: the temporary
// favourite, then the file into it.
TEST_F(FavouritesTest, AHandedOverListLandsInTheTemporaryFavouriteOnce) {
  const std::string temporary = "\xc1\xd9\xca\xb1\xca\xd5\xb2\xd8\xbc\xd0";  // 临时收藏夹
  ASSERT_TRUE(temp().Write(L"handed.scj", pl::WriteListFile(Named("x", 2))));
  Start();
  // The second round finds the favourite by its name, and the open replaces its entries instead of
  // appending. The result is one temporary favourite with 2 entries, not two favourites or 4
  // entries.
  for (int i = 0; i < 2; ++i) {
    CreateNewScj(temporary);
    OpenListFile(temp().Path(L"handed.scj"));
  }
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"MP3", "MTV", kFilm, temporary}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 4);
  EXPECT_EQ(Read(ExitFile(4))->paths.size(), 2u);
}

TEST_F(FavouritesTest, SaveNamesEndInScjOnce) {
  Start();
  Add("C:\\a.mp3", "A", true);
  struct Case {
    const wchar_t* given;
    const wchar_t* written;
  } const cases[] = {
      {L"a.txt", L"a.txt.scj"}, {L"list", L"list.scj"}, {L"CAPS.SCJ", L"CAPS.SCJ"},
      {L"\x6211\x7684.scj", L"\x6211\x7684.scj"},  // 我的.scj
  };
  for (const Case& c : cases) {
    // The file is checked straight after the call and before any exit: unlike favourites, a list
    // saved by name is written at once.
    SaveListFile(temp().Path(c.given));
    EXPECT_TRUE(temp().Exists(c.written)) << wt::WideToAnsi(c.written);
    const std::optional<pl::ListFile> l = Read(temp().Path(c.written));
    EXPECT_TRUE(l && l->paths == std::vector<std::string>{"C:\\a.mp3"});
  }
  EXPECT_FALSE(temp().Exists(L"CAPS.SCJ.scj"));
}

TEST_F(FavouritesTest, OpeningNothingUsableLeavesTheFavouriteAlone) {
  ASSERT_TRUE(temp().Write(L"plain.scj", "C:\\a.mp3\r\nC:\\b.mp3\r\n"));
  std::string cut = pl::WriteListFile(Named("cut", 50));
  // The cut falls in the last block. In the favourites folder a file cut there is still loaded as
  // far as it goes; opened by name, it must add nothing at all.
  cut.resize(cut.size() - 10);
  ASSERT_TRUE(temp().Write(L"cut.scj", cut));
  Start();
  Add("C:\\keep.mp3", "Keep", true);
  OpenListFile(temp().Path(L"missing.scj"));
  OpenListFile(temp().Path(L"plain.scj"));
  OpenListFile(temp().Path(L"cut.scj"));
  OpenListFile(temp().Root());  // a folder
  Exit();
  EXPECT_EQ(Read(ExitFile(1))->paths, (std::vector<std::string>{"C:\\keep.mp3"}));
}

TEST_F(FavouritesTest, ListDialogRequestsCarryTheFilter) {
  Start();
  // Drops what the start itself sent, so only the four calls below are counted.
  host().Clear();
  for (int mode : {0, 1, 2, -1}) CallInt("open_list_dlg", mode);
  const std::vector<HostMessage> sent = host().Of(host::HM_LIST_DIALOG);
  ASSERT_EQ(sent.size(), 2u) << "modes other than 0 and 1 send nothing";
  EXPECT_EQ(sent[0].lparam, 0);
  EXPECT_EQ(sent[1].lparam, 1);
  // Opening offers every list kind other players share; saving offers .m3u8 and .pls too.
  EXPECT_EQ(sent[0].text,
            "*.scj;*.m3u;*.m3u8;*.pls|M3U (*.m3u;*.m3u8)|*.m3u;*.m3u8|PLS (*.pls)|*.pls");
  // The first field is a pattern without a label; after it come pairs of label and pattern, all
  // separated by bars.
  EXPECT_EQ(sent[1].text, "*.scj|M3U8 (*.m3u8)|*.m3u8|PLS (*.pls)|*.pls");
  EXPECT_STREQ(lib().Export<text_query_fn>("get_list_filter")(), "*.scj");
}

TEST_F(FavouritesTest, ExportsDoNothingWithoutWindows) {
  // There is no Start here, so every call below meets a library whose windows were never made.
  CreateNewScj("x");
  lib().Export<void_fn>("open_scj")();
  lib().Export<void_fn>("close_scj")();
  OpenListFile(temp().Path(L"none.scj"));
  SaveListFile(temp().Path(L"none"));
  CallInt("open_list_dlg", 0);
  EXPECT_FALSE(temp().Exists(L"none.scj"));
  EXPECT_EQ(host().Count(host::HM_LIST_DIALOG), 0u);
  // Even the request for a new favourite did not make the folder, so a host that loads the library
  // and never makes its windows leaves nothing on disk.
  EXPECT_FALSE(wt::DirExists(FavouritesFolder()));
}

}  // namespace
}  // namespace vt
