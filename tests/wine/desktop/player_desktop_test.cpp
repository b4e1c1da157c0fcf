// The desktop parts in the running player: hotkeys and media keys, tray icons and their menu,
// file-type associations. Stand-in taskbar windows stand where Wine has none.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <optional>

#include "common/host_protocol.h"
#include "tests/wine/desktop/taskbar_stand_in_win.h"
#include "tests/wine/shell/player_fixture_win.h"

namespace {

constexpr UINT kTrayMessage = 0x0468;
// A bottom taskbar on the 1280 x 1024 test display.
constexpr RECT kBottomBar{0, 994, 1280, 1024};
constexpr RECT kBottomArea{1100, 996, 1276, 1022};

std::string Ansi(const char* utf8) { return wt::WideToAnsi(wt::Utf8ToWide(utf8)); }

void DeleteClasses(std::initializer_list<const char*> keys) {
  for (const char* k : keys) RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\Classes\\") + k).c_str());
}

// Runs xdotool on the test display through the runner (a Windows program cannot start it).
bool Xdo(const std::string& args) {
  const std::wstring dir = wt::FromUnixPath(wt::Env(L"DESKTOP_XDO_DIR"));
  if (dir.empty()) return false;
  static int n = 0;
  const std::wstring req = dir + L"\\" + std::to_wstring(++n) + L".req";
  if (!wt::WriteBytes(req + L".tmp", args) || !MoveFileW((req + L".tmp").c_str(), req.c_str()))
    return false;
  return wt::WaitUntil([&] { return wt::FileExists(req + L".done"); }, 10000);
}

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

HWND WaitForMenu(DWORD pid, DWORD timeout_ms);
void PressKeys(std::initializer_list<WORD> keys);

class DesktopPlayer : public PlayerTest {
 protected:
  // Sends `message` and waits for the skin double's next call of `name`; that call.
  call_log::Call Expect(UINT message, WPARAM wparam, LPARAM lparam, const std::string& name,
                        const char* note) {
    const size_t before = wt::CountCalls(Log(L"skin.dll"), name);
    SendMessageW(host_, message, wparam, lparam);
    const auto calls = WaitLog(L"skin.dll", name, before + 1, 5000);
    EXPECT_EQ(wt::CountCalls(calls, name), before + 1) << note;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->name == name) return *it;
    return {};
  }
};

struct Combo {
  UINT modifiers;
  UINT key;
  const char* text;
};
// The default bindings as the window system knows them: CTRL+ALT, leaving CTRL's editing keys
// to other programs; "打开文件" on O (the system keeps CTRL+ALT+DELETE).
constexpr UINT kCA = MOD_CONTROL | MOD_ALT;
const Combo kDefaults[12] = {
    {kCA, 'P', "CTRL+ALT+P"},          {kCA, 'E', "CTRL+ALT+E"},
    {kCA, 'S', "CTRL+ALT+S"},          {kCA, VK_PRIOR, "CTRL+ALT+PAGE UP"},
    {kCA, VK_NEXT, "CTRL+ALT+PAGE DOWN"}, {kCA, VK_RETURN, "CTRL+ALT+ENTER"},
    {kCA, VK_END, "CTRL+ALT+END"},     {kCA, VK_HOME, "CTRL+ALT+HOME"},
    {kCA, 'O', "CTRL+ALT+O"},          {kCA, VK_INSERT, "CTRL+ALT+INSERT"},
    {kCA, VK_RIGHT, "CTRL+ALT+RIGHT"}, {kCA, VK_LEFT, "CTRL+ALT+LEFT"},
};

