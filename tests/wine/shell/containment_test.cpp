// The player against hostile plug-ins of every kind: exceptions raised the platform's way at
// each kind of call site, libraries that fault while loading or unloading or carry a corrupt
// export table, a tool that never stops writing beside the plug-ins, and a program folder with
// a Latin-1 name under a Western code page. The player goes on, binds what it should, and ends
// normally: skins_free, close_tool and the configuration file all happen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/host_protocol.h"
#include "tests/doubles/call_clock_win.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/player_fixture_win.h"

namespace {

constexpr const char* kRaiseKinds[] = {"av", "msvc", "delphi", "plain", "gcc", "stack", "div0"};

enum class Site { start_up, timer_tick, host_message, shutdown };

struct SiteCase {
  Site site;
  const char* name;
  // The export that raises, per kind; null where the shell makes no call of that kind there.
  const char* skin;
  const char* decoder;
  const char* tool;
};

// The host message at the third site is the folder watchers' report: its handler binds the
// libraries copied in while the player runs.
constexpr SiteCase kSites[] = {
    {Site::start_up, "start-up", "set_top", "get_filter", "Execute_Tool"},
    {Site::timer_tick, "timer tick", "get_vol", nullptr, "get_player_data"},
    {Site::host_message, "host message", nullptr, "get_filter", "Execute_Tool"},
    {Site::shutdown, "shutdown", "skins_free", nullptr, "close_tool"},
};

struct HostileCase {
  const SiteCase* site;
  const char* kind;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.site->name << " " << c.kind; }

std::vector<HostileCase> AllHostileCases() {
  std::vector<HostileCase> cases;
  for (const SiteCase& s : kSites)
    for (const char* k : kRaiseKinds) cases.push_back({&s, k});
  return cases;
}

std::string RaiseScript(const char* export_name, const char* kind) {
  return export_name ? std::string("raise=") + export_name + ":" + kind + "\r\n" : std::string();
}

class HostilePlugin : public PlayerTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePlugin, CallEndsAloneAndThePlayerGoesOn) {
  const SiteCase& s = *GetParam().site;
  const char* kind = GetParam().kind;
  const bool late = s.site == Site::host_message;
  AddPlugin(kSkinDouble, L"skin.dll", RaiseScript(s.skin, kind));
  AddPlugin(kDecoderDouble, L"decoder.dll", late ? "" : RaiseScript(s.decoder, kind));
  AddPlugin(kToolDouble, L"tool.dll", late ? "" : RaiseScript(s.tool, kind));
  Start();
  WaitStartUp(L"skin.dll");

  switch (s.site) {
    case Site::start_up:
      // Start-up went past each raising call; each library stayed bound.
      EXPECT_EQ(wt::CountCalls(Log(L"skin.dll"), "set_top"), 1u);
      EXPECT_EQ(wt::CountCalls(Log(L"decoder.dll"), "get_filter"), 1u);
      EXPECT_GE(wt::CountCalls(WaitLog(L"tool.dll", "get_player_data", 3), "get_player_data"), 3u)
          << "the tool whose Execute_Tool raised is fed like any bound tool";
      break;
    case Site::timer_tick:
      // The upkeep tick goes on calling both, and each call after the first returns.
      EXPECT_GE(wt::CountCalls(WaitLog(L"skin.dll", "get_vol", 4), "get_vol"), 4u);
      EXPECT_GE(wt::CountCalls(WaitLog(L"tool.dll", "get_player_data", 4), "get_player_data"), 4u);
      break;
    case Site::host_message: {
      // Libraries copied in while the player runs; the first of each kind raises, the second
      // one of the same kind is bound by a later report just the same.
      const std::pair<const wchar_t*, std::string> arrivals[] = {
          {L"late_decoder.dll", RaiseScript(s.decoder, kind)},
          {L"late_tool.dll", RaiseScript(s.tool, kind)},
      };
      ASSERT_TRUE(folder_.MakeDir(L"stage"));
      for (const auto& [name, script] : arrivals) {
        const std::wstring stem = std::wstring(name).substr(0, wcslen(name) - 4);
        const bool decoder = std::wstring(name).find(L"decoder") != std::wstring::npos;
        ASSERT_TRUE(folder_.Copy(build_paths::Double(decoder ? kDecoderDouble : kToolDouble),
                                 L"stage\\" + std::wstring(name)));
        ASSERT_TRUE(folder_.Write(L"Plugins\\" + stem + L".script", script));
        ASSERT_TRUE(folder_.MoveIn(folder_.Path(L"stage\\" + std::wstring(name)),
                                   L"Plugins\\" + std::wstring(name)));
      }
      EXPECT_EQ(wt::CountCalls(WaitLog(L"late_decoder.dll", "get_filter"), "get_filter"), 1u);
      EXPECT_EQ(wt::CountCalls(WaitLog(L"late_tool.dll", "Execute_Tool"), "Execute_Tool"), 1u);
      ASSERT_TRUE(folder_.Copy(build_paths::Double(kDecoderDouble), L"stage\\second.dll"));
      ASSERT_TRUE(folder_.MoveIn(folder_.Path(L"stage\\second.dll"), L"Plugins\\second.dll"));
      EXPECT_EQ(wt::CountCalls(WaitLog(L"second.dll", "get_filter"), "get_filter"), 1u)
          << "the watchers stopped after the raising call";
      break;
    }
    case Site::shutdown:
      break;
  }
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(host_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0);
  ASSERT_TRUE(DeleteFileW(Ini().c_str()));
  EndPlayer();
  EXPECT_EQ(wt::CountCalls(Log(L"skin.dll"), "skins_free"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "close_tool"), 1u);
  EXPECT_EQ(IniValue("PLAYER", "cur_skins_plugins_name"), "skin.dll")
      << "the configuration is written at the end";
}

