// The decoder plug-in driven through its exports as the shell drives it, playing for real
// through a sound server's null sink (a real-time clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/unit/decoder/media_fixture.h"
#include "tests/wine/plugins/plugin_driver_win.h"
#include "tests/wine/plugins/position_clock_win.h"

namespace {

using pt::Decoder;
using pt::TimeReading;

class DecoderPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (wt::Env(L"SONARELLE_AUDIO") != L"pulse") GTEST_SKIP() << "needs a sound server";
    ASSERT_NE(Decoder::Get().lib, nullptr) << "decoder DLL did not load";
  }
  void TearDown() override {
    if (Decoder::Get().lib) Decoder::Get().Stop();
  }
  std::string Fixture(const std::wstring& name, const std::string& bytes) {
    EXPECT_TRUE(dir_.Write(name, bytes));
    return wt::WideToAnsi(dir_.Path(name));
  }
  wt::TempFolder dir_{L"dec"};
};

// Saves a picture of a dialog for people to look at (the test script makes PNG files of them).
void Shot(HWND window, const wchar_t* name) {
  const std::wstring dir = pt::EnvPath(L"PLUGIN_SHOTS");
  if (dir.empty() || !window) return;
  Sleep(300);  // let it paint
  // From the screen: the dialog's controls are child windows, which PrintWindow leaves out.
  SetForegroundWindow(window);
  RECT r{};
  GetWindowRect(window, &r);
  wt::SaveBmp24(wt::CaptureScreen(r), dir + L"\\" + name);
}

std::string Mp3(const wchar_t* var) { return wt::WideToAnsi(pt::EnvPath(var)); }

struct Track {
  const char* note;
  std::string path;
  const char* len_text;
  int len_min, len_max;  // milliseconds
};

// A 5 s file plays to its end in about real time; the time texts count up second by second,
// as the shell's once-a-second poll sees them, and the end reads as position = length. An MP3's
// length is that of the 5 s tone lame was given: its delay and padding are not counted.
TEST_F(DecoderPlay, FiveSecondFilesPlayToTheEndInRealTime) {
  const Track tracks[] = {
      {"WAV 16-bit stereo", Fixture(L"tone.wav", pt::ToneWav(2, 44100, 16, 5000)), "000:05", 5000, 5000},
      {"MP3 CBR (lame)", Mp3(L"SONARELLE_MP3_CBR"), "000:05", 4995, 5005},
  };
  Decoder& d = Decoder::Get();
  for (const auto& t : tracks) {
    SCOPED_TRACE(t.note);
    const uint64_t t0 = wt::PreciseNow();
    d.PlayFile(t.path);
    std::vector<std::string> seen;
    TimeReading r;
    uint64_t ended_at = 0;
    for (int tick = 0; tick < 40; ++tick) {  // up to 10 s
      Sleep(250);
      r = d.Time();
      if (seen.empty() || seen.back() != r.time_text) seen.push_back(r.time_text);
      if (r.len > 0 && r.pos == r.len) {
        ended_at = wt::PreciseNow();
        break;
      }
    }
    ASSERT_NE(ended_at, 0u) << "did not reach the end; last " << r.time_text << " pos " << r.pos;
    const double seconds = (ended_at - t0) / 1e7;
    EXPECT_GE(seconds, t.len_min / 1000.0 - 0.3);
    EXPECT_LE(seconds, t.len_max / 1000.0 + 1.5);
    EXPECT_EQ(r.len_text, t.len_text);
    EXPECT_GE(r.len, t.len_min);
    EXPECT_LE(r.len, t.len_max);
    const std::vector<std::string> counted = {"000:00", "000:01", "000:02", "000:03", "000:04", "000:05"};
    EXPECT_EQ(seen, counted);
  }
}