// A first start without configuration file registers the twelve defaults: while the player
// runs, nobody else can register them; after its end, they are free again.
TEST_F(DesktopPlayer, FirstStartRegistersTheTwelveDefaults) {
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  for (int i = 0; i < 12; ++i) {
    EXPECT_FALSE(RegisterHotKey(nullptr, 100 + i, kDefaults[i].modifiers, kDefaults[i].key))
        << kDefaults[i].text << " is not held by the player";
  }
  for (UINT vk : {VK_MEDIA_PLAY_PAUSE, VK_MEDIA_STOP, VK_MEDIA_NEXT_TRACK, VK_MEDIA_PREV_TRACK})
    EXPECT_FALSE(RegisterHotKey(nullptr, vk, 0, vk)) << "media key " << vk << " not held";
  EndPlayer();
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(RegisterHotKey(nullptr, 200 + i, kDefaults[i].modifiers, kDefaults[i].key))
        << kDefaults[i].text << " still held after the end";
    UnregisterHotKey(nullptr, 200 + i);
    EXPECT_EQ(IniValue("xh_hotkey", ("edit" + std::to_string(i + 1)).c_str()), kDefaults[i].text);
  }
}

// Another program holding CTRL+ALT+P first: box 1 shows the failure text, but the file keeps
// the binding (tried again at the next start); the other bindings are registered.
TEST_F(DesktopPlayer, ACombinationTakenFirstKeepsItsBinding) {
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, kCA, 'P'));
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  EXPECT_FALSE(RegisterHotKey(nullptr, 2, kCA, 'E')) << "CTRL+ALT+E not registered";
  EndPlayer();
  UnregisterHotKey(nullptr, 1);
  EXPECT_EQ(IniValue("xh_hotkey", "edit1"), "CTRL+ALT+P");
  EXPECT_EQ(IniValue("xh_hotkey", "edit2"), "CTRL+ALT+E");
}

TEST_F(DesktopPlayer, HotkeyAndMediaKeyMessagesRunTheirCommands) {
  AddPlugin(kSkinDouble, L"skin.dll");  // volume 50, state 3 (stopped)
  Start();
  WaitStartUp(L"skin.dll");
  struct Row {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    const char* call;
    const char* arg;
    const char* note;
  };
  const Row rows[] = {
      {WM_HOTKEY, 0, MAKELPARAM(kCA, 'P'), "play", nullptr, "CTRL+ALT+P"},
      {WM_HOTKEY, 0, MAKELPARAM(kCA, 'E'), "pause", nullptr, "CTRL+ALT+E"},
      {WM_HOTKEY, 0, MAKELPARAM(kCA, 'S'), "stop", nullptr, "CTRL+ALT+S"},
      {WM_HOTKEY, 0, MAKELPARAM(kCA, VK_PRIOR), "prev_file", nullptr, "CTRL+ALT+PAGE UP"},
      {WM_HOTKEY, 0, MAKELPARAM(kCA, VK_NEXT), "next_file", nullptr, "CTRL+ALT+PAGE DOWN"},
      {WM_HOTKEY, 0, MAKELPARAM(kCA, VK_END), "set_vol", "60", "CTRL+ALT+END: up 10"},
      {WM_HOTKEY, 0, MAKELPARAM(kCA, VK_HOME), "set_vol", "40", "CTRL+ALT+HOME: down 10"},
      {WM_HOTKEY, VK_MEDIA_PLAY_PAUSE, MAKELPARAM(0, VK_MEDIA_PLAY_PAUSE), "play", nullptr,
       "play/pause while stopped"},
      {WM_HOTKEY, VK_MEDIA_STOP, MAKELPARAM(0, VK_MEDIA_STOP), "stop", nullptr, "media stop"},
      {WM_HOTKEY, VK_MEDIA_NEXT_TRACK, MAKELPARAM(0, VK_MEDIA_NEXT_TRACK), "next_file", nullptr,
       "media next"},
      {WM_APPCOMMAND, 0, MAKELPARAM(0, APPCOMMAND_MEDIA_PREVIOUSTRACK), "prev_file", nullptr,
       "application command: previous"},
      {WM_APPCOMMAND, 0, MAKELPARAM(0, APPCOMMAND_MEDIA_PLAY_PAUSE), "play", nullptr,
       "application command: play/pause while stopped"},
  };
  for (const Row& r : rows) {
    const call_log::Call c = Expect(r.message, r.wparam, r.lparam, r.call, r.note);
    if (r.arg) {
      ASSERT_FALSE(c.args.empty()) << r.note;
      EXPECT_EQ(c.args[0], r.arg) << r.note;
    }
  }
  // A combination nobody bound runs nothing: CTRL+S is another program's.
  const size_t calls = Log(L"skin.dll").size();
  SendMessageW(host_, WM_HOTKEY, 0, MAKELPARAM(MOD_ALT, 'P'));
  SendMessageW(host_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, 'S'));
  Sleep(300);
  EXPECT_EQ(Log(L"skin.dll").size(), calls);
  EndPlayer();
}

