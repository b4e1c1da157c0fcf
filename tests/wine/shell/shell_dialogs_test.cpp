// The shell's own dialogs under Wine: the settings dialog, the open-URL dialog, the folder
// picker and the about box, opened through the host window's commands and driven with real
// input where the system's behaviour matters (clicks, keys, focus) and with the controls'
// messages otherwise. Screenshots of each land in build/screenshots/.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "common/host_protocol.h"
#include "shell/core/command_ids.h"
#include "shell/dialogs/dialog_ids.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

namespace cmd = shell::cmd;
namespace id = dialogs::ids;

constexpr DWORD kWaitMs = 10000;

std::wstring U(const char* utf8) { return wt::Utf8ToWide(utf8); }

HWND FindById(HWND top, int control_id) {
  struct Q {
    int id;
    HWND found;
  } q{control_id, nullptr};
  EnumChildWindows(
      top,
      [](HWND w, LPARAM p) -> BOOL {
        auto* q = reinterpret_cast<Q*>(p);
        if (GetDlgCtrlID(w) != q->id) return TRUE;
        q->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&q));
  return q.found;
}

// A control's text as the control holds it (GetWindowText does not ask another process's
// controls).
std::wstring Text(HWND w) {
  wchar_t buf[1024] = {};
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 5000,
                           &n))
    return L"(no answer)";
  return std::wstring(buf, n);
}

// The one visible page of the settings dialog: its caption "1" .. "10".
std::wstring VisiblePage(HWND form) {
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (wt::ClassName(c) == L"SonarelleSetPage" && IsWindowVisible(c)) return wt::WindowText(c);
  return L"";
}

SIZE ClientSize(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return {r.right, r.bottom};
}

POINT CentreOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void MouseClick(POINT at) {
  SetCursorPos(at.x, at.y);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
}

// Key events in order: positive codes go down, negative codes come up.
void Keys(std::initializer_list<int> codes) {
  std::vector<INPUT> in;
  for (int c : codes) {
    INPUT k{};
    k.type = INPUT_KEYBOARD;
    k.ki.wVk = static_cast<WORD>(c < 0 ? -c : c);
    if (c < 0) k.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(k);
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

class ShellDialogs : public CommandTest {
 protected:
  // Posts a command to the host window and waits for the top window of `cls` to be visible.
  HWND OpenBy(uint32_t command, const wchar_t* cls) {
    PostMessageW(host_, WM_COMMAND, command, 0);
    HWND found = nullptr;
    wt::WaitUntil(
        [&] {
          for (HWND w : wt::TopWindows(player_.Id(), cls))
            if (IsWindowVisible(w)) found = w;
          return found != nullptr;
        },
        kWaitMs);
    return found;
  }
  static bool WaitHidden(HWND w) {
    return wt::WaitUntil([&] { return !IsWindow(w) || !IsWindowVisible(w); }, kWaitMs);
  }
  // A click on `control` with the real mouse, its window brought to the front first.
  static void Click(HWND control) {
    SetForegroundWindow(GetAncestor(control, GA_ROOT));
    wt::WaitUntil([&] { return GetForegroundWindow() == GetAncestor(control, GA_ROOT); }, 2000);
    MouseClick(CentreOf(control));
  }
  // A new run of the player in the same folder.
  void Restart() {
    player_.~Process();
    new (&player_) wt::Process();
    for (const wchar_t* log : {L"logs\\skin.log", L"logs\\dec.log"})
      DeleteFileW(folder_.Path(log).c_str());
    Start();
    WaitStartUp(kSkin);
  }
  // Waits until `control` has the keyboard focus of the player's window thread.
  static bool WaitFocus(HWND control) {
    const DWORD thread = GetWindowThreadProcessId(control, nullptr);
    return wt::WaitUntil(
        [&] {
          GUITHREADINFO gui{sizeof gui};
          return GetGUIThreadInfo(thread, &gui) && gui.hwndFocus == control;
        },
        3000);
  }
  // A click that may land while a loaded machine is still raising the dialog is given again
  // (a second click in a box changes nothing).
  static bool ClickToFocus(HWND control) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(control);
      if (WaitFocus(control)) return true;
    }
    return false;
  }
  static void Press(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
  void Shot(HWND w, const std::wstring& name) {
    const std::wstring shots = wt::FromUnixPath(wt::Env(L"SONARELLE_SHOTS"));
    if (shots.empty()) return;
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(300);
    EXPECT_TRUE(wt::SaveBmp24(wt::CaptureWindow(w), shots + L"\\" + name)) << name;
  }
  // The skin double has no main window: a dialog goes to the middle of the work area (within a
  // pixel, however the halves round).
  static void ExpectInTheMiddleOfTheWorkArea(HWND w) {
    RECT r, work;
    GetWindowRect(w, &r);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_NEAR(r.left - work.left, work.right - r.right, 1);
    EXPECT_NEAR(r.top - work.top, work.bottom - r.bottom, 1);
  }
  // Whether another program may take this combination now (the player holds none of it).
  static bool Free(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0x7000, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0x7000);
    return true;
  }
};

