// The pop-up menus: each item's command (driven by its command id, as a chosen item sends it),
// the skins menu following the skins folder, the display window's hook, and the styled look.
#include <windows.h>

#include <gtest/gtest.h>
#include <cstdio>

#include "common/host_protocol.h"
#include "shell/core/command_ids.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;
namespace cmd = shell::cmd;

struct CommandCase {
  const char* note;
  uint16_t id;
  std::vector<std::string> dec;
  std::vector<std::string> skin;
};

TEST_F(CommandTest, EveryMenuItemRunsItsCommand) {
  const std::string song = MediaFile(L"song.mp3");
  StartWith("", "filter=*.mp3;\r\nlack=get_time\r\n");
  SendText(HM_PLAY_PATH, song, 0);  // a current decoder for the decoder's commands

  const CommandCase cases[] = {
      // The dialogs (about box, settings, open-URL, folder picker cancelled) and the tray
      // icons call no plug-in; the folder command brackets its picker.
      {"关于本软件", cmd::kAbout, {}, {}},
      {"添加目录", cmd::kAddFolder, {"set_top|0", "get_windows_zt", "set_top|0"},
       {"set_top|0", "set_top|0"}},
      {"载入文件清单", cmd::kLoadList, {}, {"open_list_dlg|0"}},
      {"保存文件清单", cmd::kSaveList, {}, {"open_list_dlg|1"}},
      {"添加一个新的收藏夹", cmd::kNewFavourite, {}, {"create_new_scj|"}},
      {"打开-收藏夹", cmd::kOpenFavourite, {}, {"open_scj"}},
      {"关闭-收藏夹", cmd::kCloseFavourite, {}, {"close_scj"}},
      {"播放", cmd::kPlay, {}, {"play"}},
      {"暂停", cmd::kPause, {}, {"pause"}},
      {"停止", cmd::kStop, {}, {"stop"}},
      {"上一首 -", cmd::kPrev, {}, {"prev_file"}},
      {"下一首 +", cmd::kNext, {}, {"next_file"}},
      {"快进", cmd::kFastForward, {"fast_n|8|1"}, {}},
      {"快退", cmd::kFastBack, {"fast_n|8|0"}, {}},
      // The settings dialog's first showing rescans the plug-in folders (all three are
      // Plugins\ here): each double is asked for its signature by the scans of the other two
      // kinds. It stays open, so the later settings items show it without a rescan.
      {"( 快进/快退 )设置..", cmd::kFastSettings, {"get_bsf", "get_bsf"}, {"get_bsf", "get_bsf"}},
      {"增大音量 +", cmd::kVolumeUp, {}, {"get_vol", "set_vol|60"}},
      {"减少音量 -", cmd::kVolumeDown, {}, {"get_vol", "set_vol|40"}},
      {"静音", cmd::kMute, {}, {"set_vol|0"}},
      {"立体声", cmd::kStereo, {}, {"set_skins_bal|0"}},
      {"左声道", cmd::kLeftChannel, {}, {"set_skins_bal|-1"}},
      {"右声道", cmd::kRightChannel, {}, {"set_skins_bal|1"}},
      {"播放列表", cmd::kPlaylist, {}, {"is_open_list", "open_and_close_list|0"}},
      {"浏览外观 ...", cmd::kBrowseSkins, {}, {}},
      {"总在最前面", cmd::kAlwaysOnTop, {}, {"set_top|1"}},
      {"总在最前面 again", cmd::kAlwaysOnTop, {}, {"set_top|0"}},
      {"循环播放", cmd::kLoop, {}, {"is_loop", "open_and_close_loop|0"}},
      {"随机播放", cmd::kShuffle, {}, {"is_shuffle", "open_and_close_shuffle|1"}},
      {"打开网络地址..", cmd::kOpenUrl, {}, {}},
      {"查看文件信息", cmd::kFileInfo, {"fileinfo|" + song}, {"get_cur_select_filepath"}},
      {"起动任务栏图标", cmd::kTrayIcon, {}, {}},
      {"任务栏（控制）图标", cmd::kTrayControlIcons, {}, {}},
      {"设置..", cmd::kTraySettings, {}, {}},
      {"其它功能（插件扩展）", cmd::kPluginExtra, {}, {}},
      {"选项...", cmd::kOptions, {}, {}},
      {"自定义快捷键...", cmd::kHotkeys, {}, {}},
      // listMenu1 and disMenu1 items that run their own handlers or another item's.
      {"list 播放", cmd::kListPlay, {}, {"play"}},
      {"删除所选文件", cmd::kListDeleteSelected, {}, {"delete_sx_file"}},
      {"全部删除", cmd::kListDeleteAll, {}, {"delete_all_file"}},
      {"保存为文件清单", cmd::kListSaveList, {}, {"open_list_dlg|1"}},
      {"list 查看文件信息", cmd::kListFileInfo, {"fileinfo|" + song}, {"get_cur_select_filepath"}},
      {"总在最上层", cmd::kDisOnTop, {"set_top|1"}, {}},
      {"原始大小", cmd::kDisActualSize, {"set_windows_size|1", "set_top|1"}, {}},
      {"两倍大小", cmd::kDisDoubleSize, {"set_windows_size|2", "set_top|1"}, {}},
      {"全屏显示", cmd::kDisFullScreen,
       {"get_windows_zt", "set_windows_size|3", "set_top|0", "get_windows_zt", "get_formvisible"},
       {}},
      {"恢复视窗", cmd::kDisRestore,
       {"set_windows_size|4", "set_top|1", "get_windows_zt", "get_formvisible"}, {}},
      {"下一个 ", cmd::kDisNext, {}, {"next_file"}},
      {"音 量 静音", cmd::kDisMute, {}, {"set_vol|0"}},
      {"文件属性", cmd::kDisFileInfo, {"fileinfo|" + song}, {"get_cur_select_filepath"}},
      // The tray icons' menus.
      {"tray 播放", cmd::kTrayPlay, {}, {"play"}},
      {"tray 暂停", cmd::kTrayPause, {}, {"pause"}},
      {"tray 停止", cmd::kTrayStop, {}, {"stop"}},
      {"上一个 -", cmd::kTrayPrev, {}, {"prev_file"}},
      {"下一个 +", cmd::kTrayNext, {}, {"next_file"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.note);
    const size_t d = LogSize(kDec), s = LogSize(kSkin);
    if (c.id == cmd::kAbout || c.id == cmd::kAddFolder) {
      // Modal dialogs: the command ends once the dialog is closed (the picker cancelled).
      ASSERT_TRUE(PostMessageW(host_, WM_COMMAND, c.id, 0));
      HWND modal = nullptr;
      wt::WaitUntil(
          [&] {
            for (HWND w : wt::TopWindows(player_.Id(),
                                         c.id == cmd::kAbout ? L"Tabout" : L"Tdir_form"))
              if (IsWindowVisible(w)) modal = w;
            return modal != nullptr;
          },
          10000);
      ASSERT_NE(modal, nullptr);
      PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
      ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(modal); }, 10000));
      ASSERT_TRUE(Send(WM_NULL, 0, 0));
    } else {
      ASSERT_TRUE(Send(WM_COMMAND, c.id, 0));
    }
    EXPECT_EQ(CallsSince(kDec, d), c.dec);
    EXPECT_EQ(CallsSince(kSkin, s), c.skin);
  }
  // "退出" ends the program the normal way: the skin plug-in is freed, the settings written.
  ASSERT_TRUE(PostMessageW(host_, WM_COMMAND, cmd::kExit, 0));
  EXPECT_TRUE(player_.WaitExit(10000)) << "退出 did not end the player";
  EXPECT_EQ(wt::CountCalls(Log(kSkin), "skins_free"), 1u);
  EXPECT_EQ(IniValue("SKINS MAINFORM", "is_top"), "0");
}

