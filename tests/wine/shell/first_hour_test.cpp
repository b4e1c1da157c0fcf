// What a new user meets in the first hour with the real player (Sonarelle.exe and Vexillo),
// driven with real input: the open dialog comes up over the player's main window and starts in
// the folder last used; typing right after creating a favourite names it and leaves playback
// alone; the favourites pane widens with its splitter and keeps its width across a restart.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "skinplugin/playlist/favourites_panel.h"
#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/playlist_layout.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace {

using namespace host;
namespace pl = playlist_logic;

// Classic main window: 275 x 116, the eject (open) button 22 x 16 at (136, 89).
constexpr POINT kEject{147, 97};
constexpr int kListW = 323, kListH = 178;

void Pump(DWORD ms) { Sleep(ms); }

void MouseAt(DWORD flags, POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = (p.x * 65535 + (w - 1) / 2) / (w - 1);
  in.mi.dy = (p.y * 65535 + (h - 1) / 2) / (h - 1);
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  Pump(40);
}
void Click(POINT p, bool right = false) {
  MouseAt(0, p);
  MouseAt(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, p);
  MouseAt(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, p);
}
// A drag in steps, as a hand makes it.
void Drag(POINT from, POINT to) {
  MouseAt(0, from);
  MouseAt(MOUSEEVENTF_LEFTDOWN, from);
  for (int i = 1; i <= 5; ++i)
    MouseAt(0, {from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5});
  MouseAt(MOUSEEVENTF_LEFTUP, to);
}
void Key(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &in[0], sizeof(INPUT));
  Pump(20);
  SendInput(1, &in[1], sizeof(INPUT));
  Pump(60);
}

class FirstHour : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder_.MakeDir(L"Quor SCJ"));
    // The main window well away from the top-left corner, the playlist under it.
    WriteIni({{"SKINS MAINFORM", "left", "760"}, {"SKINS MAINFORM", "top", "520"},
              {"SKINS MAINFORM", "is_open_pl", "1"}, {"SKINS LISTFORM", "left", "100"},
              {"SKINS LISTFORM", "top", "300"}, {"SKINS LISTFORM", "width", "323"},
              {"SKINS LISTFORM", "height", "178"}, {"SKINS LISTFORM", "scj_visible", "1"},
              {"SKINS LISTFORM", "scj_width", "73"}, {"SKINS WINMAP_MOVE", "is_wz", "0"}});
    AddPlugin(kDecoderDouble, kDec, "filter=*.mp3;\r\ndis_name=Named\r\n");
    pl::ListFile music{"Music", 0, false, true, {}, {}, {}};
    for (int i = 0; i < 6; ++i) {
      music.paths.push_back(MediaFile(L"song" + std::to_wstring(i) + L".mp3"));
      music.names.push_back("Song " + std::to_string(i));
      music.times.push_back("003:00");
    }
    ASSERT_TRUE(wt::WriteBytes(Folder() + L"MY SCJ_1.scj", pl::WriteListFile(music)));
  }

  std::wstring Folder() const { return folder_.Path(L"Quor SCJ\\"); }

  void Run() { SkinnedPlayer::Run(kMainWindow | kListWindow, nullptr, 20000); }
  POINT OnMain(POINT p) const {
    RECT r{};
    GetWindowRect(main_, &r);
    return {r.left + p.x, r.top + p.y};
  }
  pl::FavouritesPlaces Panel(int width) const {
    return pl::PlaceFavourites(pl::ListArea({kListW, kListH}), true, width);
  }
  POINT OnList(int x, int y) const {
    RECT r{};
    GetWindowRect(list_, &r);
    return {r.left + x, r.top + y};
  }
  // The favourites' names as the files the exit wrote hold them.
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW((Folder() + L"*.scj").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (auto l = pl::ReadListFile(wt::ReadBytes(Folder() + fd.cFileName))) names.push_back(l->name);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
  }
  // The visible top-level dialog box of the player, if any.
  HWND Dialog() const {
    for (HWND w : wt::TopWindows(player_.Id(), L"#32770"))
      if (IsWindowVisible(w)) return w;
    return nullptr;
  }


  // Waits for a visible pop-up menu of the player.
  bool WaitMenu() const {
    return wt::WaitUntil([&] {
      for (HWND w : wt::TopWindows(player_.Id(), L"#32768"))
        if (IsWindowVisible(w)) return true;
      return false;
    }, 5000);
  }
  // Plays a song, runs `create` (real input that makes a new favourite), then types a name
  // made of the classic transport keys' letters and Enter: the favourite takes the name and
  // the decoder hears nothing of it.
  template <typename Create>
  void TypeANameRightAfter(Create create, const std::string& expected) {
    Run();
    SendText(HM_PLAY_PATH, BaseAnsi() + "song0.mp3", 0);
    WaitLog(kDec, "play_file", 1, 8000);
    create();
    HWND edit = nullptr;
    ASSERT_TRUE(wt::WaitUntil(
        [&] { return (edit = FindWindowExW(list_, nullptr, L"Edit", nullptr)) != nullptr; }, 5000))
        << "no name box";
    GUITHREADINFO gui{sizeof gui};
    EXPECT_TRUE(wt::WaitUntil(
        [&] {
          return GetGUIThreadInfo(GetWindowThreadProcessId(edit, nullptr), &gui) &&
                 gui.hwndFocus == edit;
        },
        3000))
        << "the name box has no focus";
    const size_t dec0 = LogSize(kDec);
    for (int vk : {int{'J'}, int{'A'}, int{'Z'}, int{'Z'}, VK_SPACE, int{'C'}, int{'L'}, int{'U'},
                   int{'B'}})
      Key(static_cast<WORD>(vk));
    Key(VK_RETURN);
    ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(edit); }, 3000)) << "Enter left the box open";
    Sleep(300);
    for (const std::string& call : CallsSince(kDec, dec0))
      for (const char* transport : {"play_file", "pause", "stop", "resume", "set_position"})
        EXPECT_NE(call.rfind(transport, 0), 0u) << "the typing reached playback: " << call;
    EndPlayer();
    const std::vector<std::string> names = StoredNames();
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end())
        << "names: " << ::testing::PrintToString(names);
  }
};

