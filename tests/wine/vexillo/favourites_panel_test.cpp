// The favourites panel with real input: a click selects a favourite, the Delete key deletes
// it, a drag reorders, the context menu's items follow the number of favourites, a name is
// typed in place, and the closed panel's strip appears under the pointer and opens it again.
// Screenshots of the panel open (one favourite being renamed) and closed (its strip shown).
#include <atomic>
#include <functional>
#include <thread>

#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/list_form_win.h"
#include "tests/wine/vexillo/favourites_files_win.h"
#include "tests/wine/vexillo/main_window_fixture_win.h"
#include "tests/wine/vexillo/real_input_win.h"

namespace vt {
namespace {

namespace pl = playlist_logic;
using playlist_ui::kMsgQueryFavourite;
using playlist_ui::kMsgQueryRows;

// Texts in the ANSI code page of the tests (936).
const std::string kMyMusic = "\xce\xd2\xb5\xc4\xd2\xf4\xc0\xd6";  // 我的音乐

class FavouritesPanelTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "is_wz", "0"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "left", "400"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "top", "300"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "width", "323"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "height", "178"));
  }
  // Starts with favourites of these names (none: the three defaults).
  void Start(const std::vector<std::string>& names = {}) {
    CreateDirectoryW(FavouritesFolder().c_str(), nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
      pl::ListFile l{names[i], 0, false, i == 0, {"C:\\" + names[i] + ".mp3"}, {names[i]}, {""}};
      ASSERT_TRUE(wt::WriteBytes(ExitFile(static_cast<int>(i) + 1), pl::WriteListFile(l)));
    }
    CreateAndLoad(temp().Path(L"empty"));
    ASSERT_TRUE(IsWindowVisible(ListWindow()));
    SetForegroundWindow(ListWindow());
    Pump();
  }
  void Exit() {
    lib().Free();
    Pump(0);
  }
  static std::wstring ExitFile(int n) {
    return FavouritesFolder() + L"MY SCJ_" + std::to_wstring(n) + L".scj";
  }
  // The stored favourites in the order the next start reads them.
  static std::vector<std::string> ExitNames() { return StoredNames(FavouritesFolder()); }
  // The stored favourite (1-based, in that order) marked as selected, or 0.
  static int ExitSelected() {
    const std::vector<StoredFile> files = StoredFiles(FavouritesFolder());
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i].list && files[i].list->selected) return static_cast<int>(i) + 1;
    return 0;
  }
  // The favourites count (-1: panel closed) and the shown item (0-based, -1 none).
  static int Count() {
    const LRESULT r = SendMessageW(ListWindow(), kMsgQueryFavourite, 0, 0);
    return r < 0 ? -1 : static_cast<int>(r & 0xFFFF);
  }
  static int Shown() {
    const LRESULT r = SendMessageW(ListWindow(), kMsgQueryFavourite, 0, 0);
    return r < 0 ? -1 : static_cast<int>(r >> 16) - 1;
  }
  static bool OnScreen(int index) {
    RECT r{};
    SendMessageW(ListWindow(), kMsgQueryFavourite, index, reinterpret_cast<LPARAM>(&r));
    return r.bottom > r.top;
  }
  static POINT Item(int index) {
    RECT r{};
    SendMessageW(ListWindow(), kMsgQueryFavourite, index, reinterpret_cast<LPARAM>(&r));
    EXPECT_GT(r.bottom, r.top) << "item " << index << " on screen";
    POINT p{r.left + 10, (r.top + r.bottom) / 2};
    ClientToScreen(ListWindow(), &p);
    return p;
  }
  static RECT RowPlace() {
    RECT r{};
    SendMessageW(ListWindow(), kMsgQueryRows, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void CreateNewScj(const std::string& name) const {
    lib().Export<text_arg_fn>("create_new_scj")(name.c_str());
    Pump();
  }
  static HWND RenameEdit() { return FindWindowExW(ListWindow(), nullptr, L"Edit", nullptr); }
  void Save(const wt::Picture& picture, const wchar_t* name) {
    ASSERT_FALSE(picture.Empty());
    if (!ShotsFolder().empty()) {
      EXPECT_TRUE(wt::SaveBmp24(picture, ShotsFolder() + name));
    }
  }
};

// Runs `act` while another thread waits for this process's message box, reads its text and
// clicks the button `answer` (IDYES, IDNO) with the pointer. The text, or "" when no box came
// within `wait_ms`.
std::wstring Answering(int answer, const std::function<void()>& act, DWORD wait_ms = 5000) {
  std::wstring text;
  std::atomic<bool> done{false};
  std::thread answerer([&] {
    const HWND box = wt::WaitForDialog(GetCurrentProcessId(), wait_ms);
    if (!box) return;
    Sleep(100);
    text = wt::DialogText(box);
    RECT r{};
    GetWindowRect(GetDlgItem(box, answer), &r);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    PointerTo(at);
    MouseAt(MOUSEEVENTF_LEFTDOWN, at);
    MouseAt(MOUSEEVENTF_LEFTUP, at);
    wt::WaitUntil([&] { return !IsWindow(box); }, 5000);
  });
  act();
  Pump(100);
  done = true;
  answerer.join();
  return text;
}

TEST_F(FavouritesPanelTest, FirstStartListsTheDefaultsWithTheFirstShown) {
  Start();
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Shown(), 0);
  ClickAt(Item(2));
  EXPECT_EQ(Shown(), 2);
  Exit();
  EXPECT_EQ(ExitSelected(), 3);
}

