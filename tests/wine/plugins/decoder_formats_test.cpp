// Files the system's media decoders play (FLAC, AAC in MPEG-4, Ogg Vorbis, ...), made by the test
// script with flac and ffmpeg from a 5 s 440 Hz tone, driven through the decoder's exports and
// played for real through the sound server's null sink. Their pitch is checked from a recording
// of that sink (DecoderFormatSound below).
//   SONARELLE_FLAC  48 kHz, TITLE=夜曲 ARTIST=Sonarelle Tests
//   SONARELLE_M4A   AAC 44.1 kHz, title "Five Seconds AAC"
//   SONARELLE_OGG   Vorbis 22.05 kHz, title "Five Seconds Vorbis"
//   SONARELLE_WMA, SONARELLE_OPUS  WMA v2 44.1 kHz and Opus (48 kHz), titled the same way
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/wine/plugins/plugin_driver_win.h"
#include "tests/wine/plugins/position_clock_win.h"

namespace {

using pt::Decoder;
using pt::TimeReading;

std::string Fixture(const wchar_t* var) { return wt::WideToAnsi(pt::EnvPath(var)); }

struct Made {
  const char* note;
  const wchar_t* var;
  const char* dis_name;
};

const Made kMade[] = {
    {"FLAC", L"SONARELLE_FLAC", "Sonarelle Tests - \xE5\xA4\x9C\xE6\x9B\xB2"},
    {"AAC in MPEG-4", L"SONARELLE_M4A", "Sonarelle Tests - Five Seconds AAC"},
    {"Ogg Vorbis", L"SONARELLE_OGG", "Sonarelle Tests - Five Seconds Vorbis"},
    {"WMA", L"SONARELLE_WMA", "Sonarelle Tests - Five Seconds WMA"},
    {"Opus", L"SONARELLE_OPUS", "Sonarelle Tests - Five Seconds Opus"},
};

// The display name's UTF-8 literal in this process's ANSI code page, as the shell gets it.
std::string Ansi(const char* utf8) { return wt::WideToAnsi(wt::Utf8ToWide(utf8)); }

class DecoderFormats : public testing::Test {
 protected:
  void SetUp() override {
    if (wt::Env(L"SONARELLE_AUDIO") != L"pulse") GTEST_SKIP() << "needs a sound server";
    ASSERT_NE(Decoder::Get().lib, nullptr) << "decoder DLL did not load";
    for (const auto& m : kMade) ASSERT_FALSE(Fixture(m.var).empty()) << "the script made no " << m.note;
  }
  void TearDown() override {
    if (Decoder::Get().lib) Decoder::Get().Stop();
  }
  wt::TempFolder dir_{L"fmt"};
};

// What Wine here opens through the system, with the Debian GStreamer sets scripts/setup installs.
TEST_F(DecoderFormats, FilterListsWhatThisMachineOpens) {
  EXPECT_STREQ(pt::Export<get_filter_fn>(Decoder::Get().lib, "get_filter")(),
               "*.wav;*.mp3;*.flac;*.ogg;*.oga;*.opus;*.m4a;*.m4b;*.aac;*.wma;*.aif;*.aiff;");
}

TEST_F(DecoderFormats, TagsGiveTheDisplayNames) {
  Decoder& d = Decoder::Get();
  for (const auto& m : kMade) {
    SCOPED_TRACE(m.note);
    EXPECT_EQ(d.DisName(Fixture(m.var)), Ansi(m.dis_name));
  }
}

// Each file plays to its end in about real time, its length known from the start. The clock
// starts when play_file returns: a format's first file also loads the system's libraries.
TEST_F(DecoderFormats, PlayToTheEndInRealTimeWithTheirLength) {
  Decoder& d = Decoder::Get();
  for (const auto& m : kMade) {
    SCOPED_TRACE(m.note);
    d.PlayFile(Fixture(m.var));
    const uint64_t t0 = wt::PreciseNow();
    TimeReading r = d.Time();
    EXPECT_EQ(r.len_text, "000:05");
    EXPECT_GE(r.len, 4990);
    EXPECT_LE(r.len, 5100);
    uint64_t ended_at = 0;
    for (int tick = 0; tick < 40; ++tick) {  // up to 10 s
      Sleep(250);
      r = d.Time();
      if (r.len > 0 && r.pos >= r.len - 2) {
        ended_at = wt::PreciseNow();
        break;
      }
    }
    ASSERT_NE(ended_at, 0u) << "did not reach the end; last " << r.time_text << " pos " << r.pos;
    const double seconds = (ended_at - t0) / 1e7;
    // Real time, not faster and not stretched by much; a loaded machine may start a second late.
    EXPECT_GE(seconds, 4.7);
    EXPECT_LE(seconds, 7.5);
  }
}

TEST_F(DecoderFormats, SeekLandsWithinHalfASecond) {
  Decoder& d = Decoder::Get();
  auto fast_n = pt::Export<fast_n_fn>(d.lib, "fast_n");
  for (const auto& m : kMade) {
    SCOPED_TRACE(m.note);
    pt::SeekAndStepBack(d, Fixture(m.var), fast_n);
  }
}

// Damaged files of each format play nothing, report no length and keep their file names.
TEST_F(DecoderFormats, DamagedFilesPlayNothing) {
  std::string noise(20000, '\0');
  uint32_t x = 11;
  for (auto& c : noise) { x = x * 1664525 + 1013904223; c = static_cast<char>(x >> 24); }
  const std::string flac = wt::ReadBytes(pt::EnvPath(L"SONARELLE_FLAC"));
  const std::string m4a = wt::ReadBytes(pt::EnvPath(L"SONARELLE_M4A"));
  const std::string ogg = wt::ReadBytes(pt::EnvPath(L"SONARELLE_OGG"));
  const std::string wma = wt::ReadBytes(pt::EnvPath(L"SONARELLE_WMA"));
  ASSERT_GT(flac.size(), 10000u);
  // The FLAC's metadata blocks without a single frame after them.
  size_t first_frame = 4;
  for (bool last = false; !last && first_frame + 4 <= flac.size();) {
    const auto* h = reinterpret_cast<const uint8_t*>(flac.data() + first_frame);
    last = h[0] & 0x80;
    first_frame += 4 + (static_cast<size_t>(h[1]) << 16 | h[2] << 8 | h[3]);
  }
  ASSERT_LT(first_frame, flac.size());
  struct Bad { const char* note; const wchar_t* name; std::string bytes; const char* dis_name; } cases[] = {
      {"random bytes named .flac", L"noise.flac", noise, "noise"},
      {"FLAC cut inside its stream information", L"cut.flac", flac.substr(0, 30), "cut"},
      // Its tags are whole: they name it, as a damaged MP3's ID3 tag does.
      {"FLAC headers without audio", L"bare.flac", flac.substr(0, first_frame),
       "Sonarelle Tests - \xE5\xA4\x9C\xE6\x9B\xB2"},
      {"random bytes named .m4a", L"noise.m4a", noise, "noise"},
      {"MPEG-4 cut before its index", L"cut.m4a", m4a.substr(0, 3000), "cut"},
      {"random bytes named .ogg", L"noise.ogg", noise, "noise"},
      {"Ogg cut inside its first page", L"cut.ogg", ogg.substr(0, 40), "cut"},
      {"random bytes named .wma", L"noise.wma", noise, "noise"},
      {"WMA cut inside its header", L"cut.wma", wma.substr(0, 200), "cut"},
      {"0-byte .opus", L"empty.opus", "", "empty"},
  };
  Decoder& d = Decoder::Get();
  d.PlayFile(Fixture(L"SONARELLE_FLAC"));  // so "nothing" also means the previous one stopped
  Sleep(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ASSERT_TRUE(dir_.Write(c.name, c.bytes));
    const std::string path = wt::WideToAnsi(dir_.Path(c.name));
    const uint64_t t0 = wt::PreciseNow();
    d.PlayFile(path);
    // The system's decoders load their libraries at a format's first file: slower than ours.
    EXPECT_LT((wt::PreciseNow() - t0) / 10000, 5000u) << "play_file took too long";
    Sleep(400);
    TimeReading r = d.Time();
    EXPECT_EQ(r.len_text, "000:00");
    EXPECT_EQ(r.pos, 0);
    EXPECT_EQ(r.len, 0);
    EXPECT_EQ(d.DisName(path), Ansi(c.dis_name));
    d.Seek(1000);
    EXPECT_EQ(d.Time().pos, 0);
  }
}

// The file information box names the format the system decoded, its rate and the tags.
TEST_F(DecoderFormats, FileInformation) {
  HMODULE lib = Decoder::Get().lib;
  const std::string flac = Fixture(L"SONARELLE_FLAC");
  std::thread shown([&] { pt::Export<fileinfo_fn>(lib, "fileinfo")(flac.c_str()); });
  HWND box = pt::WaitForOwnDialog(L"Format:", 8000);
  std::wstring text = box ? wt::DialogText(box) : L"";
  if (box) wt::PressButton(box, IDOK);
  if (box) shown.join(); else shown.detach();
  ASSERT_NE(box, nullptr);
  for (const wchar_t* part : {L"Format: FLAC", L"Rate: 48000 Hz", L"Channels: 2", L"Length: 0:05",
                              L"Artist: Sonarelle Tests"})
    EXPECT_NE(text.find(part), std::wstring::npos) << part << " in " << wt::WideToAnsi(text);
  EXPECT_NE(text.find(wt::Utf8ToWide("Title: \xE5\xA4\x9C\xE6\x9B\xB2")), std::wstring::npos);
}

// Played one after another with silence between, recorded by the test script from the sink.
TEST(DecoderFormatSound, PlaysEachFormat) {
  if (wt::Env(L"SONARELLE_SOUND_PHASE") != L"formats") GTEST_SKIP() << "run by the test script";
  Decoder& d = Decoder::Get();
  ASSERT_NE(d.lib, nullptr);
  for (const wchar_t* var : {L"SONARELLE_FLAC", L"SONARELLE_M4A", L"SONARELLE_OGG"}) {
    d.PlayFile(Fixture(var));
    Sleep(1500);  // the length of each sound the script cuts from the recording
    EXPECT_GE(pt::WaitForPosition(d, [](int32_t p) { return p >= 1000; }, 3000).pos, 1000);
    d.Stop();
    Sleep(800);
  }
}

// Frequency from rising zero crossings of the left channel over frames [from, to).
double Hz(const std::vector<int16_t>& s, size_t from, size_t to, int rate) {
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t f = from + 1; f < to; ++f) {
    if (s[2 * (f - 1)] < 0 && s[2 * f] >= 0) {
      if (crossings++ == 0) first = f;
      last = f;
    }
  }
  return crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / (last - first) : 0;
}