TEST_F(DecoderPlay, PauseHoldsThePositionAndResumeGoesOn) {
  Decoder& d = Decoder::Get();
  d.PlayFile(Fixture(L"pause.wav", pt::ToneWav(2, 48000, 16, 5000)));
  ASSERT_GE(pt::WaitForPosition(d, [](int32_t p) { return p >= 700; }, 5000).pos, 700)
      << "never played";
  d.Pause();
  const pt::Mark p1 = pt::MarkNow(d);
  const pt::Mark p2 = pt::HoldFor(d, 1500);
  EXPECT_NEAR(p2.pos, p1.pos, 100) << "moved while paused, over " << pt::MsBetween(p1, p2) << " ms";
  // Resumed, it goes on from where it held, no faster than the clock.
  d.Play();
  const pt::Mark resumed = pt::MarkNow(d);
  int32_t lowest = 0;
  const pt::Mark p3 =
      pt::WaitForPosition(d, [&](int32_t p) { return p >= p2.pos + 600; }, 5000, &lowest);
  EXPECT_GE(p3.pos - p2.pos, 600) << "did not go on after the pause";
  EXPECT_GE(lowest, p2.pos - 100) << "resumed from elsewhere";
  EXPECT_LE(p3.pos - p2.pos, 1.5 * pt::MsBetween(resumed, p3) + 100) << "ran ahead of the clock";
  // A seek while paused moves the position and stays paused until resumed.
  d.Pause();
  d.Seek(3500);
  const pt::Mark landed =
      pt::WaitForPosition(d, [](int32_t p) { return p >= 3400 && p <= 3600; }, 3000);
  EXPECT_NEAR(landed.pos, 3500, 100) << "the seek while paused did not land";
  EXPECT_NEAR(pt::HoldFor(d, 700).pos, 3500, 100) << "played on after a seek while paused";
  d.Play();
  const pt::Mark play = pt::MarkNow(d);
  const pt::Mark on =
      pt::WaitForPosition(d, [](int32_t p) { return p >= 3800; }, 5000, &lowest);
  EXPECT_GE(on.pos, 3800) << "did not go on after the seek";
  EXPECT_GE(lowest, 3400) << "resumed from elsewhere than the sought place";
  EXPECT_LE(on.pos - 3500, 1.5 * pt::MsBetween(play, on) + 500) << "ran ahead of the clock";
}

// A seek by the position bar lands within half a second, as does a step by fast_n; from either
// the file plays on.
TEST_F(DecoderPlay, SeekLandsWithinHalfASecond) {
  const std::string files[] = {Fixture(L"seek.wav", pt::ToneWav(1, 22050, 16, 5000)),
                               Mp3(L"SONARELLE_MP3_CBR"), Mp3(L"SONARELLE_MP3_VBR")};
  Decoder& d = Decoder::Get();
  auto fast_n = pt::Export<fast_n_fn>(d.lib, "fast_n");
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    pt::SeekAndStepBack(d, f, fast_n);
  }
}

// A seek at or past the end ends the track within a second: position = length, as after the
// last sample, and a fresh start plays again (the knob dragged to the bar's right end).
TEST_F(DecoderPlay, SeekAtOrPastTheEndEndsTheTrack) {
  struct Row {
    const char* note;
    std::string path;
    int beyond_ms;  // how far past the length the seek asks
  };
  const Row rows[] = {
      {"WAV, at the end", Fixture(L"end.wav", pt::ToneWav(2, 44100, 16, 5000)), 0},
      {"WAV, past the end", Fixture(L"past.wav", pt::ToneWav(2, 44100, 16, 5000)), 3000},
      {"MP3 CBR, at the end", Mp3(L"SONARELLE_MP3_CBR"), 0},
      {"MP3 VBR, past the end", Mp3(L"SONARELLE_MP3_VBR"), 3000},
  };
  Decoder& d = Decoder::Get();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    d.PlayFile(r.path);
    ASSERT_GT(pt::WaitForPosition(d, [](int32_t p) { return p > 0; }, 5000).pos, 0)
        << "never played";
    const int32_t len = d.Time().len;
    ASSERT_GE(len, 4995);
    const uint64_t t0 = wt::PreciseNow();
    d.Seek(len + r.beyond_ms);
    const bool ended = wt::WaitUntil([&] { return d.Time().pos == len; }, 3000, 10);
    ASSERT_TRUE(ended) << "still at " << d.Time().pos << " of " << len;
    EXPECT_LT((wt::PreciseNow() - t0) / 10000, 1000u) << "the end took a second or more";
    EXPECT_EQ(pt::HoldFor(d, 300).pos, len) << "the end must hold";
    d.PlayFile(r.path);
    const pt::Mark again = pt::WaitForPosition(d, [](int32_t p) { return p > 0; }, 5000);
    EXPECT_GT(again.pos, 0) << "a new start after the end plays";
    EXPECT_LT(again.pos, 1000);
    d.Stop();
  }
}