// ---------------------------------------------------------------- settings dialog

TEST_F(ShellDialogs, SettingsDialogHasItsCaptionSizeAndEveryPageByItsNode) {
  StartWith("", "filter=*.mp3;*.wav;\r\n");
  HWND form = OpenBy(cmd::kOptions, L"Tset_form");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(wt::WindowText(form), U("Sonarelle参数设置"));
  const SIZE c = ClientSize(form);
  EXPECT_EQ(c.cx, 463);
  EXPECT_EQ(c.cy, 306);
  ExpectInTheMiddleOfTheWorkArea(form);
  EXPECT_EQ(Text(FindById(form, id::kClose)), U("关闭(&C)"));
  // Tree nodes in order and the page each shows.
  const wchar_t* pages[10] = {L"1", L"2", L"3", L"4", L"10", L"5", L"6", L"7", L"8", L"9"};
  HWND tree = FindById(form, id::kTree);
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (int node = 0; node < 10 && item; ++node) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(VisiblePage(form), pages[node]) << "node " << node;
    Shot(form, L"settings-page-" + std::wstring(pages[node]) + L".bmp");
    item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
    if (node == 9) EXPECT_EQ(item, nullptr) << "more than ten visible nodes";
  }
  // The second tab of the hotkey page.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
               SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  PostMessageW(host_, WM_COMMAND, cmd::kFastSettings, 0);
  ASSERT_TRUE(wt::WaitUntil([&] { return IsWindowVisible(FindById(form, id::kFastCombo)); },
                            kWaitMs));
  Shot(form, L"settings-page-4-tab2.bmp");
  // Real clicks on the tabs: both headers follow, the one left as well as the one clicked.
  const HWND tab0 = FindById(form, id::kTab0), tab1 = FindById(form, id::kTab1);
  Click(tab0);
  ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(FindById(form, id::kFastCombo)); },
                            kWaitMs));
  Sleep(300);
  const wt::Picture first0 = wt::CaptureWindow(tab0), first1 = wt::CaptureWindow(tab1);
  Click(tab1);
  ASSERT_TRUE(wt::WaitUntil([&] { return IsWindowVisible(FindById(form, id::kFastCombo)); },
                            kWaitMs));
  Sleep(300);
  const wt::Picture second0 = wt::CaptureWindow(tab0), second1 = wt::CaptureWindow(tab1);
  ASSERT_FALSE(first0.Empty());
  EXPECT_TRUE(first0.pixels != second0.pixels) << "the first tab's header still looks selected";
  EXPECT_TRUE(first1.pixels != second1.pixels) << "the second tab's header does not look selected";
  Shot(form, L"settings-hotkeys-second-tab-clicked.bmp");
  // Captions of a few controls as the design writes them.
  const std::pair<int, const char*> captions[] = {
      {id::kButton2, "添加到开始菜单"}, {id::kAutoPlay, "播放器起动时，自动播放"},
      {id::kAutoExc, "启加时自动关联"}, {id::kKzCheck, "起动-任务栏（控制）图标"},
      {id::kButton8, "切换皮肤插件"},   {id::kButton10, "配 置"},
      {id::kXPButton1, "..."}};
  for (auto [cid, text] : captions) EXPECT_EQ(Text(FindById(form, cid)), U(text));
  Press(FindById(form, id::kClose));
  EXPECT_TRUE(WaitHidden(form));
  EndPlayer();
}