TEST_F(DesktopPlayer, PlayPauseKeyPausesWhilePlaying) {
  AddPlugin(kSkinDouble, L"skin.dll", "state=1\r\n");
  Start();
  WaitStartUp(L"skin.dll");
  Expect(WM_HOTKEY, VK_MEDIA_PLAY_PAUSE, MAKELPARAM(0, VK_MEDIA_PLAY_PAUSE), "pause", "playing");
  EXPECT_EQ(wt::CountCalls(Log(L"skin.dll"), "play"), 0u);
  EndPlayer();
}

// CTRL+ALT+P typed on the display reaches the player through its registration, while another
// program's window has the keyboard.
TEST_F(DesktopPlayer, CtrlAltPOnTheDisplayRunsPlay) {
  if (wt::Env(L"DESKTOP_XDO_DIR").empty()) GTEST_SKIP() << "no xdotool runner";
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  HWND mine = CreateWindowExW(0, L"STATIC", L"keyboard", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                              100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mine, nullptr);
  SetForegroundWindow(mine);
  Pump(200);
  ASSERT_TRUE(Xdo("mousemove 200 150 click 1"));
  ASSERT_TRUE(Xdo("search --name ^keyboard$ windowfocus"));
  ASSERT_TRUE(Xdo("key ctrl+alt+p"));
  // Wine reads the display's key events in the message loop of the window that has the focus:
  // this thread's.
  const DWORD end = GetTickCount() + 5000;
  while (wt::CountCalls(Log(L"skin.dll"), "play") == 0 && static_cast<LONG>(end - GetTickCount()) > 0)
    Pump(50);
  EXPECT_EQ(wt::CountCalls(Log(L"skin.dll"), "play"), 1u);
  DestroyWindow(mine);
  EndPlayer();
}

