// Internet radio through the decoder's open_URL, against the local server of
// tests/wine/plugins/radio_server.py (127.0.0.1 only), played through the sound server's null
// sink. The script sets SONARELLE_RADIO (the server's base address) and SONARELLE_RADIO_LOG
// (one line per request the server received).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "tests/wine/plugins/plugin_driver_win.h"

#include <psapi.h>

namespace {

using pt::Decoder;

// What the server sends as StreamTitle, in this order, a new one every two seconds.
const char* const kTitles[] = {"Sonarelle Radio - First Tone", "Sonarelle Radio - Second Tone",
                               "Sonarelle Radio - Third Tone"};

std::string Base() { return wt::WideToAnsi(wt::Env(L"SONARELLE_RADIO")); }

// The server's request lines for one path, in order ("range=... icy=...").
std::vector<std::string> Requests(const std::string& path) {
  std::istringstream in(wt::ReadBytes(pt::EnvPath(L"SONARELLE_RADIO_LOG")));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(path + " ", 0) == 0) out.push_back(line.substr(path.size() + 1));
  return out;
}

void OpenUrl(const std::string& address) {
  Decoder& d = Decoder::Get();
  d.Stop();
  pt::Export<set_top_fn>(d.lib, "set_top")(0);
  pt::Export<open_url_fn>(d.lib, "open_URL")(address.c_str());
}

double Seconds(uint64_t from) { return (wt::PreciseNow() - from) / 1e7; }

// Polls as the shell does (get_time), until `done` or the timeout.
bool PollUntil(const std::function<bool(const pt::TimeReading&)>& done, DWORD timeout_ms) {
  return wt::WaitUntil([&] { return done(Decoder::Get().Time()); }, timeout_ms, 250);
}

// Resident memory: what Wine fills in from the system (it leaves the private count at 0).
SIZE_T ResidentBytes() {
  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
  return m.WorkingSetSize;
}

class DecoderRadio : public testing::Test {
 protected:
  void SetUp() override {
    if (wt::Env(L"SONARELLE_AUDIO") != L"pulse" || Base().empty())
      GTEST_SKIP() << "needs a sound server and the radio server (scripts/test.d/41-wine-radio)";
    ASSERT_NE(Decoder::Get().lib, nullptr);
  }
  void TearDown() override {
    if (Decoder::Get().lib) Decoder::Get().Stop();
  }
};

// A station's stream starts after its buffer fills, plays in real time, and its titles reach
// get_dis_name as they change; the decoder asked for the titles.
TEST_F(DecoderRadio, LiveStreamPlaysAndItsTitlesChange) {
  const std::string address = Base() + "/live.mp3";
  const uint64_t t0 = wt::PreciseNow();
  OpenUrl(address);
  EXPECT_LT(Seconds(t0), 0.3) << "open_URL waited on the network";
  ASSERT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 10000)) << "never started";
  const double started = Seconds(t0);
  std::vector<std::string> names;
  pt::TimeReading r;
  for (int i = 0; i < 28; ++i) {  // 7 s
    Sleep(250);
    r = Decoder::Get().Time();
    const std::string n = Decoder::Get().DisName(address);
    if (names.empty() || names.back() != n) names.push_back(n);
  }
  EXPECT_EQ(r.len, 0) << "a live stream has no length";
  EXPECT_NEAR(r.pos, (Seconds(t0) - started) * 1000, 1500) << "not in real time";
  std::string seen;
  for (const auto& n : names) seen += "[" + n + "] ";
  // Seven seconds show at least two of the titles, in the server's order.
  int matched = 0;
  size_t k = 0;
  for (const auto& n : names) {
    for (; k < std::size(kTitles) * 3; ++k)
      if (n == kTitles[k % 3]) { ++matched; ++k; break; }
  }
  EXPECT_GE(matched, 2) << seen;
  for (const auto& n : names) EXPECT_TRUE(n == kTitles[0] || n == kTitles[1] || n == kTitles[2]) << seen;
  const auto req = Requests("/live.mp3");
  ASSERT_FALSE(req.empty());
  EXPECT_NE(req.back().find("icy=1"), std::string::npos) << req.back();
}

// A stream that stops sending for four seconds goes on from where it was on the same
// connection, and the position moves again; a stream whose connection breaks is fetched again.
TEST_F(DecoderRadio, StalledAndDroppedStreamsGoOn) {
  struct Row { const char* path; size_t connections; } rows[] = {
      {"/stall.mp3", 1},  // 2 s burst + 2 s, then 4 s of nothing
      {"/drop.mp3", 2},   // cut after 4 s of audio, then a new connection
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const size_t before = Requests(row.path).size();
    const std::string address = Base() + row.path;
    OpenUrl(address);
    // Real time would be 12 s to play 12 s; the stall or the drop costs a few more.
    const bool went_on = PollUntil([](const pt::TimeReading& r) { return r.pos >= 12000; }, 30000);
    EXPECT_TRUE(went_on) << "stuck at " << Decoder::Get().Time().pos << " ms";
    std::string other;
    Decoder::Get().DisName(address, &other);
    EXPECT_EQ(other, "") << "gave up";
    EXPECT_EQ(Requests(row.path).size() - before, row.connections);
  }
}