struct OddWav {
  const char* note;
  int channels, rate, bits, ms;
  const char* len_text;
};

// Every depth and layout the decoder takes plays at its own rate: one second in, a second of
// the file has gone by.
TEST_F(DecoderPlay, EveryDepthAndRatePlays) {
  const OddWav cases[] = {
      {"8-bit mono 8 kHz", 1, 8000, 8, 2000, "000:02"},
      {"24-bit stereo 96 kHz", 2, 96000, 24, 3000, "000:03"},
      {"32-bit mono 11.025 kHz", 1, 11025, 32, 2000, "000:02"},
  };
  Decoder& d = Decoder::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    d.PlayFile(Fixture(L"odd.wav", pt::ToneWav(c.channels, c.rate, c.bits, c.ms)));
    const pt::Mark a = pt::WaitForPosition(d, [](int32_t p) { return p >= 300; }, 5000);
    ASSERT_GE(a.pos, 300) << "never played";
    const pt::Mark b = pt::WaitForPosition(d, [&](int32_t p) { return p >= a.pos + 800; }, 5000);
    TimeReading r = d.Time();
    EXPECT_EQ(r.len_text, c.len_text);
    EXPECT_EQ(r.len, c.ms);
    // A second of the file per second of the clock, give or take what a loaded machine costs:
    // the position is what the device played, and a starved sound server plays late (seen at
    // 0.59 with two Wine runs at once). Read at twice its rate, or 24-bit samples read as
    // 16-bit, a file runs 1.5 to 2 times as fast.
    const double pace = (b.pos - a.pos) / pt::MsBetween(a, b);
    EXPECT_GE(pace, 0.45) << b.pos - a.pos << " ms of the file in " << pt::MsBetween(a, b) << " ms";
    EXPECT_LE(pace, 1.4) << b.pos - a.pos << " ms of the file in " << pt::MsBetween(a, b) << " ms";
    d.Stop();
  }
}

struct BadFile {
  const char* note;
  const wchar_t* name;
  std::string bytes;
  const char* dis_name;
};

// Bad files play nothing, report "000:00" and give the call back at once.
TEST_F(DecoderPlay, BadFilesPlayNothing) {
  std::string truncated = pt::ToneWav(2, 44100, 16, 1000).substr(0, 30);
  std::string lying = pt::ToneWav(2, 44100, 16, 1000);
  lying[22] = 0;  // zero channels
  std::string noise(20000, '\0');
  uint32_t x = 7;
  for (auto& c : noise) { x = x * 1664525 + 1013904223; c = static_cast<char>(x >> 24); }
  const BadFile cases[] = {
      {"0-byte file", L"empty.wav", "", "empty"},
      {"random bytes named .mp3", L"noise.mp3", noise, "noise"},
      {"WAV cut inside its header", L"cut.wav", truncated, "cut"},
      {"WAV whose header lies", L"lying.wav", lying, "lying"},
  };
  Decoder& d = Decoder::Get();
  // A good file plays first, so "nothing" also means the previous one stopped.
  d.PlayFile(Fixture(L"before.wav", pt::ToneWav(2, 44100, 16, 3000)));
  Sleep(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const std::string path = Fixture(c.name, c.bytes);
    const uint64_t t0 = wt::PreciseNow();
    d.PlayFile(path);
    EXPECT_LT((wt::PreciseNow() - t0) / 10000, 1000u) << "play_file took too long";
    Sleep(600);
    TimeReading r = d.Time();
    EXPECT_EQ(r.time_text, "000:00");
    EXPECT_EQ(r.len_text, "000:00");
    EXPECT_EQ(r.pos, 0);
    EXPECT_EQ(r.len, 0);
    EXPECT_EQ(d.DisName(path), c.dis_name);
    d.Seek(1000);  // seeking nothing changes nothing
    EXPECT_EQ(d.Time().pos, 0);
  }
}

