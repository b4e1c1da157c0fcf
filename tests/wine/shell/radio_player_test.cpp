// The player as shipped playing a station: Sonarelle.exe with Vexillo, our decoder and our
// now-playing tool, a station address in the list, Play clicked on the skin. The station is the
// local server of tests/wine/plugins/radio_server.py (127.0.0.1 only); scripts/test.d/
// 41-wine-radio sets SONARELLE_RADIO, the sound server and the plug-in paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;

// What the server sends as StreamTitle, a new one every two seconds.
const char* const kTitles[] = {"Sonarelle Radio - First Tone", "Sonarelle Radio - Second Tone",
                               "Sonarelle Radio - Third Tone"};
constexpr POINT kPlay{39 + 11, 88 + 9};  // the main window's Play button, centre

class RadioPlayer : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    if (wt::Env(L"SONARELLE_AUDIO") != L"pulse" || wt::Env(L"SONARELLE_RADIO").empty())
      GTEST_SKIP() << "needs the radio server and a sound server (scripts/test.d/41-wine-radio)";
    ASSERT_TRUE(folder_.Copy(build_paths::Vexillo(), L"Plugins\\Vexillo.dll"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_DECODER")),
                             L"Plugins\\SonarelleAudio.dll"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_TOOL")),
                             L"Plugins\\SonarelleNowPlaying.dll"));
  }

  // The tool's file beside the program: title, "time / length", state, path.
  std::vector<std::string> NowPlaying() const {
    std::vector<std::string> lines;
    std::istringstream in(wt::ReadBytes(folder_.Path(L"now_playing.txt")));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  static int TitleIndex(const std::string& t) {
    for (int i = 0; i < 3; ++i)
      if (t == kTitles[i]) return i;
    return -1;
  }
};

// The tool's file names the station's titles as they change, in the server's order, while the
// skin's title follows (saved as a picture for a person to look at).
TEST_F(RadioPlayer, StationTitlesReachTheToolAndTheSkin) {
  Start();
  HWND main = nullptr;
  wt::WaitUntil([&] {
    main = wt::WaitForWindow(player_.Id(), L"Tquor_skins_main", 100);
    return main && IsWindowVisible(main);
  }, 15000);
  ASSERT_TRUE(main && IsWindowVisible(main));
  WaitForInputIdle(player_.Handle(), 10000);
  const std::string address = wt::WideToAnsi(wt::Env(L"SONARELLE_RADIO")) + "/live.mp3";
  SendText(HM_INSERT_FILE, address, 0);
  Sleep(300);
  RECT r{};
  GetWindowRect(main, &r);
  SetForegroundWindow(main);
  SetCursorPos(r.left + kPlay.x, r.top + kPlay.y);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof in[0]);

  std::vector<int> seen;
  std::vector<std::string> last;
  wt::WaitUntil([&] {
    last = NowPlaying();
    // The state is the skin's: with a stream's length of 0 Vexillo's rules never count a track
    // as loaded, so it reads "stopped" (see docs/radio.md); the title is the decoder's.
    if (last.size() >= 4) {
      const int i = TitleIndex(last[0]);
      if (i >= 0 && (seen.empty() || seen.back() != i)) {
        seen.push_back(i);
        if (seen.size() == 1 && !build_paths::Shots().empty()) {
          Sleep(400);  // the title band drawn
          wt::SaveBmp24(wt::CaptureScreen(r), build_paths::Shots() + L"player-station-title.bmp");
        }
      }
    }
    return seen.size() >= 2;
  }, 20000, 100);
  std::string got;
  for (const auto& l : last) got += "[" + l + "] ";
  EXPECT_GE(seen.size(), 2u) << "the tool's file showed " << got;
  if (seen.size() >= 2) EXPECT_EQ(seen[1], (seen[0] + 1) % 3) << "titles out of the server's order";
  if (last.size() >= 4) EXPECT_EQ(last[3], address) << "the tool's file names the address";
  EndPlayer();
}

}  // namespace