TEST_F(CommandTest, ASkinFolderMadeWhileRunningIsOfferedAndCanBeChosen) {
  ASSERT_TRUE(folder_.MakeDir(L"skins\\Aaa"));
  ASSERT_TRUE(folder_.Write(L"skins\\b.wsz", "PK"));
  StartWith("", "");
  const std::string skins = BaseAnsi() + "skins\\";
  ASSERT_TRUE(folder_.MakeDir(L"skins\\Fresh"));
  const auto calls = WaitLog(kSkin, "is_true_skins", 5, 8000);
  // Start-up asked for both entries, the watcher for the three entries again: folders first.
  std::vector<std::string> asked;
  for (const auto& c : calls)
    if (c.name == "is_true_skins") asked.push_back(c.args.at(0));
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(asked.begin() + 2, asked.end()),
            (std::vector<std::string>{skins + "Aaa", skins + "Fresh", skins + "b.wsz"}));
  // The second skin entry is the new folder.
  const size_t s = LogSize(kSkin);
  ASSERT_TRUE(Send(WM_COMMAND, cmd::kSkinItemFirst + 1, 0));
  EXPECT_EQ(CallsSince(kSkin, s), (std::vector<std::string>{"change_cur_skins|" + skins + "Fresh"}));
  // The first entry, 默认皮肤: the built-in skin, an empty path and an empty name.
  const size_t d = LogSize(kSkin);
  ASSERT_TRUE(Send(WM_COMMAND, cmd::kDefaultSkinItem, 0));
  EXPECT_EQ(CallsSince(kSkin, d), (std::vector<std::string>{"change_cur_skins|"}));
  EndPlayer();
  EXPECT_EQ(IniValue("SKINS_DATA", "cur_skins_name").value_or(""), "");
}

