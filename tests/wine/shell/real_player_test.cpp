// The player as shipped: Sonarelle.exe with Vexillo, our decoder and our now-playing tool in a
// program folder, playing generated 5 s files through a private sound server whose null sink
// keeps real time (scripts/test.d/40-wine-plugins sets it up and gives the files):
//   SONARELLE_AUDIO=pulse, SONARELLE_DECODER, SONARELLE_TOOL, SONARELLE_WAV (5 s 440 Hz),
//   SONARELLE_MP3_CBR (the same tone, lame 128 kbit/s, title "Five Seconds", artist
//   "Sonarelle Tests"). Without them the tests are skipped.
// The buttons and the position bar are clicked with SendInput; what plays is read from the skin's
// digits and position knob on the screen (a probe skin of solid colours) and from the tool's file.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include "tests/wine/shell/real_player_fixture_win.h"

namespace {

using namespace real_player;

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

  // Not faster than the sound itself; the end reaches the shell at once, or at its next poll.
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
  // server's last few milliseconds, so the hold counts from a knob that kept still for a
  // poll's length, however late a loaded machine runs that poll).
  int held_knob = KnobOffset(Screen());
  uint64_t still_from = wt::PreciseNow();
  wt::WaitUntil([&] {
    const int k = KnobOffset(Screen());
    if (k != held_knob) {
      held_knob = k;
      still_from = wt::PreciseNow();
    }
    return Seconds(still_from, wt::PreciseNow()) >= 1.2;
  }, 8000, 50);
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
  // 5 s track are: the shell polls once a second, so the knob's first move after the seek
  // comes up to a second later, well before the end.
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

