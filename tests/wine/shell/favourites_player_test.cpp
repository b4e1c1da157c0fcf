// The user's favourites with the real player (Sonarelle.exe and Vexillo): exits killed at a
// random moment lose nothing, and files or an address opened from outside land in the
// temporary favourite instead of the favourite that was shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "common/host_protocol.h"
#include "shell/core/command_ids.h"
#include "skinplugin/playlist/favourites_panel.h"
#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/list_form_win.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace {

using namespace host;
namespace cmd = shell::cmd;
namespace pl = playlist_logic;

constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;
constexpr int kUrlCombo = 300;  // the open-URL dialog's address box

const std::string kTemporary = wt::WideToAnsi(wt::Utf8ToWide("临时收藏夹"));

class FavouritesWithPlayer : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder_.MakeDir(L"Quor SCJ"));
    WriteIni(kWindowsApart);
    WriteIni({{"SKINS MAINFORM", "is_open_pl", "1"}, {"SKINS LISTFORM", "width", "323"},
              {"SKINS LISTFORM", "height", "178"}, {"SKINS LISTFORM", "scj_visible", "1"},
              {"SKINS LISTFORM", "scj_width", "73"}});
  }

  std::wstring Folder() const { return folder_.Path(L"Quor SCJ\\"); }
  std::wstring Numbered(int n) const {
    return Folder() + L"MY SCJ_" + std::to_wstring(n) + L".scj";
  }

  // Runs the player and waits for the playlist window with its favourites read.
  void Run() {
    SkinnedPlayer::Run(kListWindow, [&] { return Favourites() > 0; }, 20000);
  }
  // The number of favourites (-1 while the panel is closed) and the shown one (from 0).
  int Favourites() const {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(list_, playlist_ui::kMsgQueryFavourite, 0, 0, SMTO_NORMAL, 5000, &r))
      return -1;
    return static_cast<LRESULT>(r) < 0 ? -1 : static_cast<int>(r & 0xFFFF);
  }
  int Shown() const {
    DWORD_PTR r = 0;
    SendMessageTimeoutW(list_, playlist_ui::kMsgQueryFavourite, 0, 0, SMTO_NORMAL, 5000, &r);
    return static_cast<LRESULT>(r) < 0 ? -1 : static_cast<int>((r >> 16) & 0xFFFF) - 1;
  }
  // A real click on the favourites panel's title: the keys go to the panel after it.
  void ClickPanelTitle() {
    RECT w{};
    GetWindowRect(list_, &w);
    const pl::FavouritesPlaces places =
        pl::PlaceFavourites(pl::ListArea({w.right - w.left, w.bottom - w.top}), true, 73);
    const POINT at{w.left + (places.title.left + places.title.right) / 2,
                   w.top + (places.title.top + places.title.bottom) / 2};
    SetCursorPos(at.x, at.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    wt::WaitUntil([&] { return GetForegroundWindow() == list_; }, 3000);
  }
  static void Key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
  // Down or Up in the panel until `position` is shown; the title is clicked again when the
  // keys go elsewhere (a window of the killed run may still hold the focus).
  bool ShowPosition(int position) {
    for (int tries = 0; tries < 60 && Shown() != position; ++tries) {
      if (tries % 6 == 5) ClickPanelTitle();
      const int before = Shown();
      Key(before < position ? VK_DOWN : VK_UP);
      wt::WaitUntil([&] { return Shown() != before; }, 500);
    }
    return Shown() == position;
  }
};

std::string Entry(int favourite, int i) {
  return "D:\\Music\\Artist " + std::to_string(favourite) + "\\Album " + std::to_string(i / 12) +
         "\\" + std::to_string(i) + " - Song of the road " + std::to_string(i) + ".mp3";
}