// Own message boxes on screen, by a part of their text.
int OwnBoxes(const std::wstring& part) {
  int n = 0;
  for (HWND w : wt::TopWindows(GetCurrentProcessId(), L"#32770"))
    if (IsWindowVisible(w) && wt::DialogText(w).find(part) != std::wstring::npos) ++n;
  return n;
}

// A missing local file is said to be missing, once, and never taken for a network address,
// also when it comes through open_URL (the shell sends a path it cannot find there); the box
// waits aside while the next file plays.
TEST_F(DecoderPlay, MissingFileIsSaidOnceAndNeverAsAnAddress) {
  Decoder& d = Decoder::Get();
  auto open_url = pt::Export<open_url_fn>(d.lib, "open_URL");
  const std::string gone = wt::WideToAnsi(dir_.Path(L"gone away.mp3"));
  d.PlayFile(gone);
  EXPECT_EQ(d.Time().len_text, "000:00");
  HWND box = pt::WaitForOwnDialog(L"gone away.mp3", 5000);
  ASSERT_NE(box, nullptr) << "nothing said about the missing file";
  EXPECT_NE(wt::DialogText(box).find(wt::Utf8ToWide("找不到文件")), std::wstring::npos);
  d.Stop();
  open_url(gone.c_str());
  d.PlayFile(gone);
  d.PlayFile(Fixture(L"after.wav", pt::ToneWav(2, 44100, 16, 3000)));
  EXPECT_GE(pt::WaitForPosition(d, [](int32_t p) { return p >= 200; }, 5000).pos, 200)
      << "the next file did not play while the box was up";
  EXPECT_EQ(OwnBoxes(L"gone away.mp3"), 1) << "boxes piled up";
  EXPECT_EQ(OwnBoxes(wt::Utf8ToWide("网络")), 0) << "a local file was called an address";
  wt::PressButton(box, IDOK);
  // Gone, not only hidden: until then the notice is still up and later ones are dropped (with
  // no window manager, Wine takes a while over hiding a box).
  EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindow(box); }, 10000));
}

// A damaged MP3 (0.5 s of frames, then noise) reports the length of its frames, not of its
// bytes, and reaches its end (position = length) soon after that half second.
TEST_F(DecoderPlay, DamagedMp3ReportsItsRealLengthAndEnds) {
  const std::string good = wt::ReadBytes(pt::EnvPath(L"SONARELLE_MP3_CBR"));
  ASSERT_GT(good.size(), 20000u);
  const auto* b = reinterpret_cast<const uint8_t*>(good.data());
  ASSERT_EQ(good.compare(0, 3, "ID3"), 0);
  const size_t tag = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  // 128 kbit/s: 8000 bytes are half a second.
  std::string damaged = good.substr(0, tag + 8000);
  uint32_t x = 99;
  for (int i = 0; i < 300000; ++i) { x = x * 1664525 + 1013904223; damaged += static_cast<char>(x >> 24); }
  Decoder& d = Decoder::Get();
  const std::string path = Fixture(L"damaged.mp3", damaged);
  const uint64_t t0 = wt::PreciseNow();
  d.PlayFile(path);
  TimeReading r = d.Time();
  EXPECT_GE(r.len, 400);
  EXPECT_LE(r.len, 600);
  EXPECT_EQ(r.len_text, "000:00");
  uint64_t ended_at = 0;
  wt::WaitUntil([&] {
    r = d.Time();
    if (r.len > 0 && r.pos == r.len) ended_at = wt::PreciseNow();
    return ended_at != 0;
  }, 5000, 20);
  ASSERT_NE(ended_at, 0u) << "never ended; pos " << r.pos << " of " << r.len;
  EXPECT_LE((ended_at - t0) / 1e7, 1.5);
}