  // From 0.5 s the remaining 4.5 s play out: the tool's file stops showing it as playing, or
  // (repeat is on and it is the only entry) its time starts again below where it had got.
  uint64_t left = 0;
  int furthest = -1;
  wt::WaitUntil([&] {
    const auto l = NowPlaying();
    int at = -1;
    if (l.size() >= 2 && l[1].size() >= 6 && l[1][3] == ':')
      at = std::atoi(l[1].substr(0, 3).c_str()) * 60 + std::atoi(l[1].substr(4, 2).c_str());
    const bool restarted = at >= 0 && furthest >= 0 && at < furthest;
    furthest = std::max(furthest, at);
    if (!ToolShows(kMp3Title, "playing") || restarted) {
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

// Names the code page cannot hold (a Latin accent, an emoji, Arabic on a Chinese system) play
// when given on the command line, the first to the starting player, the others through a
// second start: the file the tool names as playing is that very file (by its long name), and
// its time counts on.
TEST_F(RealPlayer, NamesOutsideTheCodePagePlayFromTheCommandLine) {
  const std::wstring names[] = {
      L"07 Na\u00efve Blues.wav",
      L"\xD83C\xDFB5 Tune.wav",  // U+1F3B5, a musical note
      L"\u0623\u063A\u0646\u064A\u0629.wav",  // Arabic for "song"
  };
  for (const std::wstring& name : names) {
    SCOPED_TRACE(testing::Message() << "name " << (&name - names));
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_WAV")), L"Music\\" + name));
    const std::wstring full = folder_.Path(L"Music\\" + name);
    if (&name == names) {
      StartPlayer(L"\"" + full + L"\"");
    } else {
      wt::Process second;
      ASSERT_TRUE(second.Start({folder_.Path(L"Sonarelle.exe"), L"\"" + full + L"\"", folder_.Root(), {}}));
      ASSERT_TRUE(second.WaitExit(15000));
    }
    auto long_form = [](const std::string& ansi) {
      wchar_t longer[MAX_PATH] = L"";
      GetLongPathNameW(wt::AnsiToWide(ansi).c_str(), longer, MAX_PATH);
      return std::wstring(longer);
    };
    std::vector<std::string> l;
    const bool playing = wt::WaitUntil([&] {
      l = NowPlaying();
      return l.size() >= 4 && l[2] == "playing" && l[1].compare(0, 6, "000:00") != 0 &&
             long_form(l[3]) == full;
    }, 10000, 50);
    EXPECT_TRUE(playing) << "not seen playing; the tool's file names "
                         << (l.size() >= 4 ? l[3] : std::string("nothing"));
  }
  EndPlayer();
}

// A real drag of the knob to three quarters of a 20 s file: the counter shows the time the knob
// points at as soon as it is let go (not the old time until the shell's next polls), and from
// there it counts on; neither the knob nor the time jumps back to where the drag began.
TEST_F(RealPlayer, AKnobDragShowsTheSoughtTimeAtOnce) {
  if (wt::Env(L"SONARELLE_LONG_WAV").empty()) GTEST_SKIP() << "needs SONARELLE_LONG_WAV (20 s)";
  ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_LONG_WAV")), L"Music\Long.wav"));
  constexpr double kLong = 20.0;
  StartPlayer();
  Insert({BaseAnsi() + "Music\Long.wav"});
  Click(kPlay);
  ASSERT_TRUE(wt::WaitUntil([&] { return ShownSeconds(Screen()) == 1; }, 10000, 30))
      << "the digits never reached 000:01";
  const int from = std::max(KnobOffset(Screen()), 0);
  const int to = static_cast<int>(0.75 * kTravel + 0.5);
  Click({kBarLeft + from + kKnobWidth / 2, kBarTop + 4}, kBarLeft + to + kKnobWidth / 2);
  const uint64_t released = wt::PreciseNow();
  int knob = -1, shown = -1;
  uint64_t shown_at = 0;
  double sought = 0;
  // The place asked for is where the released knob stands on the bar.
  wt::WaitUntil([&] {
    const wt::Picture pic = Screen();
    knob = KnobOffset(pic);
    if (knob < to - 3 || knob > to + 3) return false;
    sought = knob * kLong / kTravel;
    shown = ShownSeconds(pic);
    if (shown < static_cast<int>(sought) - 1 || shown > static_cast<int>(sought) + 1) return false;
    shown_at = wt::PreciseNow();
    return true;
  }, 3000, 10);
  ASSERT_NE(shown_at, 0u) << "after the release the knob stood at " << knob << " and the digits showed "
                          << shown << " s";
  const double took = Seconds(released, shown_at);
  printf("knob released at %.2f s of the track: %d s shown %.3f s after the release\n", sought,
         shown, took);
  EXPECT_LE(took, 0.5) << "the counter waited for the shell's polls";

  // Over the next polls the time goes on from there and the knob does not go back.
  int last = shown;
  const uint64_t watch = wt::PreciseNow();
  while (Seconds(watch, wt::PreciseNow()) < 2.5) {
    const wt::Picture pic = Screen();
    const int s = ShownSeconds(pic), k = KnobOffset(pic);
    if (s >= 0) {
      EXPECT_GE(s, last) << "the time went back after the seek";
      last = std::max(last, s);
    }
    if (k >= 0) EXPECT_GE(k, knob - 2) << "the knob went back after the seek";
    Sleep(30);
  }
  EXPECT_GE(last, static_cast<int>(sought) + 1) << "the time did not count on from the sought place";
  EndPlayer();
}

// Our decoder counts in milliseconds: the Right key seeks five seconds of it, not five
// milliseconds, and the time left (a click on the digits) is the song's 20 s less the time
// played, as the tool's file tells it, not a count of milliseconds read as seconds.
TEST_F(RealPlayer, TheSeekKeyAndTheTimeLeftCountInSecondsOfOurDecoder) {
  if (wt::Env(L"SONARELLE_LONG_WAV").empty()) GTEST_SKIP() << "needs SONARELLE_LONG_WAV (20 s)";
  ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(L"SONARELLE_LONG_WAV")), L"Music\\Long.wav"));
  StartPlayer();
  Insert({BaseAnsi() + "Music\\Long.wav"});
  Click(kPlay);
  ASSERT_TRUE(wt::WaitUntil([&] { return ShownSeconds(Screen()) == 1; }, 10000, 30))
      << "the digits never reached 000:01";
  Click({150, 7});  // the title bar: the main window takes the keys
  ASSERT_TRUE(wt::WaitUntil([&] { return GetForegroundWindow() == main_; }, 5000));
  const int before = ShownSeconds(Screen());
  INPUT key[2] = {};
  key[0].type = key[1].type = INPUT_KEYBOARD;
  key[0].ki.wVk = key[1].ki.wVk = VK_RIGHT;
  key[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, key, sizeof(INPUT));
  int after = -1;
  EXPECT_TRUE(wt::WaitUntil([&] {
    after = ShownSeconds(Screen());
    return after >= before + 4;
  }, 1500, 20)) << "Right moved the time from " << before << " s to " << after << " s";
  EXPECT_LE(after, before + 7);

  Click({kDigitLeft[2] + 4, kDigitTop + 6});  // time left
  int left = -1, played = -1;
  const bool adds_up = wt::WaitUntil([&] {
    const auto l = NowPlaying();
    left = ShownSeconds(Screen());
    const auto again = NowPlaying();
    if (l.size() < 2 || again.size() < 2 || l[1].size() < 6 || l[1] != again[1]) return false;
    played = std::atoi(l[1].substr(0, 3).c_str()) * 60 + std::atoi(l[1].substr(4, 2).c_str());
    return left >= 0 && std::abs(left + played - 20) <= 1;
  }, 3000, 30);
  EXPECT_TRUE(adds_up) << "time left " << left << " s with " << played << " s played of 20 s";
  printf("Right: %d s -> %d s; time left %d s with %d s played of 20 s\n", before, after, left,
         played);
  EndPlayer();
}

// A list of three as a user's library has them: an MP3 cut off after half a second of frames
// and filled with noise, random bytes named .mp3, and a good WAV. A real double-click on the
// first row: the first two are passed over and the third plays (its counter counts) within a
// few seconds, with no box on the screen at any time.
TEST_F(RealPlayer, ADamagedAndAnUnreadableMp3AreSkippedAndTheThirdPlays) {
  const std::string good = wt::ReadBytes(folder_.Path(L"Music\\Five.mp3"));
  ASSERT_GT(good.size(), 20000u);
  ASSERT_EQ(good.compare(0, 3, "ID3"), 0);
  const auto* b = reinterpret_cast<const uint8_t*>(good.data());
  const size_t tag = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  uint32_t x = 2026;
  auto noise = [&](size_t n) {
    std::string bytes;
    for (size_t i = 0; i < n; ++i) { x = x * 1664525 + 1013904223; bytes += static_cast<char>(x >> 24); }
    return bytes;
  };
  // 8000 bytes of 128 kbit/s frames are half a second.
  ASSERT_TRUE(folder_.Write(L"Music\\Broken.mp3", good.substr(0, tag + 8000) + noise(300000)));
  ASSERT_TRUE(folder_.Write(L"Music\\Noise.mp3", noise(300000)));
  StartPlayer();
  Insert({BaseAnsi() + "Music\\Broken.mp3", BaseAnsi() + "Music\\Noise.mp3", wav_});
  HWND list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 5000);
  ASSERT_TRUE(list && IsWindowVisible(list)) << "the playlist window does not show";
  const POINT at = PlaylistRowPoint(list, 0);
  SetCursorPos(at.x, at.y);
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dwFlags = in[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = in[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(4, in, sizeof(INPUT));
  const uint64_t clicked = wt::PreciseNow();

  bool box = false;
  uint64_t third_at = 0, counted_at = 0;
  int first_seen = -1;
  wt::WaitUntil([&] {
    if (!wt::TopWindows(player_.Id(), L"#32770").empty()) box = true;
    if (!ToolShows("Tone", "playing")) return false;
    if (!third_at) third_at = wt::PreciseNow();
    const int s = ShownSeconds(Screen());
    if (s < 0 || !ToolShows("Tone", "playing")) return false;
    if (first_seen < 0) first_seen = s;
    if (s > first_seen) counted_at = wt::PreciseNow();
    return counted_at != 0;
  }, 12000, 30);
  const auto now_playing = NowPlaying();
  std::string told;
  for (const std::string& line : now_playing) told += line + " | ";
  ASSERT_NE(third_at, 0u) << "the third entry never played; the tool's file says: " << told;
  ASSERT_NE(counted_at, 0u) << "the third entry's counter did not count";
  printf("the third entry played %.2f s after the double-click; its counter moved %.2f s later\n",
         Seconds(clicked, third_at), Seconds(third_at, counted_at));
  EXPECT_LE(Seconds(clicked, third_at), 4.0) << "the first two were not passed over at once";
  EXPECT_FALSE(box) << "a box showed";
  EXPECT_TRUE(wt::TopWindows(player_.Id(), L"#32770").empty()) << "a box is up";
  ASSERT_GE(now_playing.size(), 4u);
  EXPECT_EQ(now_playing[3], wav_) << "the tool's file names another file as playing";
  EndPlayer();
}

// Three files added and never played show their lengths in the playlist at once, read in the
// background: the runner made them with sox and lame as 73.5 s (lame 128 kbit/s), 7.5 s (WAV)
// and 182.5 s (lame VBR), which a player writes 1:13, 0:07 and 3:02.
TEST_F(RealPlayer, AddedFilesShowTheirLengthsWithoutPlaying) {
  const struct { const wchar_t* var; const wchar_t* name; const char* length; } files[] = {
      {L"SONARELLE_LEN_MP3_CBR", L"Music\\Seventy.mp3", "001:13"},
      {L"SONARELLE_LEN_WAV", L"Music\\Seven.wav", "000:07"},
      {L"SONARELLE_LEN_MP3_VBR", L"Music\\Three.mp3", "003:02"},
  };
  std::vector<std::string> paths;
  for (const auto& f : files) {
    if (wt::Env(f.var).empty()) GTEST_SKIP() << "needs the runner's files of known lengths";
    ASSERT_TRUE(folder_.Copy(wt::FromUnixPath(wt::Env(f.var)), f.name));
    paths.push_back(BaseAnsi() + wt::WideToAnsi(f.name));
  }
  StartPlayer();
  const uint64_t added = wt::PreciseNow();
  Insert(paths);
  HWND list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 5000);
  ASSERT_TRUE(list && IsWindowVisible(list)) << "the playlist window does not show";
  // A row's time text, read by the window into memory of the player's process.
  auto row_time = [&](int row) {
    constexpr UINT kMsgQueryTime = WM_APP + 0x54;  // Vexillo's diagnostics message
    void* remote = VirtualAllocEx(player_.Handle(), nullptr, 16, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    char text[16] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(list, kMsgQueryTime, row, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000, &n);
    SIZE_T got = 0;
    ReadProcessMemory(player_.Handle(), remote, text, sizeof text, &got);
    VirtualFreeEx(player_.Handle(), remote, 0, MEM_RELEASE);
    text[15] = '\0';
    return std::string(text);
  };
  std::vector<std::string> shown(3);
  const bool all = wt::WaitUntil([&] {
    for (int i = 0; i < 3; ++i) shown[i] = row_time(i);
    return shown[0] == files[0].length && shown[1] == files[1].length && shown[2] == files[2].length;
  }, 10000, 50);
  const double took = Seconds(added, wt::PreciseNow());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i], files[i].length) << "row " << i;
  ASSERT_TRUE(all);
  printf("lengths %s, %s, %s shown %.2f s after the files were added\n", shown[0].c_str(),
         shown[1].c_str(), shown[2].c_str(), took);
  // Nothing played to find them: the digits are hidden and the tool names nothing playing.
  EXPECT_LT(ShownSeconds(Screen()), 0) << "the main window shows a time";
  const auto l = NowPlaying();
  EXPECT_FALSE(l.size() >= 3 && l[2] == "playing") << "something plays";
  RECT r{};
  GetWindowRect(list, &r);
  const wt::Picture pic = wt::CaptureScreen(r);
  if (!build_paths::Shots().empty() && !pic.Empty())
    wt::SaveBmp24(pic, build_paths::Shots() + L"playlist-lengths.bmp");
  EndPlayer();
}