TEST_F(ShellDialogs, EachMenuItemOpensItsNodeAndTheFastItemTheSecondTab) {
  StartWith("", "filter=*.mp3;\r\n");
  struct Case {
    uint32_t command;
    const wchar_t* page;
    int visible_control;  // a control of the tab that must show; 0 for none
  };
  const Case cases[] = {
      {cmd::kOptions, L"1", 0},
      {cmd::kTraySettings, L"3", 0},
      {cmd::kTrayIconSettings, L"3", 0},
      {cmd::kControlIconsSettings, L"3", 0},
      {cmd::kFastSettings, L"4", id::kFastCombo},
      {cmd::kHotkeys, L"4", id::kEdit1},
      {cmd::kTrayHintSettings, L"10", 0},
      {cmd::kBrowseSkins, L"9", 0},
      {cmd::kFastSettings, L"4", id::kFastCombo},
  };
  for (const Case& c : cases) {
    HWND form = OpenBy(c.command, L"Tset_form");
    ASSERT_NE(form, nullptr) << c.command;
    EXPECT_EQ(VisiblePage(form), c.page) << c.command;
    if (c.visible_control) {
      EXPECT_TRUE(IsWindowVisible(FindById(form, c.visible_control))) << c.command;
      const int other = c.visible_control == id::kFastCombo ? id::kEdit1 : id::kFastCombo;
      EXPECT_FALSE(IsWindowVisible(FindById(form, other))) << c.command;
    }
    Press(FindById(form, id::kClose));
    ASSERT_TRUE(WaitHidden(form));
  }
  EndPlayer();
}

// While the dialog shows, no binding is held; closing registers the same ones again. A binding
// typed into a box with the real keyboard (the held ALT repeating) is what closing registers and
// what the program stores.
TEST_F(ShellDialogs, HotkeysAreReleasedWhileShownAndTheTypedBindingIsRegisteredOnClose) {
  // A stored CTRL-only binding is kept as the file holds it.
  ASSERT_TRUE(wt::IniWrite(Ini(), "xh_hotkey", "edit2", "CTRL+E"));
  StartWith("", "filter=*.mp3;\r\n");
  ASSERT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'P')) << "the default binding CTRL+ALT+P is not registered";
  HWND form = OpenBy(cmd::kHotkeys, L"Tset_form");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'P'));
  EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, VK_RIGHT));
  HWND edit1 = FindById(form, id::kEdit1);
  EXPECT_EQ(Text(edit1), L"CTRL+ALT+P");
  ASSERT_TRUE(ClickToFocus(edit1));
  // CTRL, ALT, ALT again (its auto-repeat), K; then all up.
  Keys({VK_CONTROL, VK_MENU, VK_MENU, 'K', -'K', -VK_MENU, -VK_CONTROL});
  EXPECT_TRUE(wt::WaitUntil([&] { return Text(edit1) == L"CTRL+ALT+K"; }, 3000))
      << wt::WideToAnsi(Text(edit1));
  // ALT and a letter in a box is a binding, not the mnemonic of "关闭(&C)"; the CTRL of the
  // box's "CTRL+E" carries over.
  HWND edit2 = FindById(form, id::kEdit1 + 1);
  ASSERT_TRUE(ClickToFocus(edit2));
  Keys({VK_MENU, 'C', -'C', -VK_MENU});
  EXPECT_TRUE(wt::WaitUntil([&] { return Text(edit2) == L"CTRL+ALT+C"; }, 3000))
      << wt::WideToAnsi(Text(edit2));
  EXPECT_TRUE(IsWindowVisible(form));
  Shot(form, L"settings-hotkey-typed.bmp");
  EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'K')) << "registered while the dialog shows";
  Press(FindById(form, id::kClose));
  ASSERT_TRUE(WaitHidden(form));
  EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'K'));
  EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, VK_RIGHT));
  EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'P'));
  EndPlayer();
  EXPECT_EQ(IniValue("xh_hotkey", "edit1"), "CTRL+ALT+K");
  EXPECT_EQ(IniValue("xh_hotkey", "edit2"), "CTRL+ALT+C");
  EXPECT_EQ(IniValue("xh_hotkey", "edit11"), "CTRL+ALT+RIGHT");
}

// A fast step above 60 is used until the program ends; stored, it reads back as 8.
TEST_F(ShellDialogs, AFastStepAboveSixtyLastsUntilRestartThenReadsBackAsEight) {
  StartWith("", "filter=*.mp3;\r\n");
  HWND form = OpenBy(cmd::kFastSettings, L"Tset_form");
  ASSERT_NE(form, nullptr);
  HWND combo = FindById(form, id::kFastCombo);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 80);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 7) << "the default step 8";
  SendMessageW(combo, CB_SETCURSEL, 71, 0);  // "72"
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(id::kFastCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  Press(FindById(form, id::kClose));
  ASSERT_TRUE(WaitHidden(form));
  EndPlayer();
  EXPECT_EQ(IniValue("PLAYER", "fast_nx"), "72");
  Restart();
  form = OpenBy(cmd::kFastSettings, L"Tset_form");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(SendMessageW(FindById(form, id::kFastCombo), CB_GETCURSEL, 0, 0), 7);
  EndPlayer();
}