// A WAV of a million tiny chunks before its samples is refused at once, not walked chunk by
// chunk on the caller's thread.
TEST_F(DecoderPlay, MillionChunkWavIsRefusedAtOnce) {
  fixture::Bytes c;
  fixture::Chunk(c, "fmt ", fixture::FmtPcm(2, 44100, 16));
  for (int i = 0; i < 1000000; ++i) fixture::Chunk(c, "pad ", {});
  fixture::Chunk(c, "data", fixture::Tone(2, 44100, 16, 1000));
  const fixture::Bytes riff = fixture::Riff(c);
  const std::string path = Fixture(L"chunks.wav", std::string(riff.begin(), riff.end()));
  Decoder& d = Decoder::Get();
  for (int round = 0; round < 2; ++round) {
    const uint64_t t0 = wt::PreciseNow();
    d.PlayFile(path);
    d.DisName(path);
    EXPECT_LT((wt::PreciseNow() - t0) / 10000, 100u) << "play_file and get_dis_name took too long";
    EXPECT_EQ(d.Time().len, 0);
  }
}

// Display names: the tags when present, else the file name without extension (also for a
// Chinese file name in the ANSI code page).
TEST_F(DecoderPlay, DisplayNames) {
  Decoder& d = Decoder::Get();
  EXPECT_EQ(d.DisName(Mp3(L"SONARELLE_MP3_CBR")), "Sonarelle Tests - Five Seconds");
  const std::string chinese = Fixture(wt::Utf8ToWide("\xE5\xA4\x9C\xE6\x9B\xB2.wav"), pt::ToneWav(1, 8000, 16, 1000));
  EXPECT_EQ(d.DisName(chinese), wt::WideToAnsi(wt::Utf8ToWide("\xE5\xA4\x9C\xE6\x9B\xB2")));
  d.PlayFile(chinese);
  wt::WaitUntil([&] { return d.Time().len > 0; }, 3000);
  EXPECT_EQ(d.Time().len_text, "000:01");
}

TEST_F(DecoderPlay, VbrLengthComesFromTheXingHeader) {
  Decoder& d = Decoder::Get();
  d.PlayFile(Mp3(L"SONARELLE_MP3_VBR"));
  wt::WaitUntil([&] { return d.Time().len > 0; }, 3000);
  TimeReading r = d.Time();
  EXPECT_EQ(r.len_text, "000:05");
  EXPECT_GE(r.len, 5000);
  EXPECT_LE(r.len, 5100);
}

TEST(DecoderExports, EveryExportOfTheInterfaceIsThere) {
  HMODULE lib = Decoder::Get().lib;
  ASSERT_NE(lib, nullptr);
  const char* names[] = {"get_bsf", "get_filter", "get_sm", "aboutform", "preferences",
                         "player_create", "play_file", "open_URL", "set_play", "set_pause",
                         "set_stop", "get_time", "set_position", "set_vol", "set_bal_left",
                         "set_bal_right", "set_bal_mid", "fast_n", "get_dis_name", "set_top",
                         "get_windows_zt", "get_formvisible", "set_windows_size",
                         "is_cur_dis_windows", "set_disform_wz", "fileinfo", "player_free"};
  for (const char* n : names) EXPECT_NE(GetProcAddress(lib, n), nullptr) << n;
  EXPECT_STREQ(pt::Export<get_bsf_fn>(lib, "get_bsf")(), "QUOR INPUT LIB");
  // The system's formats follow ours (DecoderFormats.FilterListsWhatThisMachineOpens).
  EXPECT_EQ(std::string(pt::Export<get_filter_fn>(lib, "get_filter")()).substr(0, 12), "*.wav;*.mp3;");
  EXPECT_EQ(pt::Export<get_windows_zt_fn>(lib, "get_windows_zt")(), 0);
  EXPECT_EQ(pt::Export<get_formvisible_fn>(lib, "get_formvisible")(), 0);
  // An address of another scheme is declined, saying so: nothing plays, the length stays unknown.
  pt::Export<open_url_fn>(lib, "open_URL")("ftp://127.0.0.1:9/stream.mp3");
  EXPECT_EQ(Decoder::Get().Time().len_text, "000:00");
  HWND box = pt::WaitForOwnDialog(L"http:// and https:// addresses only", 5000);
  ASSERT_NE(box, nullptr) << "declined without saying so";
  wt::PressButton(box, IDOK);
}