TEST_F(FavouritesPanelTest, DeleteKeySelectsTheNextOrThePreviousAndTheFavouriteStaysGone) {
  Start({"A", "B", "C", "D", "E"});
  ClickAt(Item(2));
  ASSERT_EQ(Shown(), 2);
  EXPECT_EQ(Answering(IDYES, [] { Key(VK_DELETE); }), L"删除收藏夹“C”及其 1 个文件？");
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(Shown(), 2) << "the new third";
  EXPECT_FALSE(wt::FileExists(ExitFile(3))) << "C's file goes at once";
  ClickAt(Item(3));
  EXPECT_FALSE(Answering(IDYES, [] { Key(VK_DELETE); }).empty());
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Shown(), 2) << "the new last";
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(ExitSelected(), 3);
  Start();
  EXPECT_EQ(Count(), 3) << "nothing came back";
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"A", "B", "D"}));
}

// Wine keeps its Recycle Bin as the desktop's trash folder; the runner gives each run its own.
std::wstring TrashFiles() {
  const std::wstring trash = wt::Env(L"VEXILLO_TRASH");
  return trash.empty() ? std::wstring() : wt::FromUnixPath(trash) + L"\\files\\";
}

TEST_F(FavouritesPanelTest, DeletingAFavouriteWithEntriesAsksAndRecyclesItsFile) {
  Start({"A", "B", "C"});
  ClickAt(Item(1));
  for (const char* p : {"C:\\b2.mp3", "C:\\b3.mp3"})
    lib().Export<add_file_fn>("add_file")(p, "B", 0);
  Exit();  // B's three entries on disk
  CreateAndLoad(temp().Path(L"empty"));
  SetForegroundWindow(ListWindow());
  Pump();
  const std::string b_bytes = wt::ReadBytes(ExitFile(2));
  ClickAt(Item(1));
  ASSERT_EQ(Shown(), 1);
  EXPECT_EQ(Answering(IDNO, [] { Key(VK_DELETE); }), L"删除收藏夹“B”及其 3 个文件？");
  EXPECT_EQ(Count(), 3) << "否 keeps it";
  EXPECT_TRUE(wt::ReadBytes(ExitFile(2)) == b_bytes);
  ClickAt(Item(1));
  EXPECT_EQ(Answering(IDYES, [] { Key(VK_DELETE); }), L"删除收藏夹“B”及其 3 个文件？");
  EXPECT_EQ(Count(), 2);
  EXPECT_FALSE(wt::FileExists(ExitFile(2))) << "gone from the folder";
  if (!TrashFiles().empty()) {
    EXPECT_TRUE(wt::ReadBytes(TrashFiles() + L"MY SCJ_2.scj") == b_bytes)
        << "in the Recycle Bin, whole";
  }
  // An empty favourite goes without a question.
  CreateNewScj("empty");
  ClickAt(Item(2));
  ASSERT_EQ(Shown(), 2);
  EXPECT_EQ(Answering(IDYES, [] { Key(VK_DELETE); }, 1500), L"");
  EXPECT_EQ(Count(), 2);
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"A", "C"}));
}

// Twelve favourites come back in their order at every start, each found at its place.
TEST_F(FavouritesPanelTest, TwelveFavouritesKeepTheirOrderOverThreeRestarts) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("F" + std::to_string(i));
  Start(names);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      CreateAndLoad(temp().Path(L"empty"));
      Pump();
    }
    ASSERT_EQ(Count(), 12);
    for (int i = 0; i < 12; ++i) {
      CreateNewScj(names[i]);
      EXPECT_EQ(Shown(), i) << names[i];
    }
    // A change in one of them each time, so that the exit writes.
    CreateNewScj(names[round * 5]);
    lib().Export<add_file_fn>("add_file")("C:\\x.mp3", "X", 0);
    Exit();
    EXPECT_EQ(ExitNames(), names);
  }
}

