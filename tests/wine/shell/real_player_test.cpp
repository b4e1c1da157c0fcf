// The player as shipped: Sonarelle.exe with Vexillo, our decoder and our now-playing tool in a
// program folder, playing generated 5 s files through a private sound server whose null sink
// keeps real time (scripts/test.d/40-wine-plugins sets it up and gives the files):
//   SONARELLE_AUDIO=pulse, SONARELLE_DECODER, SONARELLE_TOOL, SONARELLE_WAV (5 s 440 Hz),
//   SONARELLE_MP3_CBR (the same tone, lame 128 kbit/s, title "Five Seconds", artist
//   "Sonarelle Tests"). Without them the tests are skipped.
// The buttons and the position bar are clicked with SendInput; what plays is read from the skin's
// digits and position knob on the screen (a probe skin of solid colours) and from the tool's file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;

// numbers.bmp of the probe skin: eleven 9 x 13 cells, digit d in a solid colour of its own.
constexpr int kDigitW = 9, kDigitH = 13;
constexpr uint32_t DigitColour(int d) { return wt::Rgb(20 * d + 10, 200 - 15 * d, 40 + 20 * d); }
// The main window's time digits (minutes' hundreds, tens, units, seconds' tens, units), top 26.
constexpr int kDigitLeft[5] = {36, 48, 60, 78, 90};
constexpr int kDigitTop = 26;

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
constexpr POINT kPlay{39 + 11, 88 + 9}, kPause{62 + 11, 88 + 9};

double Seconds(uint64_t from, uint64_t to);

