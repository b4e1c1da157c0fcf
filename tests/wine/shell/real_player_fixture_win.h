// The player as shipped, for the tests that play real files through it: Sonarelle.exe with
// Vexillo, our decoder and our now-playing tool in a program folder, a probe skin of solid
// colours whose digits, position knob and play-state picture the tests read from the screen,
// real clicks and drags (SendInput), and the tool's file. Needs the environment that
// scripts/test.d/40-wine-plugins gives (SONARELLE_AUDIO=pulse, SONARELLE_DECODER,
// SONARELLE_TOOL, SONARELLE_WAV, SONARELLE_MP3_CBR); without it the tests are skipped.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace real_player {

using namespace host;

// posbar.bmp of the probe skin: the bar (248 x 10) and the two knob pictures (28 wide at 248 and
// 278) in colours of their own. The bar sits at (16, 72) of the main window.
constexpr uint32_t kBarColour = wt::Rgb(0, 0, 160);
constexpr uint32_t kKnobColour = wt::Rgb(250, 240, 0);
constexpr uint32_t kKnobPressedColour = wt::Rgb(250, 120, 0);
constexpr int kBarLeft = 16, kBarTop = 72, kBarWidth = 248, kKnobWidth = 28;
constexpr int kTravel = kBarWidth - kKnobWidth;

constexpr double kTrackSeconds = 5.0;  // the generated files
const char kMp3Title[] = "Sonarelle Tests - Five Seconds";

// The main window's buttons: centres.
constexpr POINT kPlay{39 + 11, 88 + 9}, kPause{62 + 11, 88 + 9}, kRepeat{210 + 13, 89 + 7};

// playpaus.bmp of the probe skin: the play, pause and stop pictures (9 x 9 at 0, 9 and 18) in
// colours of their own; the main window shows one at (26, 28).
constexpr uint32_t kPlayImage = wt::Rgb(0, 200, 90), kPauseImage = wt::Rgb(90, 90, 200),
                   kStopImage = wt::Rgb(230, 30, 30);
constexpr int kStateLeft = 26, kStateTop = 28;

inline double Seconds(uint64_t from, uint64_t to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(to - from) / static_cast<double>(f.QuadPart);
}