// A station that goes away for good is tried again five times with growing pauses (0.5 s to
// 8 s), then playback stops with one message.
TEST_F(DecoderRadio, LostStationStopsWithOneMessageAfterFiveTries) {
  const std::string address = Base() + "/gone.mp3";
  const uint64_t t0 = wt::PreciseNow();
  OpenUrl(address);
  HWND box = pt::WaitForOwnDialog(L"did not come back after 5 tries", 40000);
  ASSERT_NE(box, nullptr);
  const double took = Seconds(t0);
  wt::PressButton(box, IDOK);
  ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(box); }, 5000, 20));
  EXPECT_EQ(Requests("/gone.mp3").size(), 6u) << "the first connection and five more";
  EXPECT_GE(took, 0.5 + 1 + 2 + 4 + 8) << "the pauses between tries";
  EXPECT_EQ(pt::WaitForOwnDialog(L"5 tries", 1500), nullptr) << "told twice";
}

// Hostile servers: metadata whose length lies, and redirects that never end. Each ends with a
// message; neither is followed further than the limits.
TEST_F(DecoderRadio, HostileStationsEndWithAMessage) {
  struct Row { const char* path; const wchar_t* message; const char* counted; size_t most; } rows[] = {
      {"/lying.mp3", L"damaged data", "/lying.mp3", 1},
      {"/loop-a.mp3", L"redirects too many times", "/loop-", 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const size_t before = Requests("/loop-a.mp3").size() + Requests("/loop-b.mp3").size() +
                          Requests("/lying.mp3").size();
    OpenUrl(Base() + row.path);
    HWND box = pt::WaitForOwnDialog(row.message, 15000);
    ASSERT_NE(box, nullptr);
    wt::PressButton(box, IDOK);
    // Until the box is gone the notice is still up, and the next row's message would be dropped.
    ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(box); }, 10000, 20));
    const size_t after = Requests("/loop-a.mp3").size() + Requests("/loop-b.mp3").size() +
                         Requests("/lying.mp3").size();
    EXPECT_LE(after - before, row.most);
    EXPECT_GE(after - before, 1u);
  }
}

// An endless stream sent as fast as the line allows fills the bounded buffer and no more.
TEST_F(DecoderRadio, EndlessFloodKeepsMemoryBounded) {
  OpenUrl(Base() + "/flood.mp3");
  ASSERT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 10000));
  Sleep(1000);
  const SIZE_T early = ResidentBytes();
  ASSERT_GT(early, 0u) << "no memory figure";
  Sleep(6000);
  const SIZE_T late = ResidentBytes();
  const double grew_kib = (static_cast<double>(late) - static_cast<double>(early)) / 1024;
  std::printf("radio memory: %.0f KiB resident at 1 s, %+.0f KiB over the next 6 s of a flood\n",
              early / 1024.0, grew_kib);
  // Six seconds of an unpaced local stream would be hundreds of megabytes if it were kept.
  EXPECT_LT(grew_kib, 4096);
}

// A plain MP3 file over HTTP: its length is known, and a connection broken halfway is resumed
// with a range request where it broke off; the file plays to its end.
TEST_F(DecoderRadio, FileOverHttpHasItsLengthAndResumesWithARange) {
  OpenUrl(Base() + "/file-drop.mp3");
  ASSERT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 10000));
  EXPECT_EQ(Decoder::Get().Time().len_text, "000:05");
  EXPECT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.len > 0 && r.pos >= r.len - 2; }, 15000))
      << "did not reach the end: " << Decoder::Get().Time().pos;
  const auto req = Requests("/file-drop.mp3");
  ASSERT_GE(req.size(), 2u);
  EXPECT_NE(req[req.size() - 1].find("range=bytes="), std::string::npos) << req.back();
  EXPECT_NE(req[req.size() - 2].find("range=-"), std::string::npos) << req[req.size() - 2];
}

// A station file lists a closed port first: the next entry plays. A local one works alike.
TEST_F(DecoderRadio, StationFilesPlayTheirFirstReachableStream) {
  const size_t before = Requests("/live.mp3").size();
  OpenUrl(Base() + "/station.pls");
  EXPECT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 15000));
  EXPECT_EQ(Requests("/live.mp3").size(), before + 1);
  Decoder::Get().Stop();
  wt::TempFolder dir(L"radio");
  ASSERT_TRUE(dir.Write(L"station.m3u", "#EXTM3U\r\n#EXTINF:-1,Test\r\n" + Base() + "/live.mp3\r\n"));
  Decoder::Get().PlayFile(wt::WideToAnsi(dir.Path(L"station.m3u")));
  EXPECT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 15000));
  EXPECT_EQ(Requests("/live.mp3").size(), before + 2);
}