class RealPlayer : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    if (wt::Env(L"SONARELLE_AUDIO") != L"pulse" || wt::Env(L"SONARELLE_DECODER").empty())
      GTEST_SKIP() << "needs a sound server and our plug-ins (scripts/test.d/40-wine-plugins)";
    ASSERT_TRUE(folder_.Copy(build_paths::Vexillo(), L"Plugins\\Vexillo.dll"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_DECODER")),
                             L"Plugins\\SonarelleAudio.dll"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_TOOL")),
                             L"Plugins\\SonarelleNowPlaying.dll"));
    ASSERT_TRUE(folder_.MakeDir(L"Music"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_WAV")), L"Music\\Tone.wav"));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_MP3_CBR")),
                             L"Music\\Five.mp3"));
    wav_ = BaseAnsi() + "Music\\Tone.wav";
    mp3_ = BaseAnsi() + "Music\\Five.mp3";

    ASSERT_TRUE(folder_.MakeDir(L"skins\\Probe"));
    wt::Picture digits;
    digits.width = 11 * kDigitW;
    digits.height = kDigitH;
    for (int y = 0; y < kDigitH; ++y)
      for (int x = 0; x < digits.width; ++x)
        digits.pixels.push_back(x / kDigitW < 10 ? DigitColour(x / kDigitW) : wt::Rgb(0, 0, 0));
    ASSERT_TRUE(wt::SaveBmp24(digits, folder_.Path(L"skins\\Probe\\numbers.bmp")));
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
    ASSERT_TRUE(wt::IniWrite(Ini(), "SKINS_DATA", "cur_skins_name", "Probe"));
  }

  void StartPlayer() {
    Start();
    wt::WaitUntil([&] {
      main_ = wt::WaitForWindow(player_.Id(), L"Tquor_skins_main", 100);
      return main_ && IsWindowVisible(main_);
    }, 15000);
    ASSERT_TRUE(main_ && IsWindowVisible(main_)) << "no visible main window";
    // The window shows before start-up has bound the decoder: clicks wait for the idle player.
    WaitForInputIdle(player_.Handle(), 10000);
  }

  // Inserts the files as a drop on the skin does; then moves the playlist window, which shows
  // with them, below the main window, as a user would: its first place may cover the buttons.
  void Insert(const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i)
      SendText(HM_INSERT_FILE, paths[i], static_cast<LPARAM>(i));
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
  void Click(POINT at, int to_x = -1) {
    RECT r{};
    GetWindowRect(main_, &r);
    SetCursorPos(r.left + at.x, r.top + at.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof in);
    Sleep(60);
    if (to_x >= 0) {
      const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
      for (int step = 1; step <= 4; ++step) {
        const int x = r.left + at.x + (to_x - at.x) * step / 4, y = r.top + at.y;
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

  HWND main_ = nullptr;
  std::string wav_, mp3_;
};

double Seconds(uint64_t from, uint64_t to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(to - from) / static_cast<double>(f.QuadPart);
}

// Each track's digits count up second by second, never backwards: 000:00 or 000:01 first,
// 000:04 or 000:05 last. The skin shows what the once-a-second poll reads, so a poll that lands
// late on a second boundary may step over one value; at least four values must show.
void ExpectCounting(const std::vector<int>& seen, const char* what) {
  std::ostringstream shown;
  for (int s : seen) shown << s << " ";
  ASSERT_FALSE(seen.empty()) << what << ": no time shown";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << what << ": " << shown.str();
  EXPECT_LE(seen.front(), 1) << what << ": " << shown.str();
  EXPECT_GE(seen.back(), 4) << what << ": " << shown.str();
  EXPECT_LE(seen.back(), 5) << what << ": " << shown.str();
  EXPECT_GE(std::set<int>(seen.begin(), seen.end()).size(), 4u) << what << ": " << shown.str();
}

// Play on the first of two entries; both play to their end in real time, the second follows
// the first by itself (repeat is on by default), the digits count, the tool shows the titles.
TEST_F(RealPlayer, WavThenMp3PlayToTheEndInRealTime) {
  StartPlayer();
  Insert({wav_, mp3_});
  const uint64_t start = wt::PreciseNow();
  Click(kPlay);
  std::vector<int> wav_seen, mp3_seen;
  const double wav_s = FollowToTheEnd("Tone", start, wav_seen);
  const uint64_t mp3_start = wt::PreciseNow();
  EXPECT_TRUE(wt::WaitUntil([&] { return ToolShows(kMp3Title, "playing"); }, 3000, 20))
      << "the next entry did not follow the end of the first";
  const auto during = NowPlaying();
  const double mp3_s = FollowToTheEnd(kMp3Title, mp3_start, mp3_seen);
  EXPECT_TRUE(player_.Running());

  // Not faster than the sound itself; the shell notices an end at its once-a-second poll.
  EXPECT_GE(wav_s, kTrackSeconds - 0.3);
  EXPECT_LE(wav_s, kTrackSeconds + 4.0);
  // The MP3 starts at the poll that ends the WAV; its end is seen at a later poll.
  EXPECT_GE(mp3_s, kTrackSeconds - 0.5);
  EXPECT_LE(mp3_s, kTrackSeconds + 4.0);
  ExpectCounting(wav_seen, "WAV digits");
  ExpectCounting(mp3_seen, "MP3 digits");
  ASSERT_GE(during.size(), 4u);
  EXPECT_EQ(during[3], mp3_) << "the tool's file names the playing file";
  printf("WAV took %.2f s, MP3 %.2f s (each 5.00 s long)\n", wav_s, mp3_s);
  for (const auto* seen : {&wav_seen, &mp3_seen}) {
    printf("digits shown:");
    for (int s : *seen) printf(" 000:%02d", s);
    printf("\n");
  }
  EndPlayer();
}

// Pause holds the digits; Play resumes. Then a click on the position bar seeks: the knob and the
// time go on from where the click put the knob, within half a second, and the track still plays
// out to the end from there.
TEST_F(RealPlayer, PauseResumeAndSeekByThePositionBar) {
  StartPlayer();
  Insert({mp3_});
  Click(kPlay);
  ASSERT_TRUE(wt::WaitUntil([&] { return ShownSeconds(Screen()) == 1; }, 10000, 30))
      << "the digits never reached 000:01";
  Click(kPause);
  EXPECT_TRUE(wt::WaitUntil([&] { return ToolShows(kMp3Title, "paused"); }, 4000, 50))
      << "the tool's file does not say paused";
  // Over more than two polls: the digits blink while paused but show one time; the knob stays
  // (give or take 2 pixels, 45 ms: the first poll after the pause may still show the sound
  // server's last few milliseconds).
  Sleep(1200);
  const int held_knob = KnobOffset(Screen());
  std::set<int> shown;
  const uint64_t pause_from = wt::PreciseNow();
  while (Seconds(pause_from, wt::PreciseNow()) < 2.5) {
    const wt::Picture pic = Screen();
    if (ShownSeconds(pic) >= 0) shown.insert(ShownSeconds(pic));
    EXPECT_NEAR(KnobOffset(pic), held_knob, 2) << "the knob moved while paused";
    Sleep(50);
  }
  ASSERT_EQ(shown.size(), 1u) << "the digits moved while paused";
  const int held = *shown.begin();
  wt::Picture shot = Screen();
  if (!build_paths::Shots().empty() && !shot.Empty())
    wt::SaveBmp24(shot, build_paths::Shots() + L"player-paused.bmp");

  Click(kPlay);  // resumes the pause
  EXPECT_TRUE(wt::WaitUntil([&] { return ToolShows(kMp3Title, "playing"); }, 4000, 50));
  ASSERT_TRUE(wt::WaitUntil([&] { return ShownSeconds(Screen()) == held + 1; }, 4000, 30))
      << "the digits did not go on after resuming";

  // Press on the knob at its present place (past 2 s) and drag it back to where 0.5 s of the
  // 5 s track are: the shell polls once a second and the skin skips the poll after a seek, so
  // the sound's new place shows up to 2 s later, well before the end.
  const double target = 0.5;
  const int target_offset = static_cast<int>(target / kTrackSeconds * kTravel + 0.5);
  const int press_x = kBarLeft + std::max(KnobOffset(Screen()), 0) + kKnobWidth / 2;
  Click({press_x, kBarTop + 4}, kBarLeft + target_offset + kKnobWidth / 2);
  const uint64_t seek = wt::PreciseNow();  // the release
  // The knob settles where the click put it, then moves on with the decoder's answers: the
  // first move after the seek shows where the sound is at that moment.
  int settled = -1, moved = -1;
  uint64_t moved_at = 0;
  wt::WaitUntil([&] {
    const int k = KnobOffset(Screen());
    if (settled < 0) {
      if (k >= target_offset - 2 && k <= target_offset + 2) settled = k;
      return false;
    }
    if (k >= 0 && k != settled) {
      moved = k;
      moved_at = wt::PreciseNow();
      return true;
    }
    return false;
  }, 6000, 20);
  ASSERT_GE(settled, 0) << "the knob never stood where the click put it";
  ASSERT_GT(moved, 0) << "the knob did not move on after the seek";
  const double shown_pos = moved * kTrackSeconds / kTravel;
  const double expected = target + Seconds(seek, moved_at);
  EXPECT_NEAR(shown_pos, expected, 0.5) << "the seek did not land where the bar was clicked";
  printf("seek to %.2f s: %.2f s later the knob showed %.2f s (expected %.2f s)\n", target,
         Seconds(seek, moved_at), shown_pos, expected);

  // From 0.5 s the remaining 4.5 s play out: the tool's file stops showing it as playing (with
  // repeat on and one entry, the same file starts again and is seen anew, or it stops).
  uint64_t left = 0;
  wt::WaitUntil([&] {
    const auto l = NowPlaying();
    const bool at_start = l.size() >= 2 && l[1].size() >= 6 && l[1].compare(0, 5, "000:0") == 0 &&
                          l[1][5] <= '1';
    if (!ToolShows(kMp3Title, "playing") || at_start) {
      left = wt::PreciseNow();
      return true;
    }
    return false;
  }, 10000, 30);
  ASSERT_NE(left, 0u) << "the track did not end after the seek";
  const double rest = Seconds(seek, left);
  EXPECT_GE(rest, kTrackSeconds - target - 0.5);
  EXPECT_LE(rest, kTrackSeconds - target + 4.0);
  EndPlayer();
}

// ---- stream read-outs and the visualisation ----

// text.bmp of the probe: each digit's 5 x 6 cell (second row) and the letter H (first row) in a
// solid colour of its own; the read-outs are read off the screen by these colours.
constexpr uint32_t TextDigitColour(int d) { return wt::Rgb(250 - 9 * d, 30 + 20 * d, 101 + d); }
constexpr uint32_t kTextH = wt::Rgb(3, 250, 251);
// Where the fields' characters sit in the main window: kbps 3 x 5 px at (111, 43), kHz 2 x 5 px at
// (156, 43); the analyser is 75 x 16 at (24, 43).
constexpr int kKbpsLeft = 111, kKhzLeft = 156, kFieldTop = 43;
constexpr int kVisLeft = 24, kVisTop = 43, kVisW = 75, kVisH = 16;
// viscolor.txt of the probe, written the way skins write it (comments after the numbers).
constexpr uint32_t kVisBack = wt::Rgb(1, 2, 3), kVisDots = wt::Rgb(4, 5, 6);
constexpr uint32_t VisBar(int row) { return wt::Rgb(200, 10 * row + 5, 77); }
constexpr uint32_t VisScope(int i) { return wt::Rgb(10, 250 - 20 * i, 240); }
constexpr uint32_t kVisPeak = wt::Rgb(255, 0, 255);

std::string RgbLine(uint32_t c) {
  return std::to_string(c >> 16 & 255) + "," + std::to_string(c >> 8 & 255) + "," +
         std::to_string(c & 255);
}

// A mono 16-bit WAV of a sine of `hz` at `rate`, half of full scale.
std::string ToneWav(double hz, int rate, double seconds) {
  const uint32_t frames = static_cast<uint32_t>(rate * seconds);
  std::string pcm(frames * 2, '\0');
  for (uint32_t i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>(16000 * std::sin(2 * 3.14159265358979 * hz * i / rate));
    pcm[2 * i] = static_cast<char>(v & 255);
    pcm[2 * i + 1] = static_cast<char>((v >> 8) & 255);
  }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(36 + static_cast<uint32_t>(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(pcm.size())) + pcm;
}

class StreamReadouts : public RealPlayer {
 protected:
  void SetUp() override {
    RealPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    wt::Picture text;
    text.width = 155;
    text.height = 18;
    for (int y = 0; y < text.height; ++y)
      for (int x = 0; x < text.width; ++x) {
        uint32_t c = wt::Rgb(0, 0, 0);
        if (y >= 6 && y < 12 && x < 50) c = TextDigitColour(x / 5);
        if (y < 6 && x >= 35 && x < 40) c = kTextH;
        text.pixels.push_back(c);
      }
    ASSERT_TRUE(wt::SaveBmp24(text, folder_.Path(L"skins\\Probe\\text.bmp")));
    std::string vis = RgbLine(kVisBack) + " // background\r\n" + RgbLine(kVisDots) + ", // dots\r\n";
    for (int r = 0; r < 16; ++r) vis += RgbLine(VisBar(r)) + "\r\n";
    for (int i = 0; i < 5; ++i) vis += RgbLine(VisScope(i)) + "\t// scope\r\n";
    vis += RgbLine(kVisPeak);  // no line end after the last line
    ASSERT_TRUE(wt::WriteBytes(folder_.Path(L"skins\\Probe\\viscolor.txt"), vis));
  }

  // The characters a field shows ('?' for a place that is no glyph of the probe's).
  static std::string Field(const wt::Picture& pic, int left, int places) {
    std::string out;
    if (pic.Empty()) return out;
    for (int i = 0; i < places; ++i) {
      const uint32_t c = pic.At(left + 5 * i + 2, kFieldTop + 3);
      char ch = '?';
      for (int d = 0; d < 10; ++d)
        if (c == TextDigitColour(d)) ch = static_cast<char>('0' + d);
      if (c == kTextH) ch = 'H';
      out += ch;
    }
    return out;
  }
  bool Readouts(const std::string& kbps, const std::string& khz) {
    const wt::Picture pic = Screen();
    return Field(pic, kKbpsLeft, 3) == kbps && Field(pic, kKhzLeft, 2) == khz;
  }

  struct VisLook {
    std::array<int, kVisW> bar{};  // pixels of bar colours per column
    int peaks = 0, scope = 0, back = 0;
  };
  static VisLook Vis(const wt::Picture& pic) {
    VisLook v;
    if (pic.Empty()) return v;
    for (int x = 0; x < kVisW; ++x)
      for (int y = 0; y < kVisH; ++y) {
        const uint32_t c = pic.At(kVisLeft + x, kVisTop + y);
        for (int r = 0; r < 16; ++r)
          if (c == VisBar(r)) ++v.bar[x];
        for (int i = 0; i < 5; ++i)
          if (c == VisScope(i)) ++v.scope;
        if (c == kVisPeak) ++v.peaks;
        if (c == kVisBack || c == kVisDots) ++v.back;
      }
    return v;
  }
};

// The WAV (44.1 kHz, 16-bit stereo: 1411.2 kbit/s, shown in hundreds as "14H") and then the
// lame MP3 (128 kbit/s, 44.1 kHz) read what they are in the skin's text.bmp characters.
TEST_F(StreamReadouts, KbpsAndKhzReadWhatTheFileIs) {
  StartPlayer();
  Insert({wav_, mp3_});
  Click(kPlay);
  EXPECT_TRUE(wt::WaitUntil([&] { return Readouts("14H", "44"); }, 5000, 50))
      << "WAV: kbps " << Field(Screen(), kKbpsLeft, 3) << " kHz " << Field(Screen(), kKhzLeft, 2);
  EXPECT_TRUE(wt::WaitUntil([&] { return Readouts("128", "44"); }, 12000, 50))
      << "MP3: kbps " << Field(Screen(), kKbpsLeft, 3) << " kHz " << Field(Screen(), kKhzLeft, 2);
  const wt::Picture shot = Screen();
  if (!build_paths::Shots().empty() && !shot.Empty())
    wt::SaveBmp24(shot, build_paths::Shots() + L"player-readouts.bmp");
  EndPlayer();
}

// A 3 kHz tone: the analyser's tallest column is where 3 kHz falls on its scale (columns
// log-spaced from 40 Hz to 16 kHz: 74 * ln(3000 / 40) / ln(400) = 53.3), the columns far from
// it stay low, the peaks show; a click turns it into the oscilloscope, another click off, and
// the INI keeps the choice. The mono 44.1 kHz 16-bit file reads 705 kbit/s.
TEST_F(StreamReadouts, AnalyserPeaksAtTheTonesColumnAndClicksCycleTheModes) {
  ASSERT_TRUE(wt::WriteBytes(folder_.Path(L"Music\\Tone3k.wav"), ToneWav(3000, 44100, 8)));
  StartPlayer();
  Insert({BaseAnsi() + "Music\\Tone3k.wav"});
  Click(kPlay);
  ASSERT_TRUE(wt::WaitUntil([&] { return Readouts("705", "44"); }, 5000, 50))
      << "kbps " << Field(Screen(), kKbpsLeft, 3) << " kHz " << Field(Screen(), kKhzLeft, 2);
  int frames = 0, at_column = 0;
  std::map<int, int> tallest;
  VisLook last;
  wt::WaitUntil([&] {
    const VisLook v = Vis(Screen());
    const int top = static_cast<int>(std::max_element(v.bar.begin(), v.bar.end()) - v.bar.begin());
    if (v.bar[top] < 4) return false;
    ++frames;
    ++tallest[top];
    if (std::abs(top - 53) <= 1) ++at_column;
    last = v;
    return frames >= 10;
  }, 8000, 60);
  ASSERT_GE(frames, 10) << "the analyser showed no bars";
  std::ostringstream seen;
  for (auto [col, n] : tallest) seen << col << "x" << n << " ";
  EXPECT_GE(at_column, 9) << "tallest columns seen: " << seen.str();
  const int top_bar = *std::max_element(last.bar.begin(), last.bar.end());
  for (int x = 0; x < kVisW; ++x)
    if (std::abs(x - 53) > 8) EXPECT_LE(last.bar[x] * 2, top_bar) << "column " << x;
  EXPECT_GT(last.peaks, 0) << "no peaks drawn";
  EXPECT_GT(last.back, 0) << "no background in viscolor.txt's first colour";
  const wt::Picture shot = Screen();
  if (!build_paths::Shots().empty() && !shot.Empty())
    wt::SaveBmp24(shot, build_paths::Shots() + L"player-analyser.bmp");

  const POINT vis{kVisLeft + 37, kVisTop + 8};
  Click(vis);
  EXPECT_TRUE(wt::WaitUntil([&] {
    const VisLook v = Vis(Screen());
    return v.scope > 30 && *std::max_element(v.bar.begin(), v.bar.end()) == 0;
  }, 3000, 50)) << "no oscilloscope after a click";
  EXPECT_EQ(IniValue("SKINS MAINFORM", "vis_mode"), "1");
  Click(vis);
  EXPECT_TRUE(wt::WaitUntil([&] {
    const VisLook v = Vis(Screen());
    return v.scope == 0 && v.peaks == 0 && *std::max_element(v.bar.begin(), v.bar.end()) == 0;
  }, 3000, 50)) << "the area still draws after the second click";
  EXPECT_EQ(IniValue("SKINS MAINFORM", "vis_mode"), "2");
  EndPlayer();
}

}  // namespace
