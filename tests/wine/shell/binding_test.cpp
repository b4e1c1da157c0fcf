// Binding in the shared plug-in folder: each loader loads every ".dll", keeps only its own
// kind, and calls nothing but get_bsf on the rest; the folder watchers bind what arrives later.
// A plug-in call that throws or faults ends quietly.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/player_fixture_win.h"

namespace {

using call_log::Call;

std::set<std::string> Names(const std::vector<Call>& calls) {
  std::set<std::string> names;
  for (const Call& c : calls) names.insert(c.name);
  return names;
}

class Binding : public PlayerTest {};

TEST_F(Binding, EachLoaderKeepsItsKindAndWatchersBindNewcomers) {
  // Sorted without case, "alpha" comes before "Beta" (with case it would not).
  AddPlugin(kSkinDouble, L"Beta_skin.dll");
  AddPlugin(kSkinDouble, L"alpha_skin.dll");
  AddPlugin(kSkinDouble, L"aaa_lower_signature.dll", "signature=quor skins lib\r\n");
  AddPlugin(kDecoderDouble, L"other_signature.dll", "signature=QUOR OTHER LIB\r\n");
  AddPlugin(kDecoderDouble, L"DECODER.DLL");
  AddPlugin(kToolDouble, L"tool.dll", "quiet=get_player_data\r\n");
  AddPlugin(kNoSignatureDouble, L"no_bsf.dll");
  AddPlugin(kToolDouble, L"x.dll.bak");
  ASSERT_TRUE(folder_.Write(L"Plugins\\text.dll", "not a library\r\n"));
  Start();
  WaitStartUp(L"alpha_skin.dll");
  ASSERT_TRUE(player_.Running());

  // Each of the three start-up scans asked every library once for its signature.
  for (const wchar_t* lib : {L"Beta_skin.dll", L"alpha_skin.dll", L"aaa_lower_signature.dll",
                             L"other_signature.dll", L"DECODER.DLL", L"tool.dll"}) {
    EXPECT_EQ(wt::CountCalls(Log(lib), "get_bsf"), 3u) << wt::WideToAnsi(lib);
  }
  const std::set<std::string> only_asked = {"get_bsf"};
  EXPECT_EQ(Names(Log(L"Beta_skin.dll")), only_asked) << "a second skin plug-in stays unused";
  EXPECT_EQ(Names(Log(L"aaa_lower_signature.dll")), only_asked) << "signatures match exactly";
  EXPECT_EQ(Names(Log(L"other_signature.dll")), only_asked);
  EXPECT_TRUE(Log(L"no_bsf.dll").empty()) << "a library without get_bsf is never called";
  EXPECT_FALSE(folder_.Exists(L"logs\\x.dll.log")) << "only \".dll\" files are loaded";

  const auto skin = Log(L"alpha_skin.dll");
  EXPECT_EQ(wt::CountCalls(skin, "skins_create"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "Execute_Tool"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"DECODER.DLL"), "get_filter"), 1u);

  // A decoder arriving while the player runs: every watcher of the folder rescans it, the
  // decoder loader binds it, and nothing already bound starts again.
  ASSERT_TRUE(folder_.MakeDir(L"stage"));
  ASSERT_TRUE(folder_.Copy(build_paths::Double(kDecoderDouble), L"stage\\late.dll"));
  ASSERT_TRUE(folder_.MoveIn(folder_.Path(L"stage\\late.dll"), L"Plugins\\late.dll"));
  auto late = WaitLog(L"late.dll", "get_filter");
  EXPECT_EQ(wt::CountCalls(late, "get_filter"), 1u) << "the new decoder was not bound";
  late = WaitLog(L"late.dll", "get_bsf", 3);
  EXPECT_GE(wt::CountCalls(late, "get_bsf"), 3u) << "not every loader rescanned the folder";
  EXPECT_EQ(wt::CountCalls(late, "get_filter"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "Execute_Tool"), 1u) << "Execute_Tool runs once";
  EXPECT_EQ(wt::CountCalls(Log(L"alpha_skin.dll"), "skins_create"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"DECODER.DLL"), "get_filter"), 1u);
  EXPECT_EQ(Names(Log(L"Beta_skin.dll")), only_asked);
  EXPECT_EQ(Names(Log(L"other_signature.dll")), only_asked);

  EndPlayer();
  EXPECT_EQ(IniValue("PLAYER", "cur_skins_plugins_name"), "alpha_skin.dll");
  EXPECT_EQ(wt::CountCalls(Log(L"alpha_skin.dll"), "skins_free"), 1u);
  EXPECT_EQ(Names(Log(L"Beta_skin.dll")), only_asked) << "a skin never created is not freed";
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "close_tool"), 1u);
}

// ---- a plug-in call that throws or faults ----

struct BrokenCase {
  const char* note;
  const wchar_t* plugin;     // which double breaks: skin.dll or tool.dll
  std::string script;
  const char* export_name;   // the broken export
  size_t calls;              // how often it is seen broken before the test goes on
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.note; }


class BrokenPlugin : public PlayerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPlugin, CallEndsQuietlyAndThePlayerGoesOn) {
  const BrokenCase& c = GetParam();
  SCOPED_TRACE(c.note);
  AddPlugin(kSkinDouble, L"skin.dll", c.plugin == std::wstring(L"skin.dll") ? c.script : "");
  AddPlugin(kToolDouble, L"tool.dll",
            "quiet=get_player_data\r\n" +
                (c.plugin == std::wstring(L"tool.dll") ? c.script : std::string()));
  AddPlugin(kDecoderDouble, L"decoder.dll");
  Start();
  EXPECT_GE(wt::CountCalls(WaitLog(c.plugin, c.export_name, c.calls), c.export_name), c.calls);
  // Start-up went on past the broken call, and the player still answers.
  WaitStartUp(L"skin.dll");
  EXPECT_EQ(wt::CountCalls(Log(L"decoder.dll"), "get_filter"), 1u);
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(host_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer), 0);
  EXPECT_TRUE(player_.Running());

  ASSERT_TRUE(DeleteFileW(Ini().c_str()));
  EndPlayer();
  EXPECT_EQ(wt::CountCalls(Log(L"skin.dll"), "skins_free"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "close_tool"), 1u);
  EXPECT_EQ(IniValue("PLAYER", "cur_skins_plugins_name"), "skin.dll")
      << "the configuration is written at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPlugin,
    ::testing::Values(
        BrokenCase{"set_top throws", L"skin.dll", "throw=set_top\r\n", "set_top", 1},
        BrokenCase{"set_top faults", L"skin.dll", "fault=set_top\r\n", "set_top", 1},
        BrokenCase{"Execute_Tool faults", L"tool.dll", "fault=Execute_Tool\r\n",
                   "Execute_Tool", 1},
        // While nothing plays the upkeep feeds the tool the skin's volume over and over.
        BrokenCase{"get_vol faults at every tool update", L"skin.dll", "fault=get_vol\r\n",
                   "get_vol", 3}));

}  // namespace