// 12 favourites of 2,000 entries; 20 exits, each ended by a kill at a random moment inside
// it, each after every favourite gained an entry. After every round every favourite is there,
// in its order, with its entries.
TEST_F(FavouritesWithPlayer, KillsDuringTheExitLoseNoFavourite) {
  AddPlugin(kDecoderDouble, kDec, "filter=*.mp3;\r\n");
  constexpr int kCount = 12, kEntries = 2000, kRounds = 20;
  std::vector<pl::ListFile> stored(kCount);
  for (int f = 0; f < kCount; ++f) {
    stored[f].name = "F" + std::to_string(f + 1);
    stored[f].selected = f == 0;
    for (int i = 0; i < kEntries; ++i) {
      stored[f].paths.push_back(Entry(f, i));
      stored[f].names.push_back("Song of the road " + std::to_string(i));
      stored[f].times.push_back("00" + std::to_string(3 + i % 5) + ":" + std::to_string(10 + i % 50));
    }
    ASSERT_TRUE(wt::WriteBytes(Numbered(f + 1), pl::WriteListFile(stored[f])));
  }
  const std::string added = MediaFile(L"added.mp3");
  std::mt19937 random(20261218);
  DWORD exit_ms = 0;
  int killed = 0;
  for (int round = 0; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Run();
    ASSERT_EQ(Favourites(), kCount);
    std::vector<std::wstring> temps;
    WIN32_FIND_DATAW fd;
    const HANDLE find = FindFirstFileW((Folder() + L"scj*.tmp").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
      do temps.push_back(fd.cFileName);
      while (FindNextFileW(find, &fd));
      FindClose(find);
    }
    EXPECT_TRUE(temps.empty()) << "temporary files of a killed exit are gone after the start";
    // Each favourite in turn shown, one entry appended to it through the shell.
    ClickPanelTitle();
    for (int f = 0; f < kCount; ++f) {
      ASSERT_TRUE(ShowPosition(f)) << "favourite " << f;
      SendText(HM_ADD_FILE, added, 0);
    }
    const HWND host = wt::WaitForWindow(player_.Id(), L"Tquorplayer", 1000);
    ASSERT_NE(host, nullptr);
    const DWORD start = GetTickCount();
    if (round == 0) {
      // The first exit runs to its end: how long an exit takes here.
      ASSERT_TRUE(player_.EndByMessage(host, HM_CLOSE, 30000));
      exit_ms = std::max<DWORD>(GetTickCount() - start, 20);
    } else {
      PostMessageW(host, HM_CLOSE, 0, 0);
      Sleep(std::uniform_int_distribution<DWORD>(0, exit_ms)(random));
      if (player_.Running()) {
        player_.Terminate();
        ++killed;
      }
      player_.WaitExit(10000);
    }
    // What the next start reads: the twelve, in order, each with its entries and then only
    // entries this test appended.
    std::vector<std::pair<unsigned long, pl::ListFile>> files;
    const HANDLE all = FindFirstFileW((Folder() + L"*.scj").c_str(), &fd);
    ASSERT_NE(all, INVALID_HANDLE_VALUE);
    do {
      const std::optional<pl::ListFile> l = pl::ReadListFile(wt::ReadBytes(Folder() + fd.cFileName));
      ASSERT_TRUE(l) << wt::WideToAnsi(fd.cFileName) << " reads whole";
      std::wstring name = fd.cFileName;
      ASSERT_EQ(name.rfind(L"MY SCJ_", 0), 0u);
      files.emplace_back(std::stoul(name.substr(7)), *l);
    } while (FindNextFileW(all, &fd));
    FindClose(all);
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(files.size(), static_cast<size_t>(kCount));
    for (int f = 0; f < kCount; ++f) {
      const pl::ListFile& l = files[f].second;
      EXPECT_EQ(l.name, stored[f].name);
      ASSERT_GE(l.paths.size(), static_cast<size_t>(kEntries));
      EXPECT_TRUE(std::equal(stored[f].paths.begin(), stored[f].paths.end(), l.paths.begin()));
      EXPECT_TRUE(std::equal(stored[f].names.begin(), stored[f].names.end(), l.names.begin()));
      EXPECT_TRUE(std::all_of(l.paths.begin() + kEntries, l.paths.end(),
                              [&](const std::string& p) { return p == added; }));
      EXPECT_LE(l.paths.size(), static_cast<size_t>(kEntries + round + 1));
    }
  }
  std::cout << "exit " << exit_ms << " ms; " << killed << " of " << kRounds
            << " exits killed before their end\n";
  EXPECT_GT(killed, 0) << "the kills fell inside the exits";
}