// With the player running on a fresh configuration file, Wine's Notepad gets its editing keys:
// CTRL+HOME and CTRL+LEFT move its caret, CTRL+S saves the document. Typed on the display with
// xdotool into Notepad's window; the player's skin hears nothing of them.
TEST_F(DesktopPlayer, NotepadKeepsItsEditingKeysWhileThePlayerRuns) {
  if (wt::Env(L"DESKTOP_XDO_DIR").empty()) GTEST_SKIP() << "no xdotool runner";
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  ASSERT_TRUE(folder_.Write(L"doc.txt", "alpha beta gamma"));
  wchar_t system[MAX_PATH] = L"";
  GetSystemDirectoryW(system, MAX_PATH);
  wt::Process notepad;
  ASSERT_TRUE(notepad.Start({std::wstring(system) + L"\\notepad.exe",
                             L"\"" + folder_.Path(L"doc.txt") + L"\"", folder_.Root(), {}}));
  HWND window = wt::WaitForWindow(notepad.Id(), L"Notepad", 15000);
  ASSERT_NE(window, nullptr) << "Notepad did not start";
  HWND edit = nullptr;
  wt::WaitUntil([&] {
    edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
    return edit && IsWindowVisible(window);
  }, 10000);
  ASSERT_NE(edit, nullptr);
  auto caret = [&] { return HIWORD(SendMessageW(edit, EM_GETSEL, 0, 0)); };
  const size_t skin_calls = Log(L"skin.dll").size();

  RECT r{};
  GetWindowRect(edit, &r);
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(r.left + 40) + " " + std::to_string(r.top + 10) +
                  " click 1"));
  ASSERT_TRUE(Xdo("key ctrl+End"));
  EXPECT_TRUE(wt::WaitUntil([&] { return caret() == 16; }, 3000)) << "CTRL+END: " << caret();
  ASSERT_TRUE(Xdo("key ctrl+Home"));
  EXPECT_TRUE(wt::WaitUntil([&] { return caret() == 0; }, 3000)) << "CTRL+HOME: " << caret();
  ASSERT_TRUE(Xdo("key ctrl+End"));
  ASSERT_TRUE(Xdo("key ctrl+Left"));
  EXPECT_TRUE(wt::WaitUntil([&] { return caret() == 11; }, 3000)) << "CTRL+LEFT: " << caret();
  ASSERT_TRUE(Xdo("type x"));
  ASSERT_TRUE(Xdo("key ctrl+s"));
  EXPECT_TRUE(wt::WaitUntil([&] {
    return wt::ReadBytes(folder_.Path(L"doc.txt")).find("beta xgamma") != std::string::npos;
  }, 5000)) << "CTRL+S did not save: " << wt::ReadBytes(folder_.Path(L"doc.txt"));

  const auto calls = Log(L"skin.dll");
  for (size_t i = skin_calls; i < calls.size(); ++i)
    EXPECT_TRUE(calls[i].name != "stop" && calls[i].name != "set_vol" &&
                calls[i].name != "prev_file")
        << "the player took a key: " << calls[i].name;
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (!notepad.WaitExit(5000)) notepad.Terminate();
  notepad.WaitExit(5000);
  EndPlayer();
}

std::vector<std::pair<DWORD, UINT>> Actions(const std::vector<NotifyCall>& calls) {
  std::vector<std::pair<DWORD, UINT>> out;
  for (const NotifyCall& c : calls) out.emplace_back(c.action, c.id);
  return out;
}

// The tray switches of the configuration file: main icon, control icons, and the five show
// flags (previous, play, pause, stop, next). A file that exists gives every missing flag 0.
std::string Flags(int main, int control, int prev, int play, int pause, int stop, int next) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "[PLAYER]\r\nqd_icon_check=%d\r\nqd_control_icon_check=%d\r\nprev_check=%d\r\n"
                "play_check=%d\r\npause_check=%d\r\nstop_check=%d\r\nnext_check=%d\r\n",
                main, control, prev, play, pause, stop, next);
  return buf;
}

// Icons are added main first, then next, stop, pause, play, previous: each new icon goes to the
// left of those before it, so they read previous, play, pause, stop, next; at the end the main icon goes, then the control icons play ... previous, each once.
class TrayOrder : public DesktopPlayer,
                  public ::testing::WithParamInterface<std::pair<std::string, std::vector<UINT>>> {};

TEST_P(TrayOrder, IconsComeAndGoInTheirOrder) {
  const auto& [ini, added_ids] = GetParam();
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", ini));
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  std::vector<std::pair<DWORD, UINT>> expected;
  for (UINT id : added_ids) expected.emplace_back(NIM_ADD, id);
  wt::WaitUntil([&] { return taskbar.Calls().size() >= expected.size(); }, 5000);
  const auto added = taskbar.Calls();
  EXPECT_EQ(Actions(added), expected);
  const char* tips[] = {"SONARELLE 任务栏图标", "播放", "暂停", "停止", "下一首", "上一首"};
  for (const NotifyCall& c : added) {
    EXPECT_EQ(c.callback_message, kTrayMessage);
    if (c.id >= 1 && c.id <= 6) EXPECT_EQ(c.tip, wt::Utf8ToWide(tips[c.id - 1])) << c.id;
  }
  taskbar.ClearCalls();
  EndPlayer();
  std::vector<std::pair<DWORD, UINT>> removed;
  for (UINT id : {1u, 2u, 3u, 4u, 5u, 6u})
    if (std::find(added_ids.begin(), added_ids.end(), id) != added_ids.end())
      removed.emplace_back(NIM_DELETE, id);
  EXPECT_EQ(Actions(taskbar.Calls()), removed);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TrayOrder,
    ::testing::Values(
        std::pair<std::string, std::vector<UINT>>{Flags(1, 1, 1, 1, 1, 1, 1), {1, 5, 4, 3, 2, 6}},
        std::pair<std::string, std::vector<UINT>>{Flags(1, 1, 1, 0, 0, 1, 1), {1, 5, 4, 6}},
        std::pair<std::string, std::vector<UINT>>{Flags(1, 1, 0, 0, 0, 0, 0), {1}},
        std::pair<std::string, std::vector<UINT>>{Flags(0, 0, 1, 1, 1, 1, 1), {}}));