// The start-up boxes and the twelve hotkey texts are the keys the dialog writes at the end.
TEST_F(ShellDialogs, TheStartUpBoxesClickedWithTheMouseAreStoredAtTheEnd) {
  StartWith("", "filter=*.mp3;\r\n");
  HWND form = OpenBy(cmd::kOptions, L"Tset_form");
  ASSERT_NE(form, nullptr);
  HWND auto_play = FindById(form, id::kAutoPlay), player_min = FindById(form, id::kPlayerMin);
  EXPECT_EQ(SendMessageW(auto_play, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(auto_play);
  EXPECT_TRUE(wt::WaitUntil(
      [&] { return SendMessageW(auto_play, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 3000));
  EXPECT_EQ(SendMessageW(player_min, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Shot(form, L"settings-page-1-checked.bmp");
  EndPlayer();  // closing the player with the dialog open
  EXPECT_EQ(IniValue("PLAYER", "auto_play"), "1");
  EXPECT_EQ(IniValue("PLAYER", "player_min_run"), "0");
  for (int i = 1; i <= 12; ++i)
    EXPECT_TRUE(IniValue("xh_hotkey", ("edit" + std::to_string(i)).c_str()).has_value()) << i;
}

TEST_F(ShellDialogs, FileTypeRowsFollowTheDecoderPatternsAndTheStoredChecks) {
  // The stored list: .wav unchecked; .ogg is not stored and comes checked.
  ASSERT_TRUE(wt::IniWrite(Ini(), "EXT_TYPE_DATA", "auto_exc", "0"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "EXT_TYPE_DATA", "count", "2"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "EXT_TYPE_DATA", "ext_name_1", "*.MP3"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "EXT_TYPE_DATA", "ext_check_1", "1"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "EXT_TYPE_DATA", "ext_name_2", "*.wav"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "EXT_TYPE_DATA", "ext_check_2", "0"));
  StartWith("", "filter=*.mp3;*.wav;*.ogg;\r\n");
  HWND form = OpenBy(cmd::kOptions, L"Tset_form");
  ASSERT_NE(form, nullptr);
  HWND lv = FindById(form, id::kListView1);
  ASSERT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 3);
  auto checked = [&](int row) {
    return ((SendMessageW(lv, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
  };
  EXPECT_TRUE(checked(0));
  EXPECT_FALSE(checked(1));
  EXPECT_TRUE(checked(2));
  EXPECT_EQ(SendMessageW(FindById(form, id::kAutoExc), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Press(FindById(form, id::kButton4));
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(checked(r)) << r;
  Press(FindById(form, id::kButton5));
  for (int r = 0; r < 3; ++r) EXPECT_FALSE(checked(r)) << r;
  Press(FindById(form, id::kClose));
  ASSERT_TRUE(WaitHidden(form));
  EndPlayer();
  // Hiding applied the rows: every row stored unchecked, in the decoders' order.
  EXPECT_EQ(IniValue("EXT_TYPE_DATA", "count"), "3");
  EXPECT_EQ(IniValue("EXT_TYPE_DATA", "ext_name_3"), "*.ogg");
  for (const char* k : {"ext_check_1", "ext_check_2", "ext_check_3"})
    EXPECT_EQ(IniValue("EXT_TYPE_DATA", k), "0") << k;
}

// A new decoder folder chosen with the folder dialog is scanned and written at once.
TEST_F(ShellDialogs, ANewDecoderFolderIsScannedAndWrittenAtOnce) {
  StartWith("", "filter=*.mp3;\r\n");
  // A folder the system's folder browser reaches from the drive's root.
  const std::wstring name = L"sonarelle-dec-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring chosen = L"C:\\" + name;
  ASSERT_TRUE(CreateDirectoryW(chosen.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  struct Cleanup {
    std::wstring path;
    ~Cleanup() { wt::RemoveTree(path); }
  } cleanup{chosen};
  ASSERT_TRUE(CopyFileW(build_paths::Double(kDecoderDouble).c_str(),
                        (chosen + L"\\other.dll").c_str(), FALSE));
  HWND form = OpenBy(cmd::kOptions, L"Tset_form");
  ASSERT_NE(form, nullptr);
  HWND button = FindById(form, id::kDecodeDirButton);
  EXPECT_EQ(wt::WideToAnsi(Text(button)), BaseAnsi() + "Plugins\\");
  HWND list = FindById(form, id::kDecodeDllsList);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
  PostMessageW(button, BM_CLICK, 0, 0);
  HWND browse = wt::WaitForDialog(player_.Id(), kWaitMs);
  ASSERT_NE(browse, nullptr) << "no folder dialog";
  Shot(browse, L"settings-folder-browse.bmp");
  ASSERT_TRUE(wt::PressButton(browse, IDOK));
  const std::string expected = wt::WideToAnsi(chosen) + "\\";
  ASSERT_TRUE(wt::WaitUntil([&] { return IniValue("PLAYER", "input_plugins_dir") == expected; },
                            kWaitMs))
      << IniValue("PLAYER", "input_plugins_dir").value_or("(none)");
  EXPECT_EQ(wt::WideToAnsi(Text(button)), expected);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(L"other.dll")), 0);
  EndPlayer();
}

TEST_F(ShellDialogs, PluginPagesDescribeConfigureAndDoNothingWithoutASelection) {
  StartWith("", "filter=*.mp3;\r\nsm=Plays MP3 files\r\nlack=preferences\r\n");
  HWND form = OpenBy(cmd::kOptions, L"Tset_form");
  ASSERT_NE(form, nullptr);
  HWND list = FindById(form, id::kDecodeDllsList), memo = FindById(form, id::kMemo1);
  const size_t before = LogSize(kDec);
  // Nothing selected: "配 置", "关 于" and "切换皮肤插件" call nothing and show nothing.
  SendMessageW(FindById(form, id::kSkinsDllsList), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  for (int button : {id::kButton10, id::kButton11, id::kButton8})
    PostMessageW(FindById(form, button), BM_CLICK, 0, 0);
  Sleep(500);
  EXPECT_TRUE(wt::TopWindows(player_.Id(), L"#32770").empty());
  EXPECT_EQ(LogSize(kDec), before);
  const LRESULT row = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(L"dec.dll"));
  ASSERT_GE(row, 0);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(id::kDecodeDllsList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(Text(memo), L"Plays MP3 files");
  PostMessageW(FindById(form, id::kButton10), BM_CLICK, 0, 0);
  HWND box = wt::WaitForDialog(player_.Id(), kWaitMs);
  ASSERT_NE(box, nullptr) << "no notice for a plug-in without settings";
  EXPECT_EQ(wt::WindowText(box), U("提示信息"));
  EXPECT_NE(wt::DialogText(box).find(U("该插件无配置属性！")), std::wstring::npos);
  wt::PressButton(box, IDOK);
  EXPECT_TRUE(WaitHidden(box));
  Press(FindById(form, id::kButton11));
  EXPECT_EQ(wt::CountCalls(WaitLog(kDec, "aboutform"), "aboutform"), 1u);
  EndPlayer();
}

// A click on a skin in the list hands its path to the skin plug-in and makes it the current
// skin; the click is the mouse's.
TEST_F(ShellDialogs, ClickingASkinInTheListChangesTheSkinAndStoresItsName) {
  for (const wchar_t* s : {L"skins\\Alpha.wsz", L"skins\\beta.wsz", L"skins\\Gamma.zip"})
    ASSERT_TRUE(folder_.Write(s, "PK\x05\x06"));
  StartWith("", "filter=*.mp3;\r\n");
  HWND form = OpenBy(cmd::kBrowseSkins, L"Tset_form");
  ASSERT_NE(form, nullptr);
  HWND list = FindById(form, id::kSkinsList);
  // The built-in skin first, current while no skin name is configured; then the skins.
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
  wchar_t first[64] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(std::wstring(first), U("默认皮肤"));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(wt::WideToAnsi(Text(FindById(form, id::kButton14))), BaseAnsi() + "skins\\");
  Shot(form, L"settings-page-9-skins.bmp");
  const size_t s = LogSize(kSkin);
  // The second skin's row, clicked with the mouse.
  const int h = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  RECT r;
  GetWindowRect(list, &r);
  SetForegroundWindow(form);
  wt::WaitUntil([&] { return GetForegroundWindow() == form; }, 2000);
  MouseClick({r.left + 30, r.top + 2 * h + h / 2});
  // Start-up handed over the configured skin once; the click is the second.
  const auto calls = CallsAfter(kSkin, s, "change_cur_skins", 2);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(std::count(calls.begin(), calls.end(),
                       "change_cur_skins|" + BaseAnsi() + "skins\\beta.wsz"),
            1);
  EXPECT_TRUE(wt::WaitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 2; }, 2000))
      << "the chosen skin stays selected";
  // Row 0 goes back to the built-in skin: an empty path and an empty name.
  const size_t before_default = LogSize(kSkin);
  MouseClick({r.left + 30, r.top + h / 2});
  const auto back = CallsAfter(kSkin, before_default, "change_cur_skins", 3);
  EXPECT_EQ(std::count(back.begin(), back.end(), std::string("change_cur_skins|")), 1);
  EndPlayer();
  EXPECT_EQ(IniValue("SKINS_DATA", "cur_skins_name").value_or(""), "");
}

// The tray page's boxes, clicked with the mouse: an icon box sets its show flag; the main-icon
// and control-icon boxes run their menu items and then show the flag they left.
TEST_F(ShellDialogs, TrayBoxesSetTheirFlagsAndTheIconBoxesRunTheirMenuItems) {
  StartWith("", "filter=*.mp3;\r\n");
  HWND form = OpenBy(cmd::kTraySettings, L"Tset_form");
  ASSERT_NE(form, nullptr);
  struct Row {
    int box;
    bool shown_checked;  // as a first start's flags show
  };
  const Row rows[] = {{id::kPlayCheck, true}, {id::kPauseCheck, true}, {id::kStopCheck, true},
                      {id::kPrevCheck, true}, {id::kNextCheck, true}, {id::kKzCheck, false},
                      {id::kCheck1, true}};
  for (const Row& r : rows)
    EXPECT_EQ(SendMessageW(FindById(form, r.box), BM_GETCHECK, 0, 0) == BST_CHECKED,
              r.shown_checked)
        << r.box;
  auto click_until = [&](int box, LRESULT state) {
    Click(FindById(form, box));
    return wt::WaitUntil(
        [&] { return SendMessageW(FindById(form, box), BM_GETCHECK, 0, 0) == state; }, 3000);
  };
  EXPECT_TRUE(click_until(id::kKzCheck, BST_CHECKED));   // control icons on
  EXPECT_TRUE(click_until(id::kPauseCheck, BST_UNCHECKED));
  EXPECT_TRUE(click_until(id::kCheck1, BST_UNCHECKED));  // main icon off
  Shot(form, L"settings-page-3-clicked.bmp");
  Press(FindById(form, id::kClose));
  ASSERT_TRUE(WaitHidden(form));
  EndPlayer();
  EXPECT_EQ(IniValue("PLAYER", "pause_check"), "0");
  EXPECT_EQ(IniValue("PLAYER", "play_check"), "1");
  EXPECT_EQ(IniValue("PLAYER", "qd_control_icon_check"), "1");
  EXPECT_EQ(IniValue("PLAYER", "qd_icon_check"), "0");
}

// The hint colours chosen in the system's colour dialog are stored.
TEST_F(ShellDialogs, AHintColourChosenInTheColourDialogIsStored) {
  StartWith("", "filter=*.mp3;\r\n");
  HWND form = OpenBy(cmd::kTrayHintSettings, L"Tset_form");
  ASSERT_NE(form, nullptr);
  // A press on the panel acts as its button.
  HWND panel = FindById(form, id::kColorPanel2);
  PostMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  HWND dialog = wt::WaitForDialog(player_.Id(), kWaitMs);
  ASSERT_NE(dialog, nullptr) << "no colour dialog";
  Shot(dialog, L"settings-colour-dialog.bmp");
  // The red, green and blue boxes of the colour dialog.
  const std::pair<int, const wchar_t*> parts[] = {{706, L"18"}, {707, L"52"}, {708, L"86"}};
  for (auto [box, value] : parts) {
    HWND edit = GetDlgItem(dialog, box);
    if (!edit) GTEST_SKIP() << "this colour dialog has no red, green and blue boxes";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, EN_UPDATE), reinterpret_cast<LPARAM>(edit));
  }
  ASSERT_TRUE(wt::PressButton(dialog, IDOK));
  ASSERT_TRUE(WaitHidden(dialog));
  Press(FindById(form, id::kClose));
  EndPlayer();
  EXPECT_EQ(IniValue("HINT_FORM", "HINT_FONT_COLOR"), std::to_string(18 + 256 * 52 + 65536 * 86));
}

// ---------------------------------------------------------------- open-URL dialog

TEST_F(ShellDialogs, UrlHistoryOfThirtyIsStoredNewestFirstAndCaseVariantsAddNothing) {
  StartWith("", "filter=*.mp3;\r\ndis_name=Stream\r\n");
  HWND form = nullptr;
  auto enter = [&](const std::wstring& text) {
    form = OpenBy(cmd::kOpenUrl, L"Topenform");
    ASSERT_NE(form, nullptr);
    HWND combo = FindById(form, id::kCombo1);
    EXPECT_EQ(Text(combo), L"") << "the edit text is emptied at every showing";
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Press(FindById(form, id::kOpenButton));
    ASSERT_TRUE(WaitHidden(form));
  };
  for (int i = 0; i < 30; ++i) enter(L"http://host/song" + std::to_wstring(i) + L".mp3");
  const size_t s = LogSize(kSkin), d = LogSize(kDec);
  enter(L"  HTTP://HOST/SONG3.MP3 ");
  EXPECT_EQ(SendMessageW(FindById(form, id::kCombo1), CB_GETCOUNT, 0, 0), 30);
  const auto skin = CallsAfter(kSkin, s, "add_file");
  EXPECT_NE(std::find(skin.begin(), skin.end(), "add_file|HTTP://HOST/SONG3.MP3|Stream|1"),
            skin.end());
  const auto dec = CallsAfter(kDec, d, "open_URL");
  EXPECT_NE(std::find(dec.begin(), dec.end(), "open_URL|HTTP://HOST/SONG3.MP3"), dec.end());
  // Blanks only: the dialog closes and nothing plays.
  const size_t d2 = LogSize(kDec);
  enter(L"   ");
  Sleep(200);
  EXPECT_EQ(LogSize(kDec), d2);
  form = OpenBy(cmd::kOpenUrl, L"Topenform");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(wt::WindowText(form), U("打开网络地址.."));
  const SIZE c = ClientSize(form);
  EXPECT_EQ(c.cx, 313);
  EXPECT_EQ(c.cy, 118);
  ExpectInTheMiddleOfTheWorkArea(form);
  Shot(form, L"open-url.bmp");
  Press(FindById(form, id::kCancelButton));
  ASSERT_TRUE(WaitHidden(form));
  EndPlayer();
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "count"), "30");
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "URL_0"), "http://host/song29.mp3");
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "URL_29"), "http://host/song0.mp3");
  EXPECT_FALSE(IniValue("OPEN_URL_COUNT", "URL_30").has_value());
}

TEST_F(ShellDialogs, TheHistoryIsReadAtCreationAndLeftAloneWhenTheDialogWasNotOpened) {
  ASSERT_TRUE(wt::IniWrite(Ini(), "OPEN_URL_COUNT", "count", "2"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "OPEN_URL_COUNT", "URL_0", "http://a/1.mp3"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "OPEN_URL_COUNT", "URL_1", "http://b/2.mp3"));
  StartWith("", "filter=*.mp3;\r\n");
  EndPlayer();
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "count"), "2");
  ASSERT_TRUE(wt::IniWrite(Ini(), "OPEN_URL_COUNT", "URL_9", "untouched"));
  Restart();
  EndPlayer();
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "URL_9"), "untouched");
  Restart();
  HWND form = OpenBy(cmd::kOpenUrl, L"Topenform");
  ASSERT_NE(form, nullptr);
  HWND combo = FindById(form, id::kCombo1);
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
  // Typed with the keyboard and opened with Enter.
  SetForegroundWindow(form);
  Click(combo);
  ASSERT_TRUE(WaitFocus(GetWindow(combo, GW_CHILD)));
  Keys({'X', -'X', VK_RETURN, -VK_RETURN});
  EXPECT_TRUE(WaitHidden(form));
  EndPlayer();
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "count"), "3");
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "URL_0"), "x");
  EXPECT_EQ(IniValue("OPEN_URL_COUNT", "URL_2"), "http://b/2.mp3");
}

