// What users of classic skinned players expect of the running player, driven with real input:
// a click on the time digits switches to the time left (minus sign from the skin's numbers
// sheet, kept in the INI file), the classic keys act while a player window has the focus and
// never in another program, and the main window's caption names the playing song.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace {

using namespace host;

// The test skin's numbers.bmp has no minus cell, so the minus is the middle bar of its "2"; the
// minus bar of a classic window is 5 x 1 at (38, 32).
constexpr POINT kMinus{40, 32};

class ClassicHabits : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeDigitSkin("Digits");
    WriteIni(kWindowsApart);
  }

  void StartPlayer(const std::string& dec_script) {
    AddPlugin(kDecoderDouble, kDec, dec_script);
    Run();
  }

  static void ClickScreen(POINT p) {
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(60);
    SendInput(1, &in[1], sizeof(INPUT));
    Sleep(100);
  }
  // A real click at (x, y) of the main window.
  void Click(int x, int y) {
    RECT r{};
    GetWindowRect(main_, &r);
    ClickScreen({r.left + x, r.top + y});
  }
  static void Key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(30);
    SendInput(1, &in[1], sizeof(INPUT));
    Sleep(100);
  }

  // Waits for the decoder's next call named `name` from log index `from`; its arguments.
  std::optional<std::vector<std::string>> WaitDec(const std::string& name, size_t from) {
    std::optional<std::vector<std::string>> args;
    wt::WaitUntil([&] {
      const auto calls = Log(kDec);
      for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].name == name) {
          args = calls[i].args;
          return true;
        }
      return false;
    }, 6000, 30);
    return args;
  }

  // Waits until the main window's pixel at `p` has `colour`.
  bool WaitPixel(POINT p, uint32_t colour, wt::Picture* shot = nullptr) {
    wt::Picture pic;
    const bool ok = wt::WaitUntil([&] {
      RECT r{};
      GetWindowRect(main_, &r);
      pic = wt::CaptureScreen(r);
      return !pic.Empty() && pic.At(p.x, p.y) == colour;
    }, 6000, 50);
    if (shot) *shot = pic;
    return ok;
  }
};

TEST_F(ClassicHabits, AClickOnTheDigitsShowsTheTimeLeftWithTheSkinsMinusAndIsKept) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3");
  // 1:05 played of 4:29: 3:24 left.
  StartPlayer("filter=*.mp3;\r\ntime=001:05,004:29,65,269\r\n");
  Insert({one, two});
  Click(108 + 10, 88 + 9);  // Next: plays the second entry
  ASSERT_TRUE(WaitDec("play_file", 0));
  // Time played: 0 1 : 0 5, no minus.
  ASSERT_TRUE(WaitPixel({kDigitLeft[4] + 4, kDigitTop + 6}, DigitColour(5)))
      << "the played time is not shown";
  wt::Picture before;
  WaitPixel({kDigitLeft[1] + 4, kDigitTop + 6}, DigitColour(0), &before);
  EXPECT_NE(before.At(kMinus.x, kMinus.y), DigitColour(2)) << "a minus before the click";

  Click(kDigitLeft[2] + 4, kDigitTop + 6);
  wt::Picture after;
  EXPECT_TRUE(WaitPixel(kMinus, DigitColour(2), &after)) << "no minus sign";
  if (!build_paths::Shots().empty() && !after.Empty())
    wt::SaveBmp24(after, build_paths::Shots() + L"shell-time-remaining.bmp");
  // 0 3 : 2 4 left; only the bar of the minus is drawn, not the rest of the "2".
  const int left[5] = {-1, 0, 3, 2, 4};
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(after.At(kDigitLeft[i] + 4, kDigitTop + 6), DigitColour(left[i])) << "digit " << i;
  EXPECT_NE(after.At(kMinus.x, kMinus.y - 2), DigitColour(2));
  EXPECT_NE(after.At(kMinus.x, kMinus.y + 2), DigitColour(2));
  EndPlayer();
  EXPECT_EQ(IniValue("SKINS MAINFORM", "time_remaining"), "1");
}

TEST_F(ClassicHabits, TheStoredTimeLeftShowsAtOnceAndAClickGoesBack) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3");
  ASSERT_TRUE(wt::IniWrite(Ini(), "SKINS MAINFORM", "time_remaining", "1"));
  StartPlayer("filter=*.mp3;\r\ntime=001:05,004:29,65,269\r\n");
  Insert({one, two});
  Click(108 + 10, 88 + 9);
  EXPECT_TRUE(WaitPixel(kMinus, DigitColour(2))) << "the stored mode was not used";
  EXPECT_TRUE(WaitPixel({kDigitLeft[4] + 4, kDigitTop + 6}, DigitColour(4)));
  Click(kDigitLeft[2] + 4, kDigitTop + 6);
  EXPECT_TRUE(WaitPixel({kDigitLeft[4] + 4, kDigitTop + 6}, DigitColour(5)));
  EndPlayer();
  EXPECT_EQ(IniValue("SKINS MAINFORM", "time_remaining"), "0");
}

