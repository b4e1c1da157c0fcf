#include "tests/wine/plugins/plugin_driver_win.h"

#include <gtest/gtest.h>

#include "tests/unit/decoder/media_fixture.h"

namespace pt {

Decoder& Decoder::Get() {
  static Decoder d;
  // A copy in a folder of its own: the settings file it writes beside itself stays there.
  static wt::TempFolder folder(L"decdll");
  if (!d.lib) {
    EXPECT_TRUE(folder.Copy(EnvPath(L"SONARELLE_DECODER"), L"SonarelleAudio.dll"));
    // The runner plays everything once with each sound output, chosen as a user would.
    if (const std::wstring output = wt::Env(L"SONARELLE_OUTPUT"); !output.empty())
      EXPECT_TRUE(wt::IniWrite(folder.Path(L"SonarelleAudio.ini"), "Output", "Device",
                               wt::WideToAnsi(output)));
    d.dir = folder.Root();
    d.lib = LoadLibraryW(folder.Path(L"SonarelleAudio.dll").c_str());
    if (d.lib) {
      auto create = Export<player_create_fn>(d.lib, "player_create");
      if (create) create(nullptr, "");
    }
  }
  return d;
}

void Decoder::PlayFile(const std::string& p) {
  // The shell's order for a start: stop the previous one, set_top, play_file.
  Stop();
  Export<set_top_fn>(lib, "set_top")(0);
  Export<play_file_fn>(lib, "play_file")(p.c_str());
}

TimeReading Decoder::Time() {
  const char* a = "";
  const char* b = "";
  TimeReading r;
  Export<get_time_fn>(lib, "get_time")(&a, &b, &r.pos, &r.len);
  r.time_text = a ? a : "(null)";
  r.len_text = b ? b : "(null)";
  return r;
}

void Decoder::Seek(int32_t pos) {
  Export<dec_set_position_fn>(lib, "set_position")("", "", pos, Time().len);
}
void Decoder::Stop() { Export<void_fn>(lib, "set_stop")(); }
void Decoder::Pause() { Export<void_fn>(lib, "set_pause")(); }
void Decoder::Play() { Export<void_fn>(lib, "set_play")(); }

std::string Decoder::DisName(const std::string& p, std::string* other) {
  const char* name = "";
  const char* second = "";
  Export<get_dis_name_fn>(lib, "get_dis_name")(p.c_str(), &name, &second);
  if (other) *other = second ? second : "";
  return name ? name : "(null)";
}

HWND WaitForOwnDialog(const std::wstring& part, DWORD timeout_ms, int control_id) {
  HWND found = nullptr;
  wt::WaitUntil([&] {
    for (HWND w : wt::TopWindows(GetCurrentProcessId(), L"#32770")) {
      if (!IsWindowVisible(w)) continue;
      if (control_id ? GetDlgItem(w, control_id) != nullptr
                     : wt::DialogText(w).find(part) != std::wstring::npos)
        found = w;
    }
    return found != nullptr;
  }, timeout_ms, 20);
  return found;
}

std::string ToneWav(int channels, int rate, int bits, int ms, double hz) {
  const fixture::Bytes b = fixture::Wav(channels, rate, bits, ms, hz);
  return std::string(b.begin(), b.end());
}

}  // namespace pt

// `--write-tone FILE [MS [HZ]]` writes a stereo 44.1 kHz tone (5 s of 440 Hz unless told), the
// source of the MP3 fixtures, and ends; else the tests.
int main(int argc, char** argv) {
  if (argc >= 3 && argc <= 5 && std::string(argv[1]) == "--write-tone") {
    const int ms = argc >= 4 ? std::atoi(argv[3]) : 5000;
    const double hz = argc == 5 ? std::atof(argv[4]) : 440.0;
    return wt::WriteBytes(wt::AnsiToWide(argv[2]), pt::ToneWav(2, 44100, 16, ms, hz)) ? 0 : 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