class RealPlayer : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (wt::Env(L"SONARELLE_AUDIO") != L"pulse" || wt::Env(L"SONARELLE_DECODER").empty())
      GTEST_SKIP() << "needs a sound server and our plug-ins (scripts/test.d/40-wine-plugins)";
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_DECODER")),
                             L"Plugins\\SonarelleAudio.dll"));
    // The runner plays everything once with each sound output, chosen as a user would.
    if (const std::wstring output = wt::Env(L"SONARELLE_OUTPUT"); !output.empty())
      ASSERT_TRUE(wt::IniWrite(folder_.Path(L"Plugins\\SonarelleAudio.ini"), "Output", "Device",
                               wt::WideToAnsi(output)));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_TOOL")),
                             L"Plugins\\SonarelleNowPlaying.dll"));
    ASSERT_TRUE(folder_.MakeDir(L"Music"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_WAV")), L"Music\\Tone.wav"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_MP3_CBR")),
                             L"Music\\Five.mp3"));
    wav_ = BaseAnsi() + "Music\\Tone.wav";
    mp3_ = BaseAnsi() + "Music\\Five.mp3";

    MakeDigitSkin("Probe");
    wt::Picture bar;
    bar.width = 307;
    bar.height = 10;
    for (int y = 0; y < bar.height; ++y)
      for (int x = 0; x < bar.width; ++x)
        bar.pixels.push_back(x < 248 ? kBarColour
                             : x < 276 ? kKnobColour
                             : x >= 278 && x < 306 ? kKnobPressedColour
                                                   : wt::Rgb(0, 0, 0));
    ASSERT_TRUE(wt::SaveBmp24(bar, folder_.Path(L"skins\\Probe\\posbar.bmp")));
    wt::Picture state;
    state.width = 42;
    state.height = 9;
    for (int y = 0; y < state.height; ++y)
      for (int x = 0; x < state.width; ++x)
        state.pixels.push_back(x < 9 ? kPlayImage : x < 18 ? kPauseImage : x < 27 ? kStopImage
                                                                                   : wt::Rgb(0, 0, 0));
    ASSERT_TRUE(wt::SaveBmp24(state, folder_.Path(L"skins\\Probe\\playpaus.bmp")));
  }

  void StartPlayer(const std::wstring& args = L"") { Run(kMainWindow, nullptr, 15000, args); }

  // Inserts the files as a drop on the skin does; then moves the playlist window, which shows
  // with them, below the main window, as a user would: its first place may cover the buttons.
  void Insert(const std::vector<std::string>& paths) {
    SkinnedPlayer::Insert(paths);
    HWND list = nullptr;
    wt::WaitUntil([&] {
      list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 100);
      return list && IsWindowVisible(list);
    }, 5000);
    if (!list) return;
    RECT r{};
    GetWindowRect(main_, &r);
    SetWindowPos(list, nullptr, r.left, r.bottom + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(300);
  }

  // A real press and release at (x, y) of the main window, the pointer moved to (to_x, y)
  // between them when `to_x` is given.
  void Click(POINT at, int to_x = -1) { PressAndRelease(main_, at, to_x >= 0 ? POINT{to_x, at.y} : at); }

  // A real press at `at` of `window` and a release at `to` (window pixels), the pointer moved
  // there in four steps when the two differ.
  static void PressAndRelease(HWND window, POINT at, POINT to) {
    RECT r{};
    GetWindowRect(window, &r);
    SetCursorPos(r.left + at.x, r.top + at.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof in);
    Sleep(60);
    if (to.x != at.x || to.y != at.y) {
      const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
      for (int step = 1; step <= 4; ++step) {
        const int x = r.left + at.x + (to.x - at.x) * step / 4, y = r.top + at.y + (to.y - at.y) * step / 4;
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in.mi.dx = MulDiv(x, 65535, w - 1);
        in.mi.dy = MulDiv(y, 65535, h - 1);
        SendInput(1, &in, sizeof in);
        Sleep(40);
      }
      in.mi.dx = in.mi.dy = 0;
    }
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
  }

  wt::Picture Screen() {
    RECT r{};
    GetWindowRect(main_, &r);
    return wt::CaptureScreen(r);
  }

  // The time the digits show, in seconds; -1 when they show no time (hidden or mid-paint).
  static int ShownSeconds(const wt::Picture& pic) {
    if (pic.Empty()) return -1;
    int value[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i < 5; ++i) {  // the hundreds digit is hidden below 100 minutes
      const uint32_t c = pic.At(kDigitLeft[i] + 4, kDigitTop + 6);
      value[i] = -1;
      for (int d = 0; d < 10; ++d)
        if (c == DigitColour(d)) value[i] = d;
      if (value[i] < 0) return -1;
    }
    return (value[1] * 10 + value[2]) * 60 + value[3] * 10 + value[4];
  }

  // The play-state picture shows the stop image.
  static bool ShowsStop(const wt::Picture& pic) {
    return !pic.Empty() && pic.At(kStateLeft + 4, kStateTop + 4) == kStopImage;
  }

  // The knob's left edge on the bar, in pixels from the bar's left; -1 when it is not shown.
  static int KnobOffset(const wt::Picture& pic) {
    if (pic.Empty()) return -1;
    for (int x = kBarLeft; x < kBarLeft + kBarWidth; ++x) {
      const uint32_t c = pic.At(x, kBarTop + 4);
      if (c == kKnobColour || c == kKnobPressedColour) return x - kBarLeft;
    }
    return -1;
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
  bool ToolShows(const std::string& title, const std::string& state) const {
    const auto l = NowPlaying();
    return l.size() >= 3 && l[0] == title && l[2] == state;
  }

  // Follows one track from `start` (taken before the click that started it) until the tool's
  // file no longer names `title` as playing, reading the digits every ~50 ms. Returns the
  // seconds until then; `seen` collects the digit values shown, in order of appearance.
  double FollowToTheEnd(const std::string& title, uint64_t start, std::vector<int>& seen) {
    bool began = false;
    uint64_t end = 0;
    wt::WaitUntil([&] {
      // Digits count only while the file names this track before and after the screen is
      // read: the poll that ends it may already show the next track's 000:00.
      const bool before = ToolShows(title, "playing");
      const int s = ShownSeconds(Screen());
      const bool playing = ToolShows(title, "playing");
      if (before && playing && s >= 0 && (seen.empty() || seen.back() != s)) seen.push_back(s);
      if (playing) began = true;
      if (began && !playing) {
        end = wt::PreciseNow();
        return true;
      }
      return false;
    }, 20000, 50);
    EXPECT_TRUE(began) << title << " never showed as playing in the tool's file";
    if (!began && !build_paths::Shots().empty())
      wt::SaveBmp24(wt::CaptureScreen({0, 0, 800, 600}), build_paths::Shots() + L"player-not-playing.bmp");
    return end ? Seconds(start, end) : -1;
  }

  std::string wav_, mp3_;
};

}  // namespace real_player