// The file information box names format, rate, channels, bit rate, length and tags.
TEST(DecoderDialogs, FileInformation) {
  HMODULE lib = Decoder::Get().lib;
  ASSERT_NE(lib, nullptr);
  const std::string mp3 = wt::WideToAnsi(pt::EnvPath(L"SONARELLE_MP3_CBR"));
  std::thread shown([&] { pt::Export<fileinfo_fn>(lib, "fileinfo")(mp3.c_str()); });
  HWND box = pt::WaitForOwnDialog(L"Format:", 5000);
  std::wstring text = box ? wt::DialogText(box) : L"";
  Shot(box, L"decoder-fileinfo.bmp");
  if (box) wt::PressButton(box, IDOK);
  if (box) shown.join(); else shown.detach();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(text.find(L"VBR"), std::wstring::npos) << "a constant bit rate file called VBR";
  for (const wchar_t* part : {L"Format: MP3", L"Rate: 44100 Hz", L"Channels: 2", L"Bit rate: 128 kbit/s",
                              L"Length: 0:05", L"Title: Five Seconds", L"Artist: Sonarelle Tests"})
    EXPECT_NE(text.find(part), std::wstring::npos) << part << " in " << wt::WideToAnsi(text);
}

// The preferences dialog keeps the output buffer length beside the plug-in; a value outside
// 50-2000 ms is refused with a message and the dialog stays.
TEST(DecoderDialogs, PreferencesKeepTheBufferLength) {
  Decoder& d = Decoder::Get();
  ASSERT_NE(d.lib, nullptr);
  std::thread shown([&] { pt::Export<preferences_fn>(d.lib, "preferences")(); });
  HWND dlg = pt::WaitForOwnDialog(L"", 5000, 100);
  if (!dlg) shown.detach();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(GetDlgItemInt(dlg, 100, nullptr, FALSE), 300u);  // the default
  Shot(dlg, L"decoder-preferences.bmp");
  SetDlgItemInt(dlg, 100, 10, FALSE);
  PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  HWND refusal = pt::WaitForOwnDialog(L"50 to 2000 ms", 5000);
  EXPECT_NE(refusal, nullptr) << "10 ms was not refused";
  if (refusal) wt::PressButton(refusal, IDOK);
  Sleep(200);
  SetDlgItemInt(dlg, 100, 500, FALSE);
  PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  shown.join();
  EXPECT_EQ(wt::IniValue(d.dir + L"SonarelleAudio.ini", "Output", "BufferMs"), "500");
  wt::IniWrite(d.dir + L"SonarelleAudio.ini", "Output", "BufferMs", "300");
}

// Without any audio device the decoder says so once and reports nothing playing; it never
// hangs the caller. Run by the test script in a process without a sound server.
TEST(DecoderNoDevice, SaysSoAndPlaysNothing) {
  if (wt::Env(L"SONARELLE_AUDIO") != L"none") GTEST_SKIP() << "needs a machine without sound";
  Decoder& d = Decoder::Get();
  ASSERT_NE(d.lib, nullptr);
  wt::TempFolder dir(L"nodev");
  ASSERT_TRUE(dir.Write(L"tone.wav", pt::ToneWav(2, 44100, 16, 3000)));
  const std::string path = wt::WideToAnsi(dir.Path(L"tone.wav"));
  for (int round = 0; round < 2; ++round) {
    const uint64_t t0 = wt::PreciseNow();
    d.PlayFile(path);
    EXPECT_LT((wt::PreciseNow() - t0) / 10000, 2000u);
    TimeReading r = d.Time();
    EXPECT_EQ(r.len_text, "000:00");
    EXPECT_EQ(r.pos, 0);
    std::string other;
    d.DisName(path, &other);
    EXPECT_EQ(other, "no audio device");
  }
  HWND box = pt::WaitForOwnDialog(L"No audio output device", 5000);
  ASSERT_NE(box, nullptr) << "no message about the missing device";
  wt::PressButton(box, IDOK);
  Sleep(500);
  EXPECT_EQ(pt::WaitForOwnDialog(L"No audio output device", 300), nullptr) << "said more than once";
}