// ---------------------------------------------------------------- folder picker

class FolderPicker : public ShellDialogs {
 protected:
  void Tree() {
    for (const wchar_t* d : {L"music", L"music\\sub\\deep", L"music\\sub2", L"music\\.dot"})
      ASSERT_TRUE(folder_.MakeDir(d));
    for (const wchar_t* f : {L"music\\a.mp3", L"music\\song.MP3", L"music\\notes.txt",
                             L"music\\sub\\c.mp3", L"music\\sub\\deep\\d.wav",
                             L"music\\sub2\\e.mp3", L"music\\.dot\\f.mp3"})
      ASSERT_TRUE(folder_.Write(f, "RIFF....media"));
    ASSERT_TRUE(folder_.MakeDir(L"music\\folder.mp3"));
  }
  // Runs the picker preselected at music\ and confirms it; the paths added.
  std::vector<std::string> AddMusic(bool sub_folders, const std::wstring& shot = L"") {
    const std::string music = BaseAnsi() + "music";
    EXPECT_TRUE(wt::IniWrite(Ini(), "DISFORM", "user_select_dir", music));
    EXPECT_TRUE(wt::IniWrite(Ini(), "DISFORM", "z_dir", sub_folders ? "1" : "0"));
    Start();
    WaitStartUp(kSkin);
    const size_t s = LogSize(kSkin);
    HWND form = OpenBy(cmd::kAddFolder, L"Tdir_form");
    EXPECT_NE(form, nullptr);
    if (!form) return {};
    EXPECT_EQ(wt::WindowText(form), U("浏览文件夹"));
    EXPECT_EQ(wt::WideToAnsi(Text(FindById(form, id::kDirLabel2))), music);
    EXPECT_EQ(SendMessageW(FindById(form, id::kDirCheck1), BM_GETCHECK, 0, 0),
              sub_folders ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(host_)) << "the picker is modal";
    if (!shot.empty()) Shot(form, shot);
    Click(FindById(form, IDOK));
    EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindow(form); }, kWaitMs));
    EXPECT_TRUE(wt::WaitUntil([&] { return IsWindowEnabled(host_) != FALSE; }, kWaitMs));
    std::vector<std::string> added;
    for (const std::string& c : CallsSince(kSkin, s))
      if (c.rfind("add_file|", 0) == 0) added.push_back(c.substr(9, c.find('|', 9) - 9));
    EndPlayer();
    return added;
  }
};