// A left click on a control icon runs its command; the menu item it stands for is not
// consulted, so a disabled item does not stop it.
TEST_F(DesktopPlayer, ControlIconClicksRunTheirCommands) {
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", Flags(1, 1, 1, 1, 1, 1, 1)));
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  struct Row {
    UINT id;
    const char* call;
  };
  for (const Row& r : {Row{2, "play"}, Row{3, "pause"}, Row{4, "stop"}, Row{5, "next_file"},
                       Row{6, "prev_file"}})
    Expect(kTrayMessage, r.id, WM_LBUTTONUP, r.call, r.call);
  // Presses, double clicks and the main icon's left button do nothing.
  const size_t calls = Log(L"skin.dll").size();
  for (auto [id, mouse] : {std::pair<UINT, UINT>{2, WM_LBUTTONDOWN}, {3, WM_LBUTTONDBLCLK},
                           {1, WM_LBUTTONUP}, {7, WM_LBUTTONUP}})
    SendMessageW(host_, kTrayMessage, id, mouse);
  Sleep(300);
  EXPECT_EQ(Log(L"skin.dll").size(), calls);
  EndPlayer();
}

// The main icon's menu pops up at the pointer; its "停止" runs the stop command.
TEST_F(DesktopPlayer, TrayMenu) {
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  SetCursorPos(1180, 1005);
  PostMessageW(host_, kTrayMessage, 1, WM_RBUTTONUP);
  HWND menu = WaitForMenu(player_.Id(), 5000);
  ASSERT_NE(menu, nullptr) << "no menu";
  Pump(500);  // drawn, and its loop takes the keyboard
  RECT r{};
  GetWindowRect(menu, &r);
  EXPECT_LE(r.bottom, 1024);
  EXPECT_GT(r.bottom - r.top, 100) << "fifteen items";
  const std::wstring shots = wt::FromUnixPath(wt::Env(L"DESKTOP_SHOTS"));
  if (!shots.empty()) {
    RECT around{r.left - 20, r.top - 20, 1280, 1024};
    wt::SaveBmp24(wt::CaptureScreen(around), shots + L"\\tray_menu.bmp");
  }
  // Down four times: "关于本软件....", "播放", "暂停", "停止".
  PressKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  const auto calls = WaitLog(L"skin.dll", "stop", 1, 5000);
  EXPECT_EQ(wt::CountCalls(calls, "stop"), 1u) << "the menu's stop did not run";
  EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
  EndPlayer();
}

HWND WaitForMenu(DWORD pid, DWORD timeout_ms) {
  HWND menu = nullptr;
  wt::WaitUntil([&] {
    for (HWND w : wt::TopWindows(pid, L"#32768"))
      if (IsWindowVisible(w)) menu = w;
    return menu != nullptr;
  }, timeout_ms);
  return menu;
}

void PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> in;
  for (WORD vk : keys) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = vk;
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(down);
    in.push_back(up);
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// The control icons' menu removes them ("关闭 - 任务栏（控制）图标"); the removal at the end then
// finds nothing more to remove: every icon leaves the notification area once.
TEST_F(DesktopPlayer, ControlIconsRemovedFromTheirMenuLeaveOnce) {
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", Flags(1, 1, 1, 1, 1, 1, 1)));
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  ASSERT_TRUE(wt::WaitUntil([&] { return taskbar.Calls().size() >= 6; }, 5000));
  taskbar.ClearCalls();
  SetCursorPos(1200, 1005);
  PostMessageW(host_, kTrayMessage, 4, WM_RBUTTONUP);
  HWND menu = WaitForMenu(player_.Id(), 5000);
  ASSERT_NE(menu, nullptr) << "no menu";
  Sleep(500);  // the menu takes the keyboard once its loop runs
  PressKeys({VK_DOWN, VK_RETURN});
  ASSERT_TRUE(wt::WaitUntil([&] { return taskbar.Calls().size() >= 5; }, 5000));
  const std::vector<std::pair<DWORD, UINT>> removed = {
      {NIM_DELETE, 2}, {NIM_DELETE, 3}, {NIM_DELETE, 4}, {NIM_DELETE, 5}, {NIM_DELETE, 6}};
  EXPECT_EQ(Actions(taskbar.Calls()), removed);
  taskbar.ClearCalls();
  EndPlayer();
  EXPECT_EQ(Actions(taskbar.Calls()), (std::vector<std::pair<DWORD, UINT>>{{NIM_DELETE, 1}}));
  EXPECT_EQ(IniValue("PLAYER", "qd_control_icon_check"), "0") << "the switch is stored off";
}

// While a modal dialog disables the host window, a right click on an icon shows no menu.
TEST_F(DesktopPlayer, NoTrayMenuWhileTheHostWindowIsDisabled) {
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  EnableWindow(host_, FALSE);
  PostMessageW(host_, kTrayMessage, 1, WM_RBUTTONUP);
  EXPECT_EQ(WaitForMenu(player_.Id(), 1000), nullptr);
  EnableWindow(host_, TRUE);
  PostMessageW(host_, kTrayMessage, 1, WM_RBUTTONUP);
  EXPECT_NE(WaitForMenu(player_.Id(), 5000), nullptr) << "no menu once enabled again";
  // The menu takes the keyboard once its loop runs: press ESC until it is gone.
  EXPECT_TRUE(wt::WaitUntil([&] {
    PressKeys({VK_ESCAPE});
    return WaitForMenu(player_.Id(), 300) == nullptr;
  }, 10000));
  EndPlayer();
}

// A stored failure text stays unregistered at the next start; the other bindings register.
TEST_F(DesktopPlayer, AStoredFailureTextRegistersNothing) {
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", "[xh_hotkey]\r\nedit1=" + Ansi("注册热键失败!") +
                                                 "\r\nedit2=CTRL+E\r\n"));
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  EXPECT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL, 'P')) << "CTRL+P held by the player";
  UnregisterHotKey(nullptr, 1);
  EXPECT_FALSE(RegisterHotKey(nullptr, 2, MOD_CONTROL, 'E')) << "CTRL+E not held";
  EndPlayer();
}

TEST_F(DesktopPlayer, FirstStartAssociatesEveryDecoderPatternAndListFiles) {
  DeleteClasses({".mp3", ".wav", ".scj", "Sonarelle"});
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kDecoderDouble, L"decoder.dll");  // filter *.mp3;*.wav;
  Start();
  WaitStartUp(L"skin.dll");
  wt::WaitUntil([] { return wt::ClassesValue(".scj").has_value(); }, 5000);
  const std::string exe = BaseAnsi() + "Sonarelle.exe";
  struct Row {
    const char* key;
    std::string value;
  };
  const Row rows[] = {
      {".mp3", "Sonarelle"},
      {".wav", "Sonarelle"},
      {".scj", "Sonarelle"},
      {"Sonarelle", Ansi("Sonarelle支持的文件类型")},
      {"Sonarelle\\DefaultIcon", exe + ",0"},
      {"Sonarelle\\shell\\open\\command", "\"" + exe + "\" \"%1\""},
  };
  for (const Row& r : rows) EXPECT_EQ(wt::ClassesValue(r.key), r.value) << r.key;
  EndPlayer();
  DeleteClasses({".mp3", ".wav", ".scj", "Sonarelle"});
}

