// The first reading pass: every key it reads, from crafted files, against the members it sets.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "config_snapshot.h"
#include "ini_text.h"
#include "shell/core/config.h"
#include "tests/unit/case_name.h"

namespace {

using testing_ini::IniText;

// Each table row is run against a complete snapshot of the host state: start defaults are applied
// and recorded, the row's changes are laid over that record, and the pass must then produce the
// same map. A member changed without being listed therefore fails as surely as one with a wrong
// value. Two further tests pin the start defaults themselves and the path of the INI file derived
// from the program's path. The same screen must serve the defaults and the pass, since it decides
// both the default place and the accepted range.
constexpr config::ScreenSize kScreen{1280, 1024};  // dis_left <= 1024, dis_top <= 1004
// Gives the folder defaults their base, so a row without skins_dir keeps "C:\\Player\\skins\\".
constexpr char kExe[] = "C:\\Player\\Sonarelle.exe";

// A row lists only differences from the defaults. The row with fast_nx=60 expects one change,
// while the one with fast_nx=61 expects none for that key, because 8 is also the default.
struct Pass1Case {
  const char* note;
  // A missing file and an empty one are separate inputs, though both must leave the defaults
  // alone.
  std::optional<std::string> ini;  // nullopt: no file
  // Values are the snapshot's text: flags are "1" or "0" and numbers are decimal, so 0x20 in the
  // file is "32" here. A rejected value still counts as the running value: is_top=2 keeps its
  // default, yet the unreadable colour after it becomes "2". A missing key leaves the running
  // value as it was: with fast_nx=12 and no HINT_FORM_COLOR, HINT_FONT_COLOR=white gives "12".
  std::map<std::string, std::string> changed;  // members that differ from the start defaults
};

// Every member that the file does not name keeps its start default (a file holding one key
// must not decide the others); a value present but unreadable takes the running value: the
// integer read just before it in the pass (0 for the first).
const Pass1Case kPass1Cases[] = {
    {"no file: the display keeps its quarter-screen place", std::nullopt, {}},
    {"empty file: every member keeps its default", "", {}},
    {"dis_left -10 is used, dis_top H-20 is used",
     "[PLAYER_DISFORM]\ndis_left=-10\ndis_top=1004\n"
     "dis_is_top=0\n[SKINS MAINFORM]\nis_top=0\n[DISFORM]\nz_dir=1\n[PLAYER]\nqd_icon_check=1\n"
     "qd_control_icon_check=0\nprev_check=1\nplay_check=1\npause_check=1\nstop_check=1\n"
     "next_check=1\nfast_nx=8\n",
     {{"dis_left", "-10"}, {"dis_top", "1004"}}},
    {"dis_left -11 and dis_top H-19 keep the quarter-screen defaults",
     "[PLAYER_DISFORM]\ndis_left=-11\ndis_top=1005\n", {}},
    {"dis_left at 4/5 of the width is used; the flags after it keep their defaults",
     "[PLAYER_DISFORM]\ndis_left=1024\ndis_top=0\n", {{"dis_left", "1024"}, {"dis_top", "0"}}},
    {"dis_left one past 4/5 of the width keeps the default",
     "[PLAYER_DISFORM]\ndis_left=1025\ndis_top=1\n", {{"dis_top", "1"}}},
    {"a missing flag keeps its default whatever was read before it",
     "[PLAYER_DISFORM]\ndis_left=5\ndis_top=1\n", {{"dis_left", "5"}, {"dis_top", "1"}}},
    {"non-numeric and hex values: text reads the running value, 0x hex is read",
     "[PLAYER_DISFORM]\ndis_left=abc\ndis_top=0x20\n[DISFORM]\nz_dir=0x0\n",
     {{"dis_left", "0"}, {"dis_top", "32"}, {"z_dir", "0"}}},
    {"a flag stored as 2 keeps its default; an unreadable colour reads that 2",
     "[DISFORM]\nz_dir=2\n[SKINS MAINFORM]\nis_top=2\n[HINT_FORM]\nHINT_FORM_COLOR=x\n",
     {{"hint_back_color", "2"}}},
    {"an unreadable flag reads the value before it",
     "[PLAYER_DISFORM]\ndis_left=1\n[SKINS MAINFORM]\nis_top=on\n",
     {{"dis_left", "1"}, {"is_top", "1"}}},
    {"flags stored as 1 and 0 are taken",
     "[PLAYER_DISFORM]\ndis_left=0\ndis_top=0\ndis_is_top=1\n[SKINS MAINFORM]\nis_top=1\n"
     "[DISFORM]\nz_dir=0\n[PLAYER]\nqd_icon_check=0\nqd_control_icon_check=1\nprev_check=0\n"
     "play_check=1\npause_check=0\nstop_check=1\nnext_check=0\nfast_nx=0\n",
     {{"dis_left", "0"}, {"dis_top", "0"}, {"dis_is_top", "1"}, {"is_top", "1"},
      {"z_dir", "0"}, {"qd_icon_check", "0"}, {"qd_control_icon_check", "1"},
      {"prev_check", "0"}, {"pause_check", "0"}, {"next_check", "0"}}},
    {"only z_dir=1: not on top, no control icons", "[DISFORM]\nz_dir=1\n", {}},
    {"only fast_nx=70: the step is 8 and the tray icon stays on", "[PLAYER]\nfast_nx=70\n", {}},
    {"fast_nx 60 is used", "[PLAYER]\nfast_nx=60\n", {{"fast_nx", "60"}}},
    {"fast_nx 61 gives 8", "[PLAYER_DISFORM]\ndis_left=1\n[PLAYER]\nfast_nx=61\n",
     {{"dis_left", "1"}}},
    {"fast_nx as text gives 8",
     "[PLAYER_DISFORM]\ndis_left=1\ndis_top=0\n[PLAYER]\nfast_nx=fast\n",
     {{"dis_left", "1"}, {"dis_top", "0"}}},
    {"fast_nx as text after a 1 flag still gives 8, not the running value",
     "[PLAYER_DISFORM]\ndis_top=0\n[PLAYER]\nnext_check=1\nfast_nx=fast\n", {{"dis_top", "0"}}},
    {"strings are taken as written; skins_dir gets its final backslash",
     "[PLAYER_DISFORM]\ndis_left=0\ndis_top=0\n[PLAYER]\nskins_plugins_dir=D:\\Skins plug\n"
     "input_plugins_dir=D:\\In\\\ntool_plugins_dir=\ncur_skins_plugins_name=Vexillo.dll\n"
     "[DISFORM]\nuser_select_dir=E:\\Music\\\nz_dir=1\n"
     "[SKINS_DATA]\nskins_dir=D:\\Skins\ncur_skins_name=base.wsz\n",
     {{"dis_left", "0"}, {"dis_top", "0"}, {"skins_lib.dir", "D:\\Skins plug"},
      {"input_lib.dir", "D:\\In\\"}, {"tool_lib.dir", ""}, {"cur_skins_plugins_name", "Vexillo.dll"},
      {"user_select_dir", "E:\\Music\\"}, {"skins_dir", "D:\\Skins\\"},
      {"cur_skins_name", "base.wsz"}}},
    {"an empty skins_dir keeps the default folder",
     "[PLAYER_DISFORM]\ndis_left=0\ndis_top=1000\n[SKINS_DATA]\nskins_dir=\n",
     {{"dis_left", "0"}, {"dis_top", "1000"}}},
    {"hint colours are read when present, also as hex",
     "[HINT_FORM]\nHINT_FORM_COLOR=255\nHINT_FONT_COLOR=0x00FF00\n",
     {{"hint_back_color", "255"}, {"hint_font_color", "65280"}}},
    {"a hint colour that is not a number reads the running value",
     "[PLAYER_DISFORM]\ndis_left=0\ndis_top=0\n[PLAYER]\nfast_nx=12\n[HINT_FORM]\nHINT_FONT_COLOR=white\n",
     {{"dis_left", "0"}, {"dis_top", "0"}, {"fast_nx", "12"}, {"hint_font_color", "12"}}},
    {"section and key names are found whatever their case",
     "[player_disform]\nDIS_LEFT=7\nDis_Top=9\n",
     {{"dis_left", "7"}, {"dis_top", "9"}}},
};

// Holds no state of its own; the base class supplies GetParam, and each row runs on a fresh
// instance.
class Pass1 : public ::testing::TestWithParam<Pass1Case> {};

TEST_P(Pass1, SetsOnlyTheMembersTheFileDecides) {
  const Pass1Case& c = GetParam();
  shell::HostState s;
  config::ApplyStartDefaults(s, kExe, kScreen);
  // Taken after the defaults and before the pass, so it holds exactly what an unnamed member must
  // still have at the end.
  auto expected = testing_ini::Snapshot(s);
  for (const auto& [k, v] : c.changed) {
    // Without this check a misspelt member name would be inserted by operator[] below and show up
    // only as a confusing map difference.
    ASSERT_TRUE(expected.count(k)) << k;
    expected[k] = v;
  }
  // Missing() stands for no file at all, which IniText("") could not express.
  const IniText ini = c.ini ? IniText(*c.ini) : IniText::Missing();
  // The screen is needed again because positions are checked against it: for 1280 by 1024,
  // dis_left may run from -10 to 1024 and dis_top may reach 1004.
  config::ReadConfigPass1(ini, kScreen, s);
  // Compares whole maps, so members the row does not mention are checked too.
  EXPECT_EQ(testing_ini::Snapshot(s), expected) << c.note;
}

// GoogleTest needs a distinct name for each case of a suite, and these come from FromNote, so give
// every new row a note of its own.
INSTANTIATE_TEST_SUITE_P(Cases, Pass1, ::testing::ValuesIn(kPass1Cases),
                         test_names::FromNote<Pass1Case>);

// The folder has a dot in its name, which must not be mistaken for the start of an extension. The
// odd-sized screen makes the halving visible: 1366 gives 683, then 341.5 cut to 341, where
// rounding would give 342.
TEST(StartDefaults, FollowTheProgramFileAndTheScreen) {
  shell::HostState s;
  config::ApplyStartDefaults(s, "D:\\Apps\\Player.v2\\Sonarelle.exe", {1366, 769});
  EXPECT_EQ(s.base_dir, "D:\\Apps\\Player.v2\\");
  EXPECT_EQ(s.ini_path, "D:\\Apps\\Player.v2\\Sonarelle.ini");
  EXPECT_EQ(s.tool_lib.dir, "D:\\Apps\\Player.v2\\Plugins\\");
  EXPECT_EQ(s.skins_dir, "D:\\Apps\\Player.v2\\skins\\");
  EXPECT_EQ(s.dis_left, 341);  // trunc(trunc(1366 / 2) / 2)
  EXPECT_EQ(s.dis_top, 192);   // trunc(trunc(769 / 2) / 2)
  EXPECT_EQ(s.fast_nx, 8);
  EXPECT_TRUE(s.z_dir);
  EXPECT_TRUE(s.auto_exc);
  EXPECT_TRUE(s.qd_icon_check);
  EXPECT_FALSE(s.qd_control_icon_check);
  EXPECT_EQ(s.hint_back_color, 16744448);
  EXPECT_EQ(s.hint_font_color, 16777215);
  // Unlike tool_lib.dir, these two get no folder from the program's path and stay empty until
  // something else sets them.
  EXPECT_TRUE(s.skins_lib.dir.empty());
  EXPECT_TRUE(s.input_lib.dir.empty());
}

struct IniPathCase {
  const char* exe;
  const char* ini;
};

// Only a dot in the file name itself starts an extension, and only the last one counts:
// "Player.v2.exe" becomes "Player.v2.ini", while "C:\\Prog.d\\noext" has ".ini" added. Upper-case
// ".EXE" is replaced as well.
TEST(IniPath, IsTheProgramNameWithIni) {
  const IniPathCase cases[] = {
      {"C:\\Prog\\Sonarelle.exe", "C:\\Prog\\Sonarelle.ini"},
      {"C:\\Prog.d\\Player.v2.exe", "C:\\Prog.d\\Player.v2.ini"},
      {"C:\\Prog.d\\noext", "C:\\Prog.d\\noext.ini"},
      {"C:\\Sonarelle.EXE", "C:\\Sonarelle.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(config::IniPathFor(c.exe), c.ini) << c.exe;
}

}  // namespace