// A server that takes the connection and never answers: stop, a new start and the next
// open_URL all return at once.
TEST_F(DecoderRadio, StopDuringAHangingConnectReturnsAtOnce) {
  const size_t before = Requests("/hang.mp3").size();
  uint64_t t = wt::PreciseNow();
  OpenUrl(Base() + "/hang.mp3");
  EXPECT_LT(Seconds(t), 0.3);
  ASSERT_TRUE(wt::WaitUntil([&] { return Requests("/hang.mp3").size() > before; }, 5000, 20));
  Sleep(200);
  t = wt::PreciseNow();
  Decoder::Get().Stop();
  const double stop_s = Seconds(t);
  OpenUrl(Base() + "/hang.mp3");
  ASSERT_TRUE(wt::WaitUntil([&] { return Requests("/hang.mp3").size() > before + 1; }, 5000, 20));
  t = wt::PreciseNow();
  pt::Export<open_url_fn>(Decoder::Get().lib, "open_URL")((Base() + "/live.mp3").c_str());
  const double switch_s = Seconds(t);
  std::printf("radio: stop during a hanging connect %.1f ms, a new address %.1f ms\n", stop_s * 1000,
              switch_s * 1000);
  EXPECT_LT(stop_s, 0.3);
  EXPECT_LT(switch_s, 0.3);
  EXPECT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 10000)) << "the new one";
}

// Plays the live stream for the recording phase of the script (SONARELLE_SOUND_PHASE=radio).
TEST(RadioSound, PlaysTheLiveStream) {
  if (wt::Env(L"SONARELLE_SOUND_PHASE") != L"radio") GTEST_SKIP() << "run by the test script";
  Decoder& d = Decoder::Get();
  ASSERT_NE(d.lib, nullptr);
  OpenUrl(Base() + "/live.mp3");
  ASSERT_TRUE(PollUntil([](const pt::TimeReading& r) { return r.pos > 0; }, 10000));
  Sleep(4000);
  EXPECT_GE(d.Time().pos, 3500);
  d.Stop();
}

// The recording of that phase (raw 16-bit stereo 44.1 kHz) holds the server's tone, 440 Hz:
// three seconds of sound in all, and one run long enough to count its pitch over a second (a
// heavily loaded machine may break the sound server's output once).
TEST(RadioSound, RecordingHoldsTheToneAtItsPitch) {
  const std::wstring file = pt::EnvPath(L"SONARELLE_RECORDING");
  if (file.empty() || wt::Env(L"SONARELLE_SOUND_PHASE") != L"radio-check") GTEST_SKIP() << "run by the test script";
  const std::string raw = wt::ReadBytes(file);
  std::vector<int16_t> s(raw.size() / 2);
  std::memcpy(s.data(), raw.data(), s.size() * 2);
  const size_t frames = s.size() / 2, rate = 44100, win = rate / 100;
  size_t best_from = 0, best_len = 0, from = 0, total = 0;
  bool in = false;
  for (size_t w = 0; w + win <= frames; w += win) {
    double sum = 0;
    for (size_t f = w; f < w + win; ++f) sum += static_cast<double>(s[2 * f]) * s[2 * f];
    const bool loud = std::sqrt(sum / win) > 300;
    if (loud) total += win;
    if (loud && !in) { from = w; in = true; }
    if ((!loud || w + 2 * win > frames) && in) {
      in = false;
      if (w - from > best_len) { best_len = w - from; best_from = from; }
    }
  }
  EXPECT_GE(total, 3 * rate) << "sound in all " << total * 1000 / rate << " ms";
  ASSERT_GE(best_len, 2 * rate) << "longest sound " << best_len * 1000 / rate << " ms";
  int crossings = 0;
  size_t first = 0, last = 0;
  const size_t a = best_from + rate / 2, b = best_from + best_len - rate / 2;
  for (size_t f = a + 1; f < b; ++f)
    if (s[2 * (f - 1)] < 0 && s[2 * f] >= 0) {
      if (!crossings) first = f;
      last = f;
      ++crossings;
    }
  ASSERT_GT(crossings, 100);
  const double hz = (crossings - 1) * static_cast<double>(rate) / (last - first);
  std::printf("radio recording: %.2f s of sound in all, %.2f s in one run at %.1f Hz\n",
              total / 44100.0, best_len / 44100.0, hz);
  EXPECT_NEAR(hz, 440.0, 3.0);
}

}  // namespace