TEST_F(FavouritesPanelTest, TheLastFavouriteIsNeverDeleted) {
  Start({"only"});
  ClickAt(Item(0));
  Key(VK_DELETE);
  EXPECT_EQ(Count(), 1);
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"only"}));
}

TEST_F(FavouritesPanelTest, DraggingTheSelectedOverTwoItemsMovesItTwoPlaces) {
  Start({"A", "B", "C", "D", "E"});
  const POINT from = Item(0), to = Item(2);
  PointerTo(from);
  MouseAt(MOUSEEVENTF_LEFTDOWN, from);
  for (int i = 1; i <= 6; ++i) PointerTo({from.x, from.y + (to.y - from.y) * i / 6});
  MouseAt(MOUSEEVENTF_LEFTUP, to);
  EXPECT_EQ(Shown(), 2);
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"B", "C", "A", "D", "E"}));
  EXPECT_EQ(ExitSelected(), 3);
}

// The open context menu's items, read from another thread while the window's thread sits in
// the menu's loop, then closed with Escape.
struct MenuItems {
  std::vector<std::wstring> captions;
  std::vector<bool> enabled;
};
MenuItems RightClickMenu(POINT at) {
  MenuItems seen;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    for (int i = 0; i < 500 && !done; ++i) {
      HWND menu = FindWindowW(L"#32768", nullptr);
      if (menu && IsWindowVisible(menu)) {
        Sleep(50);
        auto h = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        for (int k = 0; h && k < GetMenuItemCount(h); ++k) {
          wchar_t text[64] = {};
          GetMenuStringW(h, k, text, 64, MF_BYPOSITION);
          seen.captions.push_back(text);
          seen.enabled.push_back(!(GetMenuState(h, k, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)));
        }
        Key(VK_ESCAPE);
        return;
      }
      Sleep(10);
    }
  });
  ClickAt(at, true);
  Pump(100);
  done = true;
  watcher.join();
  return seen;
}

TEST_F(FavouritesPanelTest, TheContextMenuOffersDeletionOnlyWithTwoOrMore) {
  Start({"only"});
  const MenuItems one = RightClickMenu(Item(0));
  ASSERT_EQ(one.captions.size(), 3u);
  EXPECT_EQ(one.captions[0], L"添加新的（Music）收藏夹");
  EXPECT_EQ(one.captions[1], L"重名为");
  EXPECT_EQ(one.captions[2], L"删除");
  EXPECT_EQ(one.enabled, (std::vector<bool>{true, true, false}));
  CreateNewScj("two");
  const MenuItems two = RightClickMenu(Item(1));
  EXPECT_EQ(two.enabled, (std::vector<bool>{true, true, true}));
}

TEST_F(FavouritesPanelTest, ANewFavouriteIsNamedInPlace) {
  Start({kMyMusic + "1", kMyMusic + "3"});
  lib().Export<text_arg_fn>("create_new_scj")("");
  Pump();
  const HWND edit = RenameEdit();
  ASSERT_TRUE(edit) << "the new favourite's name is in editing";
  wchar_t text[64] = {};
  GetWindowTextW(edit, text, 64);
  EXPECT_STREQ(text, L"我的音乐2");
  Type(L"Road 旅途");
  Key(VK_RETURN);
  EXPECT_FALSE(RenameEdit());
  // Escape leaves a name as it was.
  ClickAt(Item(0));
  Key(VK_F2);
  ASSERT_TRUE(RenameEdit());
  Type(L"zzz");
  Key(VK_ESCAPE);
  EXPECT_FALSE(RenameEdit());
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{kMyMusic + "1", kMyMusic + "3",
                                                   "Road \xc2\xc3\xcd\xbe"}));  // 旅途
}

TEST_F(FavouritesPanelTest, TheClosedPanelsStripShowsUnderThePointerAndOpensIt) {
  Start();
  lib().Export<add_file_fn>("add_file")("C:\\a.mp3", "A", 1);
  Pump();
  const LONG open_rows_right = RowPlace().right;
  lib().Export<void_fn>("close_scj")();
  Pump();
  EXPECT_EQ(Count(), -1);
  EXPECT_GT(RowPlace().right, open_rows_right) << "the rows take the whole area";
  // The strip is the list area's last 7 pixels (the rows' right edge as reported).
  const RECT rows = RowPlace();
  POINT strip{rows.right - 3, rows.top + 20};
  ClientToScreen(ListWindow(), &strip);
  ClickAt(strip);
  EXPECT_EQ(Count(), 3) << "a click on the strip opens the panel";
  lib().Export<void_fn>("close_scj")();
  lib().Export<void_fn>("open_scj")();
  Pump();
  EXPECT_EQ(Count(), 3);
}

