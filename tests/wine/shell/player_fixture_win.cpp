/*
 * Builds a program folder for each test, runs the player in it and reads back the calls its
 * plug-in doubles have logged. A test adds its plug-ins first, then starts the player, waits on
 * the logs and ends it; the teardown kills a process that is still there. Starting stores the host
 * window's handle, which ending the player needs. Doubles and tests meet through the folder:
 * scripts go in beside the plug-in, and logs are read under the plug-in's name without its
 * extension.
 */
#include "tests/wine/shell/player_fixture_win.h"

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"

void PlayerTest::SetUp() {
  const std::wstring exe = build_paths::SonarelleExe();
  ASSERT_TRUE(wt::FileExists(exe)) << "no Sonarelle.exe at " << wt::WideToAnsi(exe);
  ASSERT_TRUE(folder_.Copy(exe, L"Sonarelle.exe"));
  ASSERT_TRUE(folder_.MakeDir(L"Plugins"));
  ASSERT_TRUE(folder_.MakeDir(L"skins"));
  ASSERT_TRUE(folder_.MakeDir(L"logs"));
}

// Runs after a fatal assertion in the test body as well, so a player left behind by an early
// return is reported and killed here. The wait gives the process time to go before the fixture's
// members are destroyed.
void PlayerTest::TearDown() {
  if (player_.Running()) {
    ADD_FAILURE() << "the player was still running at the end of the test";
    player_.Terminate();
    player_.WaitExit(5000);
  }
}

void PlayerTest::AddPlugin(const wchar_t* built, const std::wstring& name,
                           const std::string& script) {
  ASSERT_TRUE(folder_.Copy(build_paths::Double(built), L"Plugins\\" + name))
      << wt::WideToAnsi(build_paths::Double(built));
  if (!script.empty()) {
    // Cuts at the last dot: Vexillo.dll gets Plugins\Vexillo.script. A name without a dot is kept
    // whole, since substr then runs to the end.
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    ASSERT_TRUE(folder_.Write(L"Plugins\\" + stem + L".script", script));
  }
}

void PlayerTest::Start(const std::wstring& args) {
  ASSERT_TRUE(player_.Start({folder_.Path(L"Sonarelle.exe"), args, folder_.Root(),
                             {{L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs")}}}));
  host_ = wt::WaitForWindow(player_.Id(), L"Tquorplayer", kStartTimeoutMs);
  ASSERT_NE(host_, nullptr) << "no host window within " << kStartTimeoutMs << " ms";
}

void PlayerTest::WaitStartUp(const std::wstring& skin) {
  // The log comes back even when the wait runs out, so the count decides: 0 calls fail, and so
  // would 2.
  EXPECT_EQ(wt::CountCalls(WaitLog(skin, "get_list_filter"), "get_list_filter"), 1u)
      << "start-up did not reach the list-file registration";
}

void PlayerTest::EndPlayer() {
  ASSERT_NE(host_, nullptr);
  EXPECT_TRUE(player_.EndByMessage(host_, host::HM_CLOSE, kEndTimeoutMs))
      << "the player did not end within " << kEndTimeoutMs << " ms of HM_CLOSE";
}

std::vector<call_log::Call> PlayerTest::Log(const std::wstring& plugin) const {
  const std::wstring stem = plugin.substr(0, plugin.rfind(L'.'));
  return wt::ReadCalls(folder_.Path(L"logs\\" + stem + L".log"));
}

std::vector<call_log::Call> PlayerTest::WaitLog(const std::wstring& plugin,
                                                const std::string& name, size_t count,
                                                DWORD timeout_ms) const {
  const std::wstring stem = plugin.substr(0, plugin.rfind(L'.'));
  return wt::WaitForCalls(folder_.Path(L"logs\\" + stem + L".log"), name, count, timeout_ms);
}

std::vector<IniKey> FirstStartKeys(const std::string& base, const std::string& skin) {
  // Both halvings drop fractions: a 1280 x 1024 screen gives 320 and 256. The numbers are strings
  // because the file's values are compared as text.
  return {
      {"PLAYER", "skins_plugins_dir", base + "Plugins\\"},
      {"PLAYER", "input_plugins_dir", base + "Plugins\\"},
      {"PLAYER", "tool_plugins_dir", base + "Plugins\\"},
      {"PLAYER", "cur_skins_plugins_name", skin},
      // Without a file the display window keeps its place a quarter into the screen.
      {"PLAYER_DISFORM", "dis_left", std::to_string(GetSystemMetrics(SM_CXSCREEN) / 2 / 2)},
      {"PLAYER_DISFORM", "dis_top", std::to_string(GetSystemMetrics(SM_CYSCREEN) / 2 / 2)},
      {"DISFORM", "user_select_dir", ""},
      {"DISFORM", "z_dir", "1"},
      {"SKINS_DATA", "skins_dir", base + "skins\\"},
      {"SKINS_DATA", "cur_skins_name", ""},
      {"PLAYER_DISFORM", "dis_is_top", "0"},
      {"SKINS MAINFORM", "is_top", "0"},
      {"EXT_TYPE_DATA", "count", "0"},
      {"EXT_TYPE_DATA", "auto_exc", "1"},
      {"PLAYER", "qd_icon_check", "1"},
      {"PLAYER", "qd_control_icon_check", "0"},
      {"PLAYER", "prev_check", "1"},
      {"PLAYER", "play_check", "1"},
      {"PLAYER", "pause_check", "1"},
      {"PLAYER", "stop_check", "1"},
      {"PLAYER", "next_check", "1"},
      {"PLAYER", "fast_nx", "8"},
      {"HINT_FORM", "HINT_FORM_COLOR", "16744448"},
      {"HINT_FORM", "HINT_FONT_COLOR", "16777215"},
  };
}