// The application-wide hook sees what leaves the program's message queue.
struct HookCase {
  int32_t state;              // what the skin plug-in reports
  std::string space_command;  // what a space press asks of the skin plug-in
};

class HookTest : public CommandTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookTest, SpaceKeyAndTheDisplayWindowsDoubledMouseMessages) {
  const HookCase& c = GetParam();
  const std::string song = MediaFile(L"song.mp3");
  StartWith("state=" + std::to_string(c.state) + "\r\nwindow=1\r\n",
            "filter=*.mp3;\r\ncur_dis=5\r\nlack=get_time\r\n");
  SendText(HM_PLAY_PATH, song, 0);

  // The space key in a window of the skin pauses or plays; in any other window of the
  // player's (here the host window) it is that window's own key.
  size_t s = LogSize(kSkin);
  ASSERT_TRUE(PostMessageW(host_, WM_KEYDOWN, VK_SPACE, 0x00390001));
  SendMessageW(host_, WM_NULL, 0, 0);
  HWND skin_window = wt::WaitForWindow(player_.Id(), L"SkinDoubleWindow", 5000);
  ASSERT_NE(skin_window, nullptr);
  ASSERT_TRUE(PostMessageW(skin_window, WM_KEYDOWN, VK_SPACE, 0x00390001));
  const auto skin = WaitLog(kSkin, c.space_command, 1, 5000);
  EXPECT_EQ(CallsSince(kSkin, s), (std::vector<std::string>{"read_player_zt", c.space_command}));

  // Each user double-click arrives twice (answer 5): full screen once per pair.
  size_t d = LogSize(kDec);
  ASSERT_TRUE(PostMessageW(host_, WM_LBUTTONDBLCLK, MK_LBUTTON, 0));
  WaitLog(kDec, "is_cur_dis_windows", wt::CountCalls(Log(kDec), "is_cur_dis_windows") + 2, 5000);
  EXPECT_EQ(CallsSince(kDec, d),
            (std::vector<std::string>{"get_windows_zt", "is_cur_dis_windows",
                                      "is_cur_dis_windows"}));
  d = LogSize(kDec);
  ASSERT_TRUE(PostMessageW(host_, WM_LBUTTONDBLCLK, MK_LBUTTON, 0));
  WaitLog(kDec, "set_windows_size", 1, 5000);
  const auto calls = CallsSince(kDec, d);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[3], "get_windows_zt");  // "全屏显示" asks first
  EXPECT_EQ(calls[4], "set_windows_size|3");
  EndPlayer();
}

INSTANTIATE_TEST_SUITE_P(States, HookTest,
                         ::testing::Values(HookCase{1, "pause"}, HookCase{2, "play"}));

// The first visible pop-up menu window of the process, or null.
HWND WaitForMenu(DWORD pid, DWORD timeout_ms) {
  HWND found = nullptr;
  wt::WaitUntil([&] {
    for (HWND w : wt::TopWindows(pid, L"#32768"))
      if (IsWindowVisible(w)) found = w;
    return found != nullptr;
  }, timeout_ms, 20);
  return found;
}