TEST_F(FavouritesPanelTest, TheSplitterDragWidensThePanelAndIsRemembered) {
  Start();
  RECT item{};
  SendMessageW(ListWindow(), kMsgQueryFavourite, 0, reinterpret_cast<LPARAM>(&item));
  // The splitter's 3 pixels lie 7 (strip) + 4 (indent) + 3 left of the item's left edge.
  POINT from{item.left - 11 - 2, item.top + 30};
  ClientToScreen(ListWindow(), &from);
  const POINT to{from.x - 40, from.y};
  PointerTo(from);
  MouseAt(MOUSEEVENTF_LEFTDOWN, from);
  for (int i = 1; i <= 4; ++i) PointerTo({from.x - 10 * i, from.y});
  MouseAt(MOUSEEVENTF_LEFTUP, to);
  RECT wider{};
  SendMessageW(ListWindow(), kMsgQueryFavourite, 0, reinterpret_cast<LPARAM>(&wider));
  EXPECT_EQ(wider.left, item.left - 40);
  Exit();
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS LISTFORM", "scj_width"), "113") << "73 + 40";
}

TEST_F(FavouritesPanelTest, TheMenusRenameItemEditsTheClickedFavourite) {
  Start({"A", "B"});
  std::thread chooser([] {
    for (int i = 0; i < 500; ++i) {
      HWND menu = FindWindowW(L"#32768", nullptr);
      if (menu && IsWindowVisible(menu)) {
        Sleep(50);
        Key(VK_DOWN);  // the first item
        Key(VK_DOWN);  // 重名为
        Key(VK_RETURN);
        return;
      }
      Sleep(10);
    }
  });
  ClickAt(Item(1), true);
  Pump(100);
  chooser.join();
  Pump(100);
  ASSERT_TRUE(RenameEdit());
  Type(L"Blues");
  Key(VK_RETURN);
  Exit();
  EXPECT_EQ(ExitNames(), (std::vector<std::string>{"A", "Blues"}));
}

TEST_F(FavouritesPanelTest, TheWheelScrollsAPanelOfManyFavourites) {
  std::vector<std::string> names;
  for (int i = 1; i <= 20; ++i) names.push_back(std::string(1, 'F').append(std::to_string(i)));
  Start(names);
  EXPECT_FALSE(OnScreen(19)) << "F20 below the panel";
  POINT over = Item(0);
  PointerTo(over);
  for (int i = 0; i < 5; ++i) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &in, sizeof in);
    Pump(20);
  }
  EXPECT_TRUE(OnScreen(19)) << "F20 scrolled into view";
  EXPECT_FALSE(OnScreen(0));
  ClickAt(Item(19));
  EXPECT_EQ(Shown(), 19);
}

TEST_F(FavouritesPanelTest, Pictures) {
  Start({"MP3", "MTV", "\xb5\xe7\xd3\xb0", "Rock", "Jazz"});
  ClickAt(Item(3));
  const char* songs[] = {"Hotel California", "Stairway to Heaven", "Bohemian Rhapsody",
                         "\xd2\xbb\xbf\xe9\xba\xec\xb2\xbc", "Smoke on the Water"};  // 一块红布
  for (int i = 0; i < 5; ++i)
    lib().Export<add_file_fn>("add_file")(("C:\\music\\" + std::to_string(i) + ".mp3").c_str(),
                                          songs[i], i == 0);
  Key(VK_F2);
  ASSERT_TRUE(RenameEdit());
  Type(L"Rock 摇滚");
  Pump(150);
  // From the screen: the name's edit box is a window of its own.
  RECT w{};
  GetWindowRect(ListWindow(), &w);
  Save(wt::CaptureScreen(w), L"favourites-panel-open-renaming.bmp");
  Key(VK_RETURN);
  lib().Export<void_fn>("close_scj")();
  Pump();
  const RECT rows = RowPlace();
  POINT strip{rows.right - 3, rows.top + 30};
  ClientToScreen(ListWindow(), &strip);
  PointerTo(strip);
  Pump(150);
  Save(wt::CaptureScreen(w), L"favourites-panel-closed-strip.bmp");
  Exit();
  EXPECT_EQ(ExitNames()[3], "Rock \xd2\xa1\xb9\xf6");  // 摇滚
}

}  // namespace
}  // namespace vt