// A WAV of a million tiny chunks, added and played: the host window answers throughout. The
// machines running the tests are loaded; a lone late answer (over 100 ms, under 500 ms) is the
// scheduler's, while a walk of the chunks on the host's thread stalls it for seconds.
TEST_F(RealPlayer, MillionChunkWavLeavesTheWindowAnswering) {
  std::string wav;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i) & 0xFF); };
  wav = "RIFF....WAVEfmt ";
  put32(16);
  wav += std::string("\x01\x00\x02\x00", 4);
  put32(44100);
  put32(44100 * 4);
  wav += std::string("\x04\x00\x10\x00", 4);
  for (int i = 0; i < 1000000; ++i) { wav += "pad "; put32(0); }
  wav += "data";
  put32(44100 * 4);
  wav += std::string(44100 * 4, '\0');
  ASSERT_TRUE(folder_.Write(L"Music\\chunks.wav", wav));
  StartPlayer();
  const std::string path = BaseAnsi() + "Music\\chunks.wav";
  std::atomic<bool> done{false};
  std::atomic<int> late{0}, pings{0};
  std::atomic<uint64_t> worst{0};
  std::thread pinger([&] {
    while (!done) {
      const uint64_t t0 = wt::PreciseNow();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(host_, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result);
      const uint64_t ms = (wt::PreciseNow() - t0) / 10000;
      if (ms >= 100) ++late;
      ++pings;
      worst = std::max<uint64_t>(worst, ms);
      Sleep(10);
    }
  });
  Insert({path, wav_});
  Click(kPlay);
  Sleep(3000);  // a start, the decoder's refusal, the move to the next entry
  done = true;
  pinger.join();
  EXPECT_LE(late, 2) << late << " of " << pings << " answers took 100 ms or more";
  EXPECT_LT(worst, 500u) << "the host window stalled";
  printf("WM_NULL: %d of %d answers at 100 ms or more, worst %llu ms\n", late.load(), pings.load(),
         static_cast<unsigned long long>(worst.load()));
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