// "文件", three entries high: the banner's name is drawn whole in it, smaller, not cut at the top.
TEST_F(CommandTest, AShortSubmenuShowsTheWholeBannerName) {
  StartWith("", "");
  SetCursorPos(300, 200);
  ASSERT_TRUE(PostMessageW(host_, HM_POPUP_MENU, 0, 0));
  const HWND menu = WaitForMenu(player_.Id(), 5000);
  ASSERT_NE(menu, nullptr) << "no pop-up menu";
  // Down to "关于本软件", down past the separator to "文件", right into it.
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RIGHT}) {
    PostMessageW(menu, WM_KEYDOWN, key, 0);
    Sleep(150);
  }
  HWND sub = nullptr;
  ASSERT_TRUE(wt::WaitUntil([&] {
    for (HWND w : wt::TopWindows(player_.Id(), L"#32768"))
      if (w != menu && IsWindowVisible(w)) sub = w;
    return sub != nullptr;
  }, 5000)) << "no submenu";
  Sleep(300);
  RECT r;
  GetWindowRect(sub, &r);
  const wt::Picture pic = wt::CaptureScreen(r);
  if (!build_paths::Shots().empty())
    wt::SaveBmp24(pic, build_paths::Shots() + L"shell-short-submenu.bmp");
  ASSERT_FALSE(pic.Empty());
  ASSERT_LT(pic.height, 90) << "not a short menu";
  // The band: the blue columns and rows at the menu's left, inside its frame.
  const auto blue = [&](int x, int y) {
    const uint32_t c = pic.At(x, y);
    return (c & 0xFF) > ((c >> 16) & 0xFF) + 40;
  };
  int band_left = -1;
  for (int x = 0; x < 10 && band_left < 0; ++x)
    if (blue(x, pic.height / 2)) band_left = x;
  ASSERT_GE(band_left, 0) << "no banner";
  int top = -1, bottom = -1;
  for (int y = 0; y < pic.height; ++y)
    if (blue(band_left, y)) {
      if (top < 0) top = y;
      bottom = y + 1;
    }
  // White letters on the band, none in the first and last three rows (a cut name runs into
  // the top row).
  int white = 0, top_white = 0, bottom_white = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = band_left; x < band_left + 22 && x < pic.width; ++x) {
      // Light: the letters' smoothed edges count as well as their white middles.
      const uint32_t c = pic.At(x, y);
      if (((c >> 16) & 0xFF) < 170 || ((c >> 8) & 0xFF) < 170) continue;
      ++white;
      if (y < top + 3) ++top_white;
      if (y >= bottom - 3) ++bottom_white;
    }
  EXPECT_GT(white, 20) << "no name on the banner";
  EXPECT_EQ(top_white, 0) << "the name runs into the top of the menu";
  EXPECT_EQ(bottom_white, 0);
  PostMessageW(sub, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000)) << "menu stays open";
  EndPlayer();
}

TEST_F(CommandTest, MainMenuPopsUpStyledAtTheCursor) {
  StartWith("", "");
  SetCursorPos(300, 200);
  ASSERT_TRUE(PostMessageW(host_, HM_POPUP_MENU, 0, 0));
  const HWND menu = WaitForMenu(player_.Id(), 5000);
  ASSERT_NE(menu, nullptr) << "no pop-up menu";
  Sleep(300);
  RECT r;
  GetWindowRect(menu, &r);
  EXPECT_NEAR(r.left, 300, 2);
  EXPECT_NEAR(r.top, 200, 2);
  // Two steps up from the top choose the entry before "退出", so the picture shows a chosen one.
  PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
  Sleep(300);
  const wt::Picture pic = wt::CaptureScreen(r);
  if (!build_paths::Shots().empty()) wt::SaveBmp24(pic, build_paths::Shots() + L"shell-main-menu.bmp");
  ASSERT_FALSE(pic.Empty());
  // The side banner: blue, darker at the top, across the menu's left edge; the body light.
  const uint32_t top = pic.At(8, 10), bottom = pic.At(8, pic.height - 60);
  EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << std::hex << top;
  EXPECT_GT(bottom & 0xFF, top & 0xFF) << "no gradient";
  EXPECT_EQ(pic.At(pic.width - 10, pic.height / 2), wt::Rgb(250, 250, 252));
  // The banner carries white letters near its bottom.
  int white = 0;
  for (int y = pic.height - 90; y < pic.height - 4; ++y)
    for (int x = 3; x < 22; ++x)
      if (pic.At(x, y) == wt::Rgb(255, 255, 255)) ++white;
  EXPECT_GT(white, 20) << "no name on the banner";

  // The skin plug-in's switches were asked before the menu showed.
  const auto calls = Log(kSkin);
  EXPECT_EQ(wt::CountCalls(calls, "is_open_list"), 1u);
  EXPECT_EQ(wt::CountCalls(calls, "is_loop"), 1u);
  EXPECT_EQ(wt::CountCalls(calls, "is_shuffle"), 1u);

  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000)) << "menu stays open";
  EndPlayer();
}

}  // namespace

