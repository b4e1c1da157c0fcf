// Favourites on disk and the list-file exports: what the first start makes and the exit
// writes, what the next start reads back (order, selection, the playing mark, large lists),
// leftovers of earlier exits, a write that fails, and lists saved and opened by name.
// The exit's files are read back with the list-file reader, whose layout the unit tests pin.
#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/list_form_win.h"
#include "tests/wine/vexillo/main_window_fixture_win.h"

namespace vt {
namespace {

namespace pl = playlist_logic;

// Texts in the ANSI code page of the tests (936).
const std::string kFilm = "\xb5\xe7\xd3\xb0";                  // 电影
const std::string kMyMusic = "\xce\xd2\xb5\xc4\xd2\xf4\xc0\xd6";  // 我的音乐

class FavouritesTest : public MainWindowTest {
 protected:
  void Start() { CreateAndLoad(temp().Path(L"empty")); }
  void Exit() {
    lib().Free();
    Pump(0);
  }
  static std::wstring File(const std::wstring& name) { return FavouritesFolder() + name; }
  static std::wstring ExitFile(int n) { return File(L"MY SCJ_" + std::to_wstring(n) + L".scj"); }
  static std::optional<pl::ListFile> Read(const std::wstring& path) {
    if (!wt::FileExists(path)) return std::nullopt;
    return pl::ReadListFile(wt::ReadBytes(path));
  }
  static void Store(const std::wstring& name, const pl::ListFile& list) {
    CreateDirectoryW(FavouritesFolder().c_str(), nullptr);
    ASSERT_TRUE(wt::WriteBytes(File(name), pl::WriteListFile(list)));
  }
  static pl::ListFile Named(const std::string& name, int entries = 0) {
    pl::ListFile l{name, 0, false, false, {}, {}, {}};
    for (int i = 0; i < entries; ++i) {
      l.paths.push_back("C:\\" + name + "\\" + std::to_string(i) + ".mp3");
      l.names.push_back(name + " " + std::to_string(i));
      l.times.push_back("00" + std::to_string(i % 10) + ":1" + std::to_string(i % 6));
    }
    return l;
  }
  // The names of the exit's files 1, 2, ... as long as they exist.
  static std::vector<std::string> ExitNames() {
    std::vector<std::string> names;
    for (int n = 1; wt::FileExists(ExitFile(n)); ++n) {
      const std::optional<pl::ListFile> l = Read(ExitFile(n));
      names.push_back(l ? l->name : "<unreadable>");
    }
    return names;
  }
  // The exit file (1-based) stored as selected / playing, or 0.
  static int ExitFileWith(bool pl::ListFile::*mark) {
    for (int n = 1; wt::FileExists(ExitFile(n)); ++n) {
      const std::optional<pl::ListFile> l = Read(ExitFile(n));
      if (l && (*l).*mark) return n;
    }
    return 0;
  }
  void Add(const std::string& path, const std::string& name, bool clear = false) const {
    lib().Export<add_file_fn>("add_file")(path.c_str(), name.c_str(), clear ? 1 : 0);
  }
  void CreateNewScj(const std::string& name) const {
    lib().Export<text_arg_fn>("create_new_scj")(name.c_str());
  }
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

TEST_F(FavouritesTest, StoredFilesLoadInNameOrderWithoutRegardToCase) {
  for (int n = 1; n <= 12; ++n)
    Store(n == 7 ? L"my scj_7.SCJ" : L"MY SCJ_" + std::to_wstring(n) + L".scj",
          Named("f" + std::to_string(n)));
  Start();
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"f1", "f10", "f11", "f12", "f2", "f3", "f4",
                                                   "f5", "f6", "f7", "f8", "f9"}));
}

TEST_F(FavouritesTest, SelectedAndPlayingFavouritesComeBackWithTheirEntries) {
  Start();
  CreateNewScj("Rock");
  Add("C:\\rock\\a.mp3", "A", true);  // plays from Rock
  Add("C:\\rock\\b.mp3", "B");
  CreateNewScj("Jazz");
  Add("C:\\jazz\\c.mp3", "C");
  Exit();
  ASSERT_EQ(ExitNames(), (std::vector<std::string>{"MP3", "MTV", kFilm, "Rock", "Jazz"}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 5);
  EXPECT_EQ(ExitFileWith(&pl::ListFile::playing), 4);

  Start();
  Add("C:\\jazz\\d.mp3", "D");  // lands in the shown favourite
  CreateNewScj("Rock");
  EXPECT_EQ(SendMessageW(ListWindow(), playlist_ui::kMsgQueryState, 0, 0) >> 16, 1)
      << "Rock's first row is marked as playing";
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
  Store(L"MY SCJ_1.scj", Named("A"));
  Store(L"MY SCJ_2.scj", Named("B"));
  Store(L"MY SCJ_3.scj", Named("A"));
  Start();
  CreateNewScj("A");
  Add("C:\\x.mp3", "X");
  CreateNewScj(kMyMusic + "7");
  CreateNewScj(kMyMusic + "7");
  CreateNewScj("   ");  // blanks only: a favourite named by the user's scheme
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"A", "B", "A", kMyMusic + "7", kMyMusic + "1"}));
  EXPECT_EQ(ExitFileWith(&pl::ListFile::selected), 5);
  EXPECT_EQ(Read(ExitFile(3))->paths, (std::vector<std::string>{"C:\\x.mp3"}));
  EXPECT_TRUE(Read(ExitFile(1))->paths.empty());
}