TEST_F(FolderPicker, WithoutSubFoldersOnlyTheFoldersOwnSupportedFilesAreAdded) {
  Tree();
  AddPlugin(kSkinDouble, kSkin, "");
  AddPlugin(kDecoderDouble, kDec, "filter=*.mp3;\r\n");
  const auto added = AddMusic(false, L"folder-picker.bmp");
  const std::string m = BaseAnsi() + "music\\";
  EXPECT_EQ(std::set<std::string>(added.begin(), added.end()),
            (std::set<std::string>{m + "a.mp3", m + "song.MP3"}));
  EXPECT_EQ(added.size(), 2u);
  EXPECT_EQ(IniValue("DISFORM", "user_select_dir"), BaseAnsi() + "music");
}

TEST_F(FolderPicker, WithSubFoldersEveryDepthIsAddedEachFolderBeforeTheNextSibling) {
  Tree();
  AddPlugin(kSkinDouble, kSkin, "");
  AddPlugin(kDecoderDouble, kDec, "filter=*.mp3;*.wav;\r\n");
  const auto added = AddMusic(true);
  const std::string m = BaseAnsi() + "music\\";
  // The folder named like a supported file is walked, never added; ".dot" is never entered.
  EXPECT_EQ(std::set<std::string>(added.begin(), added.end()),
            (std::set<std::string>{m + "a.mp3", m + "song.MP3", m + "sub\\c.mp3",
                                   m + "sub\\deep\\d.wav", m + "sub2\\e.mp3"}));
  EXPECT_EQ(added.size(), 5u);
  // Whatever order the system lists in, a folder's files come as one block.
  for (const std::string folder : {m + "sub\\", m + "sub2\\"}) {
    std::vector<size_t> at;
    for (size_t i = 0; i < added.size(); ++i)
      if (added[i].rfind(folder, 0) == 0) at.push_back(i);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.back() - at.front() + 1, at.size()) << folder;
  }
}