class OpeningWithPlayer : public FavouritesWithPlayer {
 protected:
  // "MP3" with 48 entries, shown; the player running with it.
  void StartWithMp3() {
    AddPlugin(kDecoderDouble, kDec, "filter=*.mp3;\r\ndis_name=Named\r\nlack=get_time\r\n");
    pl::ListFile mp3{"MP3", 5, false, true, {}, {}, {}};
    for (int i = 0; i < 48; ++i) {
      mp3.paths.push_back(Entry(0, i));
      mp3.names.push_back("Song " + std::to_string(i));
      mp3.times.push_back("003:00");
    }
    mp3_ = mp3;
    ASSERT_TRUE(wt::WriteBytes(Numbered(1), pl::WriteListFile(mp3)));
    Run();
  }
  // After the exit: MP3's name, entries and current entry unchanged on disk (only its
  // selected mark went to the temporary favourite); the temporary favourite's entries.
  std::vector<std::string> AfterExit() {
    EndPlayer();
    const std::optional<pl::ListFile> mp3 = pl::ReadListFile(wt::ReadBytes(Numbered(1)));
    EXPECT_TRUE(mp3);
    if (mp3) {
      EXPECT_EQ(mp3->name, "MP3");
      EXPECT_EQ(mp3->paths, mp3_.paths);
      EXPECT_EQ(mp3->names, mp3_.names);
      EXPECT_EQ(mp3->times, mp3_.times);
      EXPECT_EQ(mp3->cur_index, 5);
      EXPECT_FALSE(mp3->selected);
    }
    const std::optional<pl::ListFile> temporary = pl::ReadListFile(wt::ReadBytes(Numbered(2)));
    EXPECT_TRUE(temporary);
    if (!temporary) return {};
    EXPECT_EQ(temporary->name, kTemporary);
    EXPECT_TRUE(temporary->selected) << "shown";
    return temporary->paths;
  }
  pl::ListFile mp3_;
};

TEST_F(OpeningWithPlayer, AnOpenedAddressGoesToTheTemporaryFavourite) {
  StartWithMp3();
  PostMessageW(host_, WM_COMMAND, cmd::kOpenUrl, 0);
  HWND form = nullptr;
  ASSERT_TRUE(wt::WaitUntil(
      [&] {
        for (HWND w : wt::TopWindows(player_.Id(), L"Topenform"))
          if (IsWindowVisible(w)) form = w;
        return form != nullptr;
      },
      10000));
  const HWND combo = GetDlgItem(form, kUrlCombo);
  ASSERT_NE(combo, nullptr);
  SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"http://radio.example/live.mp3"));
  SendMessageW(GetDlgItem(form, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(form); }, 10000));
  EXPECT_EQ(AfterExit(), (std::vector<std::string>{"http://radio.example/live.mp3"}));
}

TEST_F(OpeningWithPlayer, OpenedFilesGoToTheTemporaryFavourite) {
  const std::string b = MediaFile(L"b.mp3"), c = MediaFile(L"c.mp3");
  StartWithMp3();
  PostMessageW(host_, WM_COMMAND, cmd::kOpenFiles, 0);
  const HWND dialog = wt::WaitForDialog(player_.Id(), 10000);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  ASSERT_TRUE(SetDlgItemTextW(dialog, kFileNameCombo, L"\"b.mp3\" \"c.mp3\"") ||
              SetDlgItemTextW(dialog, kFileNameEdit, L"\"b.mp3\" \"c.mp3\""));
  ASSERT_TRUE(wt::PressButton(dialog, IDOK));
  ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000));
  ASSERT_TRUE(wt::WaitUntil([&] { return Favourites() == 2; }, 5000));
  EXPECT_EQ(AfterExit(), (std::vector<std::string>{b, c}));
}

}  // namespace