TEST_F(DesktopPlayer, ListFilesAreAssociatedAtEveryStartEvenWithAutoAssociationOff) {
  DeleteClasses({".mp3", ".wav", ".scj", "Sonarelle"});
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", "[EXT_TYPE_DATA]\r\ncount=0\r\nauto_exc=0\r\n"));
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kDecoderDouble, L"decoder.dll");
  Start();
  WaitStartUp(L"skin.dll");
  EXPECT_TRUE(wt::WaitUntil([] { return wt::ClassesValue(".scj").has_value(); }, 5000));
  EXPECT_EQ(wt::ClassesValue(".scj"), "Sonarelle");
  EXPECT_EQ(wt::ClassesValue(".mp3"), std::nullopt);
  EndPlayer();
  DeleteClasses({".mp3", ".wav", ".scj", "Sonarelle"});
}

}  // namespace

namespace {

// The settings dialog's icon boxes: with the control icons shown, a click on "暂 停" takes the
// five control icons away and adds back those whose show flags are on, pause left out; a second
// click brings pause back in the area's order.
TEST_F(DesktopPlayer, SettingsIconBoxesRemoveAndReAddTheControlIconsUnderTheirFlags) {
  constexpr UINT kControlIconsSettings = 4084;  // the control icons' menu item "设置.."
  constexpr int kPauseCheck = 131;              // the dialog's "暂 停" box
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", Flags(1, 1, 1, 1, 1, 1, 1)));
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  ASSERT_TRUE(wt::WaitUntil([&] { return taskbar.Calls().size() >= 6; }, 5000));
  taskbar.ClearCalls();
  ASSERT_TRUE(PostMessageW(host_, WM_COMMAND, kControlIconsSettings, 0));
  HWND form = nullptr;
  ASSERT_TRUE(wt::WaitUntil(
      [&] {
        for (HWND w : wt::TopWindows(player_.Id(), L"Tset_form"))
          if (IsWindowVisible(w)) form = w;
        return form != nullptr;
      },
      10000));
  HWND pause = nullptr;
  EnumChildWindows(
      form,
      [](HWND w, LPARAM p) -> BOOL {
        if (GetDlgCtrlID(w) != kPauseCheck) return TRUE;
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&pause));
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(taskbar.Calls().empty()) << "showing the dialog touches no icon";
  SendMessageW(pause, BM_CLICK, 0, 0);
  ASSERT_TRUE(wt::WaitUntil([&] { return taskbar.Calls().size() >= 9; }, 5000));
  EXPECT_EQ(Actions(taskbar.Calls()),
            (std::vector<std::pair<DWORD, UINT>>{{NIM_DELETE, 2},
                                                 {NIM_DELETE, 3},
                                                 {NIM_DELETE, 4},
                                                 {NIM_DELETE, 5},
                                                 {NIM_DELETE, 6},
                                                 {NIM_ADD, 5},
                                                 {NIM_ADD, 4},
                                                 {NIM_ADD, 2},
                                                 {NIM_ADD, 6}}));
  taskbar.ClearCalls();
  SendMessageW(pause, BM_CLICK, 0, 0);
  ASSERT_TRUE(wt::WaitUntil([&] { return taskbar.Calls().size() >= 9; }, 5000));
  const auto calls = Actions(taskbar.Calls());
  const std::vector<std::pair<DWORD, UINT>> added(calls.begin() + 4, calls.end());
  EXPECT_EQ(added, (std::vector<std::pair<DWORD, UINT>>{
                       {NIM_ADD, 5}, {NIM_ADD, 4}, {NIM_ADD, 3}, {NIM_ADD, 2}, {NIM_ADD, 6}}));
  EndPlayer();
  EXPECT_EQ(IniValue("PLAYER", "pause_check"), "1");
}

// The song hint window does not exist before the first song's hint; made then, it carries the
// colours the configuration file holds (given at start-up, while it did not exist yet).
TEST_F(DesktopPlayer, SongHintIsMadeAtTheFirstSongInTheStoredColours) {
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  SetCursorPos(10, 10);
  ASSERT_TRUE(folder_.Write(L"song.mp3", "RIFF....media"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "HINT_FORM", "HINT_FORM_COLOR", std::to_string(0x0000FF + 256 * 0x40)));
  ASSERT_TRUE(wt::IniWrite(Ini(), "HINT_FORM", "HINT_FONT_COLOR", "0"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "PLAYER", "qd_icon_check", "1"));  // hints come with the tray icon
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kDecoderDouble, L"decoder.dll", "filter=*.mp3;\r\nlack=get_time\r\n");
  Start();
  WaitStartUp(L"skin.dll");
  EXPECT_TRUE(wt::TopWindows(player_.Id(), L"Thint_form").empty()) << "a hint window before any song";