INSTANTIATE_TEST_SUITE_P(SitesAndKinds, HostilePlugin, ::testing::ValuesIn(AllHostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& i) {
                           std::string n = std::string(i.param.site->name) + "_" + i.param.kind;
                           for (char& c : n)
                             if (c == ' ' || c == '-') c = '_';
                           return n;
                         });

class Containment : public PlayerTest {
 protected:
  // Copies a decoder double in while the player runs; true once it is bound.
  bool DecoderArrives(const std::wstring& name, DWORD timeout_ms = kStartTimeoutMs) {
    if (!folder_.MakeDir(L"stage") ||
        !folder_.Copy(build_paths::Double(kDecoderDouble), L"stage\\" + name) ||
        !folder_.MoveIn(folder_.Path(L"stage\\" + name), L"Plugins\\" + name))
      return false;
    return wt::CountCalls(WaitLog(name, "get_filter", 1, timeout_ms), "get_filter") == 1;
  }
};

TEST_F(Containment, LibrariesFaultingInDllMainOrExportTableAreSkipped) {
  AddPlugin(kSkinDouble, L"skin.dll", "catch_own=get_bsf\r\n");  // handles its own faults
  AddPlugin(kToolDouble, L"tool.dll", "quiet=get_player_data\r\n");
  AddPlugin(kDecoderDouble, L"a_attach_fault.dll", "attach=av\r\n");
  AddPlugin(kDecoderDouble, L"b_attach_fails.dll", "attach=fail\r\n");
  AddPlugin(kDecoderDouble, L"c_corrupt_exports.dll", "corrupt_exports=1\r\n");
  // Not a plug-in of any kind: each loader unloads it again, and it faults every time.
  AddPlugin(kDecoderDouble, L"d_detach_fault.dll", "signature=QUOR OTHER LIB\r\ndetach=av\r\n");
  AddPlugin(kDecoderDouble, L"e_decoder.dll");
  // After each start: what the scans bound and skipped, and the watchers still binding.
  auto check_run = [&](size_t run) {
    EXPECT_EQ(wt::CountCalls(WaitLog(L"skin.dll", "get_list_filter", run), "skins_create"), run)
        << "the skin that caught its own fault in get_bsf was not bound";
    EXPECT_EQ(wt::CountCalls(Log(L"e_decoder.dll"), "get_filter"), run)
        << "the scan did not go on past the broken libraries";
    for (const wchar_t* broken :
         {L"a_attach_fault.dll", L"b_attach_fails.dll", L"c_corrupt_exports.dll"})
      EXPECT_EQ(wt::CountCalls(Log(broken), "get_bsf"), 0u) << wt::WideToAnsi(broken);
    EXPECT_GE(wt::CountCalls(Log(L"d_detach_fault.dll"), "DllMain"), 3u * run)
        << "each of the three loaders unloads it";
    // The watchers still run: the system loader's lock was not left held.
    EXPECT_TRUE(DecoderArrives(L"late" + std::to_wstring(run) + L".dll"));
  };
  Start();
  check_run(1);
  EndPlayer();

  // The first instance released its mutex: a new start runs.
  wt::Process again;
  ASSERT_TRUE(again.Start({folder_.Path(L"Sonarelle.exe"), L"", folder_.Root(),
                           {{L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs")}}}));
  HWND host = wt::WaitForWindow(again.Id(), L"Tquorplayer", kStartTimeoutMs);
  ASSERT_NE(host, nullptr);
  check_run(2);
  EXPECT_TRUE(again.EndByMessage(host, host::HM_CLOSE, kEndTimeoutMs));
  EXPECT_EQ(wt::CountCalls(Log(L"skin.dll"), "skins_free"), 2u);
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "close_tool"), 2u);
}

TEST_F(Containment, ToolRewritingAFileEvery10msDoesNotStarveTheWatcher) {
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kToolDouble, L"tool.dll", "quiet=get_player_data\r\nscribble=10\r\n");
  Start();
  WaitStartUp(L"skin.dll");
  for (int i = 0; i < 100 && !folder_.Exists(L"Plugins\\tool.scribble"); ++i) Sleep(50);
  ASSERT_TRUE(folder_.Exists(L"Plugins\\tool.scribble")) << "the tool does not write";
  Sleep(500);  // well into the rewriting
  ASSERT_TRUE(folder_.MakeDir(L"stage"));
  ASSERT_TRUE(folder_.Copy(build_paths::Double(kDecoderDouble), L"stage\\late.dll"));
  const uint64_t moved = call_log::Now();
  ASSERT_TRUE(folder_.MoveIn(folder_.Path(L"stage\\late.dll"), L"Plugins\\late.dll"));
  const auto late = WaitLog(L"late.dll", "get_filter", 1, 10000);
  ASSERT_EQ(wt::CountCalls(late, "get_filter"), 1u) << "the new decoder was never bound";
  const double ms = static_cast<double>(late.back().stamp - moved) / 10000.0;
  std::printf("decoder bound %.0f ms after it was moved in, the tool rewriting every 10 ms\n", ms);
  // The design's bound is 1 s after the first change plus one scan; the margin is for a
  // loaded machine.
  EXPECT_LT(ms, 1500.0);
  EndPlayer();
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "close_tool"), 1u);
}