TEST_F(FavouritesTest, LeftoverExitFilesGoAndOtherFilesStay) {
  Store(L"MY SCJ_1.scj", Named("one", 2));
  ASSERT_TRUE(wt::WriteBytes(File(L"MY SCJ_9.scj"), "not a list file"));
  ASSERT_TRUE(wt::WriteBytes(File(L"notes.txt"), "mine"));
  ASSERT_TRUE(wt::WriteBytes(File(L"MY SCJ_3.scj.bak"), "mine too"));
  Start();
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"one"})) << "the bad file never loaded";
  EXPECT_FALSE(wt::FileExists(File(L"MY SCJ_9.scj"))) << "not written by this exit";
  EXPECT_TRUE(wt::FileExists(File(L"notes.txt")));
  EXPECT_TRUE(wt::FileExists(File(L"MY SCJ_3.scj.bak")));
  EXPECT_EQ(Read(ExitFile(1))->paths.size(), 2u);
}

TEST_F(FavouritesTest, HostileFilesInTheFolderAreSkipped) {
  pl::ListFile good = Named("good", 1);
  std::string beyond = pl::WriteListFile(Named("beyond", 3));
  beyond[264] = '\xff';  // the paths block claims more than the file holds
  beyond[265] = '\xff';
  std::string huge = pl::WriteListFile(Named("huge", 1));
  for (int i = 0; i < 4; ++i) huge[272 + i] = '\xff';  // near 4 GB
  CreateDirectoryW(FavouritesFolder().c_str(), nullptr);
  ASSERT_TRUE(wt::WriteBytes(File(L"a.scj"), beyond));
  ASSERT_TRUE(wt::WriteBytes(File(L"b.scj"), huge));
  ASSERT_TRUE(wt::WriteBytes(File(L"c.scj"), pl::WriteListFile(good).substr(0, 100)));
  Store(L"d.scj", good);
  Start();
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"good"}));
}

TEST_F(FavouritesTest, TwentyThousandEntriesSurviveExitAndRestartByteForByte) {
  Start();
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
  Start();
  Exit();
  EXPECT_TRUE(wt::ReadBytes(ExitFile(1)) == first) << "unchanged after a second exit";
}

TEST_F(FavouritesTest, AFileThatCannotBeReplacedKeepsItsOldContent) {
  Store(L"MY SCJ_1.scj", Named("kept", 3));
  const std::string before = wt::ReadBytes(ExitFile(1));
  Start();
  Add("C:\\new.mp3", "New", true);
  // Another program holds the file open without sharing: the rename over it fails.
  const HANDLE lock = CreateFileW(ExitFile(1).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Exit();
  CloseHandle(lock);
  EXPECT_TRUE(wt::ReadBytes(ExitFile(1)) == before);
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileW(File(L"*.tmp").c_str(), &fd);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "no temporary file left behind";
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST_F(FavouritesTest, AReadOnlyExitFileIsReplaced) {
  Store(L"MY SCJ_1.scj", Named("ro", 1));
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
  stored.cur_index = 2;
  stored.playing = stored.selected = true;
  stored.names[1] = kMyMusic;
  ASSERT_TRUE(temp().Write(L"stored.scj", pl::WriteListFile(stored)));
  Start();
  OpenListFile(temp().Path(L"stored.scj"));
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
  host().Clear();
  for (int mode : {0, 1, 2, -1}) CallInt("open_list_dlg", mode);
  const std::vector<HostMessage> sent = host().Of(host::HM_LIST_DIALOG);
  ASSERT_EQ(sent.size(), 2u) << "modes other than 0 and 1 send nothing";
  EXPECT_EQ(sent[0].lparam, 0);
  EXPECT_EQ(sent[1].lparam, 1);
  // Opening offers every list kind other players share; saving offers .m3u8 and .pls too.
  EXPECT_EQ(sent[0].text,
            "*.scj;*.m3u;*.m3u8;*.pls|M3U (*.m3u;*.m3u8)|*.m3u;*.m3u8|PLS (*.pls)|*.pls");
  EXPECT_EQ(sent[1].text, "*.scj|M3U8 (*.m3u8)|*.m3u8|PLS (*.pls)|*.pls");
  EXPECT_STREQ(lib().Export<text_query_fn>("get_list_filter")(), "*.scj");
}

TEST_F(FavouritesTest, ExportsDoNothingWithoutWindows) {
  CreateNewScj("x");
  lib().Export<void_fn>("open_scj")();
  lib().Export<void_fn>("close_scj")();
  OpenListFile(temp().Path(L"none.scj"));
  SaveListFile(temp().Path(L"none"));
  CallInt("open_list_dlg", 0);
  EXPECT_FALSE(temp().Exists(L"none.scj"));
  EXPECT_EQ(host().Count(host::HM_LIST_DIALOG), 0u);
  EXPECT_FALSE(wt::DirExists(FavouritesFolder()));
}

}  // namespace
}  // namespace vt