  const ATOM atom = GlobalAddAtomA((BaseAnsi() + "song.mp3").c_str());
  ASSERT_NE(atom, 0);
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(host_, host::HM_PLAY_PATH, atom, 0, SMTO_NORMAL, 10000, &result));
  HWND hint = nullptr;
  ASSERT_TRUE(wt::WaitUntil([&] {
    for (HWND w : wt::TopWindows(player_.Id(), L"Thint_form"))
      if (IsWindowVisible(w)) hint = w;
    return hint != nullptr;
  }, 5000)) << "no song hint";
  RECT r{};
  GetWindowRect(hint, &r);
  const RECT one{r.left + 20, r.top + 110, r.left + 21, r.top + 111};  // inside the balloon
  wt::Picture pixel;
  wt::WaitUntil([&] {  // past the fade-in, however slowly it runs
    pixel = wt::CaptureScreen(one);
    return !pixel.Empty() && pixel.At(0, 0) == wt::Rgb(255, 64, 0);
  }, 3000, 50);
  ASSERT_FALSE(pixel.Empty());
  EXPECT_EQ(pixel.At(0, 0), wt::Rgb(255, 64, 0));
  EndPlayer();
}

// While a song plays the main tray icon's tip names it; stopped, the tip is the idle one again.
TEST_F(DesktopPlayer, TrayTipNamesThePlayingSong) {
  TaskbarStandIn taskbar(kBottomBar, kBottomArea);
  ASSERT_TRUE(folder_.Write(L"song.mp3", "RIFF....media"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "PLAYER", "qd_icon_check", "1"));
  AddPlugin(kSkinDouble, L"skin.dll", "state=1\r\n");
  AddPlugin(kDecoderDouble, L"decoder.dll",
            "filter=*.mp3;\r\ndis_name=" + Ansi("晴天") + "\r\ntime=000:01,004:29,1,269\r\n");
  Start();
  WaitStartUp(L"skin.dll");
  const auto tip_set = [&](const std::wstring& tip) {
    return wt::WaitUntil([&] {
      for (const NotifyCall& c : taskbar.Calls())
        if (c.action == NIM_MODIFY && c.id == 1 && c.tip == tip) return true;
      return false;
    }, 8000, 50);
  };
  const ATOM atom = GlobalAddAtomA((BaseAnsi() + "song.mp3").c_str());
  ASSERT_NE(atom, 0);
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(host_, host::HM_PLAY_PATH, atom, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_TRUE(tip_set(L"\u6674\u5929 - Sonarelle")) << "the tip does not name the song";
  taskbar.ClearCalls();
  ASSERT_TRUE(SendMessageTimeoutW(host_, host::HM_STOP, 0, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_TRUE(tip_set(wt::Utf8ToWide("SONARELLE 任务栏图标"))) << "the idle tip is not back";
  EndPlayer();
}

}  // namespace