// A notice's box keeps its code loaded: the shell may free the plug-in while the box is up,
// and dismissing it afterwards must not run code that is gone.
TEST(DecoderNotice, DismissedAfterThePlugInIsFreed) {
  wt::TempFolder dir(L"notice");
  ASSERT_TRUE(dir.Copy(pt::EnvPath(L"SONARELLE_DECODER"), L"NoticeCopy.dll"));
  const std::wstring dll = dir.Path(L"NoticeCopy.dll");
  HMODULE lib = LoadLibraryW(dll.c_str());
  ASSERT_NE(lib, nullptr);
  const std::string gone = wt::WideToAnsi(dir.Path(L"freed while shown.wav"));
  pt::Export<play_file_fn>(lib, "play_file")(gone.c_str());
  HWND box = pt::WaitForOwnDialog(L"freed while shown.wav", 5000);
  ASSERT_NE(box, nullptr) << "no notice";
  pt::Export<player_free_fn>(lib, "player_free")();
  FreeLibrary(lib);
  EXPECT_NE(GetModuleHandleW(dll.c_str()), nullptr) << "freed under the box";
  wt::PressButton(box, IDOK);
  EXPECT_TRUE(wt::WaitUntil([&] { return GetModuleHandleW(dll.c_str()) == nullptr; }, 5000))
      << "the library stays loaded after the box is gone";
}

}  // namespace

// ---- the optional stream exports ----

namespace {

// The frequency of a tone in `s`, from the first to the last rising zero crossing (interpolated).
double MeasuredHz(const std::vector<int16_t>& s, int rate) {
  double first = -1, last = -1;
  int periods = -1;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double t = (i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = t;
      last = t;
      ++periods;
    }
  }
  return periods > 0 ? periods * rate / (last - first) : 0;
}

}  // namespace

// While the lame MP3 (128 kbit/s, 44.1 kHz, stereo) plays, the decoder reports what it is and
// hands over the last 576 samples played: a 440 Hz tone, mixed to mono. Paused or stopped, it
// hands over none, and stopped it reports nothing playing.
TEST_F(DecoderPlay, StreamInfoAndTheSamplesPlayed) {
  Decoder& d = Decoder::Get();
  auto info = pt::Export<get_stream_info_fn>(d.lib, "get_stream_info");
  auto samples = pt::Export<get_vis_samples_fn>(d.lib, "get_vis_samples");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(samples, nullptr);
  d.PlayFile(Mp3(L"SONARELLE_MP3_CBR"));
  ASSERT_GE(pt::WaitForPosition(d, [](int32_t p) { return p >= 300; }, 5000).pos, 300)
      << "never played";
  int32_t kbps = 0, rate = 0, channels = 0;
  ASSERT_EQ(info(&kbps, &rate, &channels), 1);
  EXPECT_EQ(kbps, 128);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(channels, 2);
  std::vector<int16_t> s(576);
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_EQ(samples(s.data(), 576), 576);
    EXPECT_NEAR(MeasuredHz(s, 44100), 440.0, 440.0 * 0.03) << "frame " << frame;
    // The tone is at half of full scale (-6 dB); lame keeps its level within a few per cent.
    const int16_t peak = *std::max_element(s.begin(), s.end());
    EXPECT_GT(peak, 13000);
    EXPECT_LT(peak, 19000);
    Sleep(40);
  }
  EXPECT_EQ(samples(s.data(), 100), 100) << "fewer asked, fewer given";
  d.Pause();
  EXPECT_EQ(samples(s.data(), 576), 0) << "samples while paused";
  d.Stop();
  kbps = rate = channels = -7;
  EXPECT_EQ(info(&kbps, &rate, &channels), 0);
  EXPECT_EQ(kbps, -7) << "written while nothing plays";
  EXPECT_EQ(samples(s.data(), 576), 0);
}