TEST(DecoderFormatSound, RecordingHoldsEachAtItsPitch) {
  const std::wstring file = pt::EnvPath(L"SONARELLE_FORMAT_RECORDING");
  if (file.empty()) GTEST_SKIP() << "run by the test script";
  constexpr int kRate = 44100;
  const std::string raw = wt::ReadBytes(file);
  std::vector<int16_t> s(raw.size() / 2);
  std::memcpy(s.data(), raw.data(), s.size() * 2);
  const size_t frames = s.size() / 2, win = kRate / 100;
  // Sound where a 10 ms window of the left channel has an RMS above 40 (-58 dB); gaps under
  // 300 ms (a late buffer on a loaded machine, a decoder's silent priming) do not split a file.
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t w = 0; w + win <= frames; w += win) {
    double sum = 0;
    for (size_t f = w; f < w + win; ++f) sum += static_cast<double>(s[2 * f]) * s[2 * f];
    if (std::sqrt(sum / win) <= 40) continue;
    if (!runs.empty() && w - runs.back().second < static_cast<size_t>(kRate) * 3 / 10) runs.back().second = w + win;
    else runs.push_back({w, w + win});
  }
  std::vector<std::pair<size_t, size_t>> segments;
  for (auto r : runs)
    if (r.second - r.first > static_cast<size_t>(kRate)) segments.push_back(r);
  std::string found;
  for (auto r : runs) found += " " + std::to_string(r.first * 1000 / kRate) + "+" + std::to_string((r.second - r.first) * 1000 / kRate) + "ms";
  ASSERT_EQ(segments.size(), 3u) << "sound at" << found << " of " << frames * 1000 / kRate << " ms recorded";
  const char* names[] = {"FLAC 48 kHz", "AAC 44.1 kHz", "Vorbis 22.05 kHz"};
  for (int i = 0; i < 3; ++i) {
    const size_t mid = (segments[i].first + segments[i].second) / 2;
    EXPECT_NEAR(Hz(s, mid - kRate * 4 / 10, mid + kRate * 4 / 10, kRate), 440, 5) << names[i];
    const double seconds = (segments[i].second - segments[i].first) / static_cast<double>(kRate);
    EXPECT_GE(seconds, 1.2) << names[i];
    EXPECT_LE(seconds, 2.2) << names[i];
  }
}

}  // namespace
