// The player as a user has it: Vexillo's main window, a decoder double and a tool double.
// A click on Next travels to the decoder, the decoder's time shows on the skin's digits and
// reaches the tool, and at the end of a track with repeat on the next entry plays.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace {

using namespace host;

class WithVexillo : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeDigitSkin("Digits");
    WriteIni(kWindowsApart);
  }

  void StartPlayer(const std::string& dec_script) {
    AddPlugin(kDecoderDouble, kDec, dec_script);
    AddPlugin(kToolDouble, kTool);
    Run();
    GetWindowRect(main_, &rect_);
  }

  // A real click at (x, y) of the main window.
  void Click(int x, int y) {
    GetWindowRect(main_, &rect_);  // the first start may still have moved it after showing
    SetCursorPos(rect_.left + x, rect_.top + y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(60);
    SendInput(1, &in[1], sizeof(INPUT));
  }

  // Waits until `path` has been started with play_file; the log index of that call or npos.
  size_t WaitPlay(const std::string& path, size_t from = 0) {
    size_t at = std::string::npos;
    wt::WaitUntil([&] {
      const auto calls = Log(kDec);
      for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].name == "play_file" && calls[i].args == std::vector<std::string>{path}) {
          at = i;
          return true;
        }
      return false;
    }, 8000, 50);
    return at;
  }

  RECT rect_{};
};

TEST_F(WithVexillo, NextClickPlaysAndTheDigitsShowTheDecodersTime) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3"),
                    three = MediaFile(L"three.mp3");
  StartPlayer("filter=*.mp3;\r\ntime=003:58,010:00,238,600\r\n");
  Insert({one, two, three});
  Click(108 + 10, 88 + 9);  // Next
  ASSERT_NE(WaitPlay(two), std::string::npos) << "Next did not reach the decoder's play_file";

  // Minutes 003 (hundreds hidden), seconds 58: digits 0, 3, 5, 8 in their skin colours.
  const int shown[5] = {-1, 0, 3, 5, 8};
  wt::Picture pic;
  const bool drawn = wt::WaitUntil([&] {
    pic = wt::CaptureScreen(rect_);
    if (pic.Empty()) return false;
    for (int i = 1; i < 5; ++i)
      if (pic.At(kDigitLeft[i] + 4, kDigitTop + 6) != DigitColour(shown[i])) return false;
    return true;
  }, 8000, 100);
  if (!build_paths::Shots().empty() && !pic.Empty())
    wt::SaveBmp24(pic, build_paths::Shots() + L"shell-playing-digits.bmp");
  ASSERT_FALSE(pic.Empty());
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(pic.At(kDigitLeft[i] + 4, kDigitTop + 6), DigitColour(shown[i])) << "digit " << i;
  EXPECT_TRUE(drawn);

  // The tool was handed the same texts.
  bool tool_fed = false;
  wt::WaitUntil([&] {
    for (const auto& c : Log(kTool))
      if (c.name == "get_player_data" && c.args.size() == 11 && c.args[1] == two &&
          c.args[5] == "003:58" && c.args[6] == "010:00" && c.args[3] == "238")
        tool_fed = true;
    return tool_fed;
  }, 5000, 50);
  EXPECT_TRUE(tool_fed);
  EndPlayer();
}

TEST_F(WithVexillo, EndOfTrackWithRepeatOnPlaysTheNextEntry) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3"),
                    three = MediaFile(L"three.mp3");
  // The track plays a second, then the poll reports its end (position = length); later polls a
  // new track's start.
  StartPlayer("filter=*.mp3;\r\ntime=000:01,010:00,1,600\r\ntime=010:00,010:00,600,600\r\n"
              "time=000:01,010:00,1,600\r\n");
  Insert({one, two, three});
  Click(108 + 10, 88 + 9);  // Next: the second entry
  const size_t first = WaitPlay(two);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(WaitPlay(three, first + 1), std::string::npos)
      << "the end of the track did not start the next entry (repeat is on by default)";
  EndPlayer();
}

// The whole way a user plays a row: the double-click on Vexillo's playlist row becomes 2075 at
// the shell and play_file at the decoder, with the row's own path.
TEST_F(WithVexillo, ADoubleClickOnAPlaylistRowPlaysThatFile) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3"),
                    three = MediaFile(L"three.mp3");
  StartPlayer("filter=*.mp3;\r\n");
  Insert({one, two, three});
  HWND list = nullptr;
  ASSERT_TRUE(wt::WaitUntil([&] {
    list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 100);
    return list && IsWindowVisible(list);
  }, 8000)) << "the playlist window does not show";
  const POINT at = PlaylistRowPoint(list, 2);
  SetCursorPos(at.x, at.y);
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dwFlags = in[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = in[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(4, in, sizeof(INPUT));
  EXPECT_NE(WaitPlay(three), std::string::npos) << "the double-clicked row did not play";
  EndPlayer();
}

// A list file as the format lays it out: signature, name field, block lengths, current index,
// the two flags, then the paths, names and times blocks, each line ended by CR LF.
std::string ListFile(const std::string& name, const std::vector<std::string>& paths, int32_t current) {
  std::string paths_block, names_block, times_block;
  for (const std::string& p : paths) {
    paths_block += p + "\r\n";
    names_block += p.substr(p.find_last_of('\\') + 1) + "\r\n";
    times_block += "000:00\r\n";
  }
  std::string file(284, '\0');
  file.replace(0, 5, "\x04LISC");
  file[5] = static_cast<char>(name.size());
  file.replace(6, name.size(), name);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(264, static_cast<uint32_t>(paths_block.size()));
  put32(268, static_cast<uint32_t>(names_block.size()));
  put32(272, static_cast<uint32_t>(times_block.size()));
  put32(276, static_cast<uint32_t>(current));
  return file + paths_block + names_block + times_block;
}

// A list file double-clicked while the player runs: the second start hands it over, Vexillo
// loads it into the temporary favourite and its stored current entry plays through the decoder.
TEST_F(WithVexillo, AListFileFromASecondStartPlaysItsCurrentEntry) {
  const std::string two = MediaFile(L"two.mp3"), three = MediaFile(L"three.mp3");
  ASSERT_TRUE(folder_.Write(L"Party.SCJ", ListFile("Party", {two, three}, 1)));
  StartPlayer("filter=*.mp3;\r\n");
  wt::Process second;
  ASSERT_TRUE(second.Start({folder_.Path(L"Sonarelle.exe"), L"\"" + folder_.Path(L"Party.SCJ") + L"\"",
                            folder_.Root(), {}}));
  ASSERT_TRUE(second.WaitExit(10000));
  EXPECT_NE(WaitPlay(three), std::string::npos) << "the list's current entry (index 1) did not play";
  EndPlayer();
}

}  // namespace