TEST_F(ClassicHabits, ClassicKeysActInThePlayersWindowsOnlyAndTheCaptionNamesTheSong) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3"),
                    three = MediaFile(L"three.mp3");
  StartPlayer("filter=*.mp3;\r\ndis_name=Tune\r\ntime=001:00,004:29,60,269\r\n");
  Insert({one, two, three});
  EXPECT_EQ(wt::WindowText(main_), L"Sonarelle");
  Click(150, 7);  // the title bar: the main window takes the focus
  ASSERT_TRUE(wt::WaitUntil([&] { return GetForegroundWindow() == main_; }, 5000));

  size_t from = Log(kDec).size();
  Key('B');
  EXPECT_EQ(WaitDec("play_file", from), std::vector<std::string>{two}) << "b: next";
  EXPECT_TRUE(wt::WaitUntil([&] { return wt::WindowText(main_) == L"Tune - Sonarelle"; }, 6000))
      << "caption while playing: " << wt::WideToAnsi(wt::WindowText(main_));
  // The position is known once the shell's poll has reported it.
  ASSERT_TRUE(WaitPixel({kDigitLeft[2] + 4, kDigitTop + 6}, DigitColour(1)));

  struct Case {
    WORD vk;
    const char* call;
    std::vector<std::vector<std::string>> args;  // one of these; none: any
    const char* what;
  };
  // Left seeks from the last place the window knows: the one Right asked for, or the poll's
  // 60 s again when a report came between the keys.
  const Case cases[] = {
      {VK_RIGHT, "set_position", {{"", "", "65", "269"}}, "Right: 5 s on"},
      {VK_LEFT, "set_position", {{"", "", "60", "269"}, {"", "", "55", "269"}}, "Left: 5 s back"},
      {'C', "set_pause", {}, "c: pause"},
      {'X', "set_play", {}, "x: play again"},
      {VK_UP, "set_vol", {}, "Up: louder"},
      {'Z', "play_file", {{one}}, "z: previous"},
      {'V', "set_stop", {}, "v: stop"},
  };
  for (const Case& c : cases) {
    from = Log(kDec).size();
    Key(c.vk);
    const auto args = WaitDec(c.call, from);
    EXPECT_TRUE(args.has_value()) << c.what;
    if (args && !c.args.empty()) {
      EXPECT_NE(std::find(c.args.begin(), c.args.end(), *args), c.args.end()) << c.what;
    }
  }
  EXPECT_TRUE(wt::WaitUntil([&] { return wt::WindowText(main_) == L"Sonarelle"; }, 6000))
      << "caption when stopped: " << wt::WideToAnsi(wt::WindowText(main_));

  // The playlist window takes them too.
  HWND list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 2000);
  ASSERT_TRUE(list && IsWindowVisible(list));
  RECT lr{};
  GetWindowRect(list, &lr);
  ClickScreen({lr.left + 100, lr.top + 7});
  ASSERT_TRUE(wt::WaitUntil([&] { return GetForegroundWindow() == list; }, 5000));
  from = Log(kDec).size();
  Key('B');
  EXPECT_TRUE(WaitDec("play_file", from).has_value()) << "b in the playlist";

  // Another program with the focus: Wine's Notepad gets the keys, the player nothing.
  wt::Process notepad;
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_TRUE(notepad.Start({std::wstring(system) + L"\\notepad.exe", L"", L"", {}}));
  HWND pad = nullptr;
  wt::WaitUntil([&] {
    pad = wt::WaitForWindow(notepad.Id(), L"Notepad", 100);
    return pad && IsWindowVisible(pad);
  }, 15000);
  ASSERT_TRUE(pad) << "no Notepad window";
  RECT pr{};
  GetWindowRect(pad, &pr);
  ClickScreen({(pr.left + pr.right) / 2, (pr.top + pr.bottom) / 2});
  ASSERT_TRUE(wt::WaitUntil([&] { return GetForegroundWindow() == pad; }, 5000));
  Sleep(1200);  // past the poll that may still report the track started above
  from = Log(kDec).size();
  // The poll reports the volume every second: only another value would be a key's doing.
  std::string volume_call;
  for (const std::string& c : CallsSince(kDec, 0))
    if (c.rfind("set_vol|", 0) == 0) volume_call = c;
  const HWND edit = FindWindowExW(pad, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  // The keys go to Notepad's text box: it holds the keyboard focus while they are pressed.
  const auto focus = [&] {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    return GetGUIThreadInfo(GetWindowThreadProcessId(pad, nullptr), &gi) ? gi.hwndFocus : nullptr;
  };
  EXPECT_TRUE(wt::WaitUntil([&] { return focus() == edit; }, 5000)) << "Notepad has no focus";
  for (WORD vk : std::initializer_list<WORD>{'Z', 'X', 'C', 'V', 'B', VK_LEFT, VK_RIGHT, VK_UP,
                                             VK_DOWN})
    Key(vk);
  EXPECT_EQ(focus(), edit);
  EXPECT_EQ(GetForegroundWindow(), pad);
  Sleep(1500);  // a poll's time for anything the keys might have started
  for (const auto& c : CallsSince(kDec, from)) {
    for (const char* acted : {"play_file", "set_play", "set_pause", "set_stop", "set_position"})
      EXPECT_NE(c.rfind(acted, 0), 0u) << "the player acted on a key typed elsewhere: " << c;
    if (c.rfind("set_vol|", 0) == 0) EXPECT_EQ(c, volume_call) << "the volume changed";
  }
  notepad.Terminate();
  notepad.WaitExit(5000);
  EndPlayer();
}

}  // namespace