TEST_F(FolderPicker, WithNoDecoderNothingIsAdded) {
  Tree();
  AddPlugin(kSkinDouble, kSkin, "");
  EXPECT_TRUE(AddMusic(true).empty());
}

// ---------------------------------------------------------------- about box

TEST_F(ShellDialogs, AboutBoxIsModalOnTopAndClosesWithItsButton) {
  StartWith("", "filter=*.mp3;\r\n");
  HWND box = OpenBy(cmd::kAbout, L"Tabout");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(wt::WindowText(box), U("关于本软件"));
  const SIZE c = ClientSize(box);
  EXPECT_EQ(c.cx, 456);
  EXPECT_EQ(c.cy, 338);
  EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(IsWindowEnabled(host_));
  HWND ok = FindById(box, id::kAboutButton);
  EXPECT_EQ(Text(ok), U("确 定"));
  RECT r;
  GetWindowRect(ok, &r);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  EXPECT_EQ(r.left - origin.x, 369);
  EXPECT_EQ(r.top - origin.y, 60);
  Shot(box, L"about.bmp");
  Click(ok);
  EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindow(box); }, kWaitMs));
  EXPECT_TRUE(wt::WaitUntil([&] { return IsWindowEnabled(host_) != FALSE; }, kWaitMs));
  EndPlayer();
}

}  // namespace
