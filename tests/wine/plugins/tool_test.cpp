// The now-playing tool writes what the player reports to its file, only when it changes, and
// with the decoder it follows a real track the way the shell's once-a-second poll feeds it.
#include <gtest/gtest.h>

#include "tests/wine/plugins/plugin_driver_win.h"

namespace {

struct ToolCopy {
  explicit ToolCopy(wt::TempFolder& dir, const std::wstring& name) {
    EXPECT_TRUE(dir.Copy(pt::EnvPath(L"SONARELLE_TOOL"), name));
    lib = LoadLibraryW(dir.Path(name).c_str());
  }
  void Report(const std::string& path, const std::string& title, const char* a, const char* b,
              int32_t state) {
    pt::Export<get_player_data_fn>(lib, "get_player_data")(nullptr, path.c_str(), title.c_str(),
                                                            0, 0, a, b, 0, state, 50, 0);
  }
  HMODULE lib = nullptr;
};

TEST(NowPlayingTool, WritesTheChosenFileOnlyWhenTheTextChanges) {
  wt::TempFolder dir(L"tool");
  ASSERT_TRUE(wt::IniWrite(dir.Path(L"np.ini"), "Output", "Path", wt::WideToAnsi(dir.Path(L"now.txt"))));
  ToolCopy tool(dir, L"np.dll");
  ASSERT_NE(tool.lib, nullptr);
  EXPECT_STREQ(pt::Export<get_bsf_fn>(tool.lib, "get_bsf")(), "QUOR TOOL LIB");
  EXPECT_NE(std::string(pt::Export<get_sm_fn>(tool.lib, "get_sm")()).find("Now playing"), std::string::npos);
  pt::Export<execute_tool_fn>(tool.lib, "Execute_Tool")();

  const std::string title = wt::WideToAnsi(wt::Utf8ToWide("\xE5\xA4\x9C\xE6\x9B\xB2"));  // 夜曲
  tool.Report("C:\\m\\a.mp3", title, "001:02", "003:45", 1);
  EXPECT_EQ(wt::ReadBytes(dir.Path(L"now.txt")),
            "\xE5\xA4\x9C\xE6\x9B\xB2\r\n001:02 / 003:45\r\nplaying\r\nC:\\m\\a.mp3\r\n");
  // The same report again writes nothing: a deleted file stays deleted.
  DeleteFileW(dir.Path(L"now.txt").c_str());
  tool.Report("C:\\m\\a.mp3", title, "001:02", "003:45", 1);
  EXPECT_FALSE(dir.Exists(L"now.txt"));
  tool.Report("C:\\m\\a.mp3", title, "001:02", "003:45", 2);
  EXPECT_EQ(wt::ReadBytes(dir.Path(L"now.txt")),
            "\xE5\xA4\x9C\xE6\x9B\xB2\r\n001:02 / 003:45\r\npaused\r\nC:\\m\\a.mp3\r\n");
  EXPECT_FALSE(dir.Exists(L"now.txt.tmp"));
  // Closed: the file stays as it was and nothing more is written.
  pt::Export<close_tool_fn>(tool.lib, "close_tool")();
  tool.Report("C:\\m\\b.mp3", "other", "", "", 3);
  EXPECT_NE(wt::ReadBytes(dir.Path(L"now.txt")).find("paused"), std::string::npos);
}

TEST(NowPlayingTool, DefaultFileIsBesideTheProgram) {
  wt::TempFolder dir(L"tool");
  ToolCopy tool(dir, L"np_default.dll");
  ASSERT_NE(tool.lib, nullptr);
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring target(exe);
  target = target.substr(0, target.find_last_of(L'\\') + 1) + L"now_playing.txt";
  DeleteFileW(target.c_str());
  pt::Export<execute_tool_fn>(tool.lib, "Execute_Tool")();
  tool.Report("C:\\x.wav", "x", "", "", 3);
  EXPECT_EQ(wt::ReadBytes(target), "x\r\n\r\nstopped\r\nC:\\x.wav\r\n");
  DeleteFileW(target.c_str());
}

// The shell's loop, played by hand: play_file, get_dis_name, then every second get_time and
// the tool's report. The file shows the title and the counting time while the track plays.
TEST(NowPlayingTool, FollowsARealTrackFromTheDecoder) {
  if (wt::Env(L"SONARELLE_AUDIO") != L"pulse") GTEST_SKIP() << "needs a sound server";
  wt::TempFolder dir(L"tool");
  ASSERT_TRUE(wt::IniWrite(dir.Path(L"np_follow.ini"), "Output", "Path", wt::WideToAnsi(dir.Path(L"now.txt"))));
  ToolCopy tool(dir, L"np_follow.dll");
  pt::Export<execute_tool_fn>(tool.lib, "Execute_Tool")();
  pt::Decoder& d = pt::Decoder::Get();
  const std::string mp3 = wt::WideToAnsi(pt::EnvPath(L"SONARELLE_MP3_CBR"));
  d.PlayFile(mp3);
  const std::string name = d.DisName(mp3);
  for (int tick = 0; tick < 6; ++tick) {  // a slow first start of the sound server is allowed
    Sleep(1000);
    pt::TimeReading r = d.Time();
    tool.Report(mp3, name, r.time_text.c_str(), r.len_text.c_str(), 1);
    if (r.time_text == "000:02") break;
  }
  d.Stop();
  const std::string text = wt::ReadBytes(dir.Path(L"now.txt"));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Sonarelle Tests - Five Seconds");
  EXPECT_NE(text.find("000:02 / 000:05\r\nplaying"), std::string::npos) << text;
}

}  // namespace