TEST_F(FirstHour, TheOpenDialogComesUpOverTheMainWindowInTheLastFolder) {
  ASSERT_TRUE(folder_.MakeDir(L"Albums"));
  ASSERT_TRUE(folder_.Write(L"Albums\\first.mp3", "RIFF....media"));
  Run();
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first open" : "second open");
    Click(OnMain(kEject));
    HWND dialog = nullptr;
    ASSERT_TRUE(wt::WaitUntil([&] { return (dialog = Dialog()) != nullptr; }, 10000))
        << "no open dialog after a click on the eject button";
    RECT d{}, m{};
    ASSERT_TRUE(wt::WaitUntil([&] {
      GetWindowRect(dialog, &d);
      GetWindowRect(main_, &m);
      const POINT centre{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
      return PtInRect(&d, centre) != FALSE;
    }, 3000));
    GetWindowRect(dialog, &d);
    GetWindowRect(main_, &m);
    std::cout << "main " << m.left << "," << m.top << " " << m.right - m.left << "x"
              << m.bottom - m.top << "; dialog " << d.left << "," << d.top << " "
              << d.right - d.left << "x" << d.bottom - d.top << "\n";
    const POINT centre{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
    EXPECT_TRUE(PtInRect(&d, centre)) << "the dialog covers the main window's centre";
    EXPECT_GE(d.left, work.left);
    EXPECT_GE(d.top, work.top);
    EXPECT_LE(d.right, work.right);
    EXPECT_LE(d.bottom, work.bottom);
    if (round == 0) {
      // A file chosen by its full path: its folder is the one to start in next time.
      const std::wstring chosen = folder_.Path(L"Albums\\first.mp3");
      ASSERT_TRUE(SetDlgItemTextW(dialog, 0x47C, chosen.c_str()) ||
                  SetDlgItemTextW(dialog, 0x480, chosen.c_str()));
      ASSERT_TRUE(wt::PressButton(dialog, IDOK));
      ASSERT_TRUE(wt::WaitUntil([&] { return Dialog() == nullptr; }, 10000));
      ASSERT_TRUE(wt::WaitUntil(
          [&] { return IniValue("PLAYER", "file_dialog_dir").has_value(); }, 5000));
      EXPECT_EQ(IniValue("PLAYER", "file_dialog_dir").value_or(""),
                wt::WideToAnsi(folder_.Path(L"Albums\\")));
    } else {
      // A bare name is looked for in the folder the dialog starts in.
      ASSERT_TRUE(SetDlgItemTextW(dialog, 0x47C, L"first.mp3") ||
                  SetDlgItemTextW(dialog, 0x480, L"first.mp3"));
      const size_t dec0 = LogSize(kDec);
      ASSERT_TRUE(wt::PressButton(dialog, IDOK));
      ASSERT_TRUE(wt::WaitUntil([&] { return Dialog() == nullptr; }, 10000));
      const auto calls = CallsAfter(kDec, dec0, "play_file", 2);  // the first open played too
      EXPECT_NE(std::find(calls.begin(), calls.end(),
                          "play_file|" + wt::WideToAnsi(folder_.Path(L"Albums\\first.mp3"))),
                calls.end())
          << ::testing::PrintToString(calls);
    }
  }
  EndPlayer();
}

TEST_F(FirstHour, TypingRightAfterANewFavouriteFromThePanelMenuNamesIt) {
  TypeANameRightAfter(
      [&] {
        // A right click on the panel's first favourite opens its menu; its first item adds one.
        const pl::FavouritesPlaces places = Panel(73);
        Click(OnList((places.list.left + places.list.right) / 2, places.list.top + 5), true);
        ASSERT_TRUE(WaitMenu()) << "no menu";
        Key(VK_DOWN);
        Key(VK_RETURN);
      },
      "jazz club");
}

TEST_F(FirstHour, TypingRightAfterANewFavouriteFromTheMainMenuNamesIt) {
  TypeANameRightAfter(
      [&] {
        // The main window's menu: down to "收藏夹", into it, its first item.
        Click(OnMain({60, 60}), true);
        ASSERT_TRUE(WaitMenu()) << "no menu";
        for (WORD vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}) Key(vk);
      },
      "jazz club");
}

TEST_F(FirstHour, TheSplitterWidensThePaneAndTheWidthOutlivesARestart) {
  Run();
  const pl::FavouritesPlaces before = Panel(73);
  const int y = (before.list.top + before.list.bottom) / 2;
  // The splitter 60 pixels to the left: the pane 60 pixels wider.
  Drag(OnList(before.splitter.left + 1, y), OnList(before.splitter.left + 1 - 60, y));
  EndPlayer();
  EXPECT_EQ(IniValue("SKINS LISTFORM", "scj_width").value_or(""), "133");

  // After a restart the splitter is where it was left: grabbed there and moved 20 pixels right.
  Run();
  const pl::FavouritesPlaces wide = Panel(133);
  Drag(OnList(wide.splitter.left + 1, y), OnList(wide.splitter.left + 1 + 20, y));
  EndPlayer();
  EXPECT_EQ(IniValue("SKINS LISTFORM", "scj_width").value_or(""), "113");
}

}  // namespace