// Run by scripts/test.d/21-wine-western, whose locale gives code page 1252 to the driver and
// the player it starts.
TEST(WesternCodePage, LatinOneProgramFolderFindsItsPlugins) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs code page 1252 (scripts/test.d/21-wine-western)";
  wt::TempFolder folder{L"sonarelle"};
  const std::wstring base = L"Caf\u00e9\\";  // "Café", 0xE9 in code page 1252
  ASSERT_TRUE(folder.MakeDir(base + L"Plugins"));
  ASSERT_TRUE(folder.MakeDir(L"logs"));
  ASSERT_TRUE(folder.Copy(build_paths::SonarelleExe(), base + L"Sonarelle.exe"));
  ASSERT_TRUE(folder.Copy(build_paths::Double(kSkinDouble), base + L"Plugins\\skin.dll"));
  wt::Process player;
  ASSERT_TRUE(player.Start({folder.Path(base + L"Sonarelle.exe"), L"", folder.Path(base),
                            {{L"SONARELLE_DOUBLE_LOG_DIR", folder.Path(L"logs")}}}));
  HWND host = wt::WaitForWindow(player.Id(), L"Tquorplayer", kStartTimeoutMs);
  ASSERT_NE(host, nullptr);
  const auto calls = wt::WaitForCalls(folder.Path(L"logs\\skin.log"), "get_list_filter", 1,
                                      kStartTimeoutMs);
  EXPECT_EQ(wt::CountCalls(calls, "skins_create"), 1u) << "no skin plug-in found";
  EXPECT_TRUE(player.EndByMessage(host, host::HM_CLOSE, kEndTimeoutMs));
  // The file holds code page 1252 bytes; the driver runs under another code page, so the raw
  // entries are read.
  std::string dir, skin;
  for (const wt::IniEntry& e : wt::IniEntries(folder.Path(base + L"Sonarelle.ini"))) {
    if (e.section == "PLAYER" && e.key == "skins_plugins_dir") dir = e.value;
    if (e.section == "PLAYER" && e.key == "cur_skins_plugins_name") skin = e.value;
  }
  const std::string tail = "\\Caf\xE9\\Plugins\\";
  EXPECT_TRUE(dir.size() > tail.size() && dir.compare(dir.size() - tail.size(), tail.size(), tail) == 0)
      << dir;
  EXPECT_EQ(skin, "skin.dll");
}

}  // namespace