namespace {

// The display menu, opened by a right press in the decoder's display window (answer 4).
class DisplayMenuTest : public CommandTest {
 protected:
  // Plays a file and opens the display menu of the running player `pid`; its height, or 0
  // when none showed.
  int OpenDisplayMenu(DWORD pid, const wchar_t* shot) {
    SendText(HM_PLAY_PATH, song_, 0);
    SetCursorPos(200, 150);
    EXPECT_TRUE(PostMessageW(host_, WM_RBUTTONDOWN, MK_RBUTTON, 0));
    const HWND menu = WaitForMenu(pid, 5000);
    if (!menu) return 0;
    Sleep(300);
    RECT r;
    GetWindowRect(menu, &r);
    if (shot && !build_paths::Shots().empty())
      wt::SaveBmp24(wt::CaptureScreen(r), build_paths::Shots() + shot);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
    return r.bottom - r.top;
  }
  static std::string Script(int windows_zt) {
    return "filter=*.mp3;\r\ncur_dis=4\r\nlack=get_time\r\nwindows_zt=" +
           std::to_string(windows_zt) + "\r\n";
  }
  std::string song_ = MediaFile(L"film.mp3");
};

TEST_F(DisplayMenuTest, FullScreenHidesAlwaysOnTopAndIsNotAskedForTwice) {
  AddPlugin(kToolDouble, kTool);
  StartWith("", Script(0));
  const int windowed = OpenDisplayMenu(player_.Id(), L"shell-display-menu.bmp");
  EndPlayer();

  // The same player again, its decoder now reporting full screen.
  ASSERT_TRUE(folder_.Write(L"Plugins\\dec.script", Script(1)));
  wt::Process again;
  ASSERT_TRUE(again.Start({folder_.Path(L"Sonarelle.exe"), L"", folder_.Root(),
                           {{L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs")}}}));
  host_ = wt::WaitForWindow(again.Id(), L"Tquorplayer", kStartTimeoutMs);
  ASSERT_NE(host_, nullptr);
  WaitLog(kSkin, "get_list_filter", 2);
  const int full = OpenDisplayMenu(again.Id(), nullptr);
  ASSERT_GT(windowed, 0);
  ASSERT_GT(full, 0);
  // "总在最上层" and its separator are out: one entry and one separator shorter.
  EXPECT_LT(full, windowed);
  EXPECT_LT(windowed - full, 60);

  // "全屏显示" while the decoder already shows full screen: nothing, and the tools hear nothing.
  const size_t d = LogSize(kDec), t = LogSize(kTool);
  ASSERT_TRUE(Send(WM_COMMAND, cmd::kDisFullScreen, 0));
  EXPECT_EQ(CallsSince(kDec, d), (std::vector<std::string>{"get_windows_zt"}));
  EXPECT_EQ(CallsSince(kTool, t), std::vector<std::string>{});
  EXPECT_TRUE(again.EndByMessage(host_, HM_CLOSE, kEndTimeoutMs));
}

TEST_F(CommandTest, ADecoderWithoutTheDisplayQuestionNeverOpensTheDisplayMenu) {
  const std::string song = MediaFile(L"film.mp3");
  StartWith("", "filter=*.mp3;\r\nlack=get_time,is_cur_dis_windows\r\n");
  SendText(HM_PLAY_PATH, song, 0);
  ASSERT_TRUE(PostMessageW(host_, WM_RBUTTONDOWN, MK_RBUTTON, 0));
  ASSERT_TRUE(PostMessageW(host_, WM_LBUTTONDBLCLK, MK_LBUTTON, 0));
  ASSERT_TRUE(Send(WM_NULL, 0, 0));  // both posted messages are through
  EXPECT_EQ(WaitForMenu(player_.Id(), 1000), nullptr);
  EXPECT_EQ(wt::CountCalls(Log(kDec), "set_windows_size"), 0u);
  EndPlayer();
}

}  // namespace
