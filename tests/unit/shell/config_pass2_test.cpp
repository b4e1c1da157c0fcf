// The second reading pass: the file-type list with its associations, the settings dialog's
// hotkey texts and start-up boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini_text.h"
#include "shell/core/config.h"
#include "tests/unit/case_name.h"

namespace {

using testing_ini::IniText;

// The pass fills two objects, the host state with the file-type list and the settings store with
// hotkey texts and boxes, and reaches the outside through hooks. The tests replace those hooks
// with lambdas that record calls, so nothing is registered with the system. Table rows cover the
// list, its associations and the boxes; separate tests cover the entry limit and the hotkeys.
// Order matters: hotkeys are applied once their texts are stored but before the boxes are read.
// This constant is put in the store beforehand, so a text the pass failed to set is recognisable.
constexpr char kNone[] = "\xCE\xDE";  // "无" in code page 936

// names and checks run in parallel, one element per entry, while associated holds only the
// extensions handed to the hook.
struct Pass2Result {
  bool auto_exc;
  std::vector<std::string> names;
  std::vector<bool> checks;
  // Extensions arrive without the "*" and in list order, with their case kept: "*.MID" gives
  // ".MID". An entry gets here only if it is checked and auto_exc is on.
  std::vector<std::string> associated;
  bool auto_play;
  bool player_min;
};

// The running value carries across sections: with count=1 and ext_check_1=0, the unreadable
// auto_play=yes takes the count's 1 and becomes true, so a check does not replace it. Changing the
// order of reads would change such results.
struct Pass2Case {
  const char* note;
  const char* ini;
  Pass2Result expected;
};

// A missing key keeps the member's default (associations on, no entries, entries unchecked,
// both boxes off); a value present but unreadable takes the running value.
const Pass2Case kPass2Cases[] = {
    {"auto_exc missing in an existing file keeps associations on; no count, no entries",
     "[EXT_TYPE_DATA]\n", {true, {}, {}, {}, false, false}},
    {"auto_exc 2 keeps it on; a missing count is no entries",
     "[EXT_TYPE_DATA]\nauto_exc=2\n", {true, {}, {}, {}, false, false}},
    {"count 3 with only ext_name_1: three entries with its text, the missing checks are off",
     "[EXT_TYPE_DATA]\nauto_exc=1\ncount=3\next_name_1=*.mp3\next_check_1=1\n",
     {true, {"*.mp3", "*.mp3", "*.mp3"}, {true, false, false}, {".mp3"}, false, false}},
    {"a missing check is off; 2 leaves the entry unchecked",
     "[EXT_TYPE_DATA]\nauto_exc=1\ncount=4\next_name_1=*.mp3\next_name_2=*.wav\n"
     "ext_name_3=*.ogg\next_name_4=*.MID\next_check_1=1\next_check_3=2\next_check_4=1\n",
     {true, {"*.mp3", "*.wav", "*.ogg", "*.MID"}, {true, false, false, true}, {".mp3", ".MID"},
      false, false}},
    {"an unreadable check reads the check before it",
     "[EXT_TYPE_DATA]\nauto_exc=1\ncount=2\next_name_1=*.mp3\next_name_2=*.wav\n"
     "ext_check_1=1\next_check_2=yes\n",
     {true, {"*.mp3", "*.wav"}, {true, true}, {".mp3", ".wav"}, false, false}},
    {"with auto_exc 0 a checked entry is not associated; missing boxes stay off",
     "[EXT_TYPE_DATA]\nauto_exc=0\ncount=1\next_name_1=*.mp3\next_check_1=1\n",
     {false, {"*.mp3"}, {true}, {}, false, false}},
    {"a count below 1 means no entries; the boxes take their values",
     "[EXT_TYPE_DATA]\nauto_exc=1\ncount=-5\n[PLAYER]\nauto_play=1\nplayer_min_run=0\n",
     {true, {}, {}, {}, true, false}},
    {"a non-numeric count reads auto_exc's value",
     "[EXT_TYPE_DATA]\nauto_exc=1\ncount=many\next_name_1=*.ape\next_check_1=0\n",
     {true, {"*.ape"}, {false}, {}, false, false}},
    {"an unreadable box reads the count before it",
     "[EXT_TYPE_DATA]\nauto_exc=0\ncount=1\next_name_1=*.a\next_check_1=0\n"
     "[PLAYER]\nauto_play=yes\n",
     {false, {"*.a"}, {false}, {}, true, false}},
};

class Pass2 : public ::testing::TestWithParam<Pass2Case> {};

// Start defaults come first because the pass leaves members without a key untouched; auto_exc is
// on in the first row only because of them.
TEST_P(Pass2, ReadsTheListAndTheDialogBoxes) {
  const Pass2Case& c = GetParam();
  shell::HostState s;
  config::ApplyStartDefaults(s, "C:\\P\\Sonarelle.exe", {1024, 768});
  shell::SettingsStore store;
  std::vector<std::string> associated;
  config::Pass2Hooks hooks;
  // Captures the local vector by reference, which is sound because the hook is called only while
  // that vector lives.
  hooks.associate = [&](const std::string& ext) { associated.push_back(ext); };
  config::ReadConfigPass2(IniText(c.ini), s, store, hooks);

  EXPECT_EQ(s.auto_exc, c.expected.auto_exc) << c.note;
  EXPECT_EQ(s.ext_names, c.expected.names) << c.note;
  // ext_checks has a fixed size, larger than most lists, so only the part that belongs to real
  // entries is compared.
  std::vector<bool> checks(s.ext_checks.begin(), s.ext_checks.begin() + s.ext_names.size());
  EXPECT_EQ(checks, c.expected.checks) << c.note;
  EXPECT_EQ(associated, c.expected.associated) << c.note;
  EXPECT_EQ(store.auto_play, c.expected.auto_play) << c.note;
  EXPECT_EQ(store.player_min, c.expected.player_min) << c.note;
}

INSTANTIATE_TEST_SUITE_P(Cases, Pass2, ::testing::ValuesIn(kPass2Cases),
                         test_names::FromNote<Pass2Case>);

// The flags have room for 1001 entries, so a count of 1500 is cut to that. Entry i comes from key
// number i + 1: index 1000 is ext_name_1001, the last one read, and ext_name_1002 must not appear.
TEST(Pass2Limits, EntriesBeyondTheFlagsRoomAreNotRead) {
  shell::HostState s;
  shell::SettingsStore store;
  config::ReadConfigPass2(
      IniText("[EXT_TYPE_DATA]\nauto_exc=0\ncount=1500\next_name_1=*.a\next_name_1001=*.z\n"
              "ext_name_1002=*.over\next_check_1001=1\n"),
      s, store, {});
  // Stops the test here on a shorter list, since the lines below index up to 1000.
  ASSERT_EQ(s.ext_names.size(), 1001u);
  // ext_name_1000 is not in the file, so the text of ext_name_1 has carried through to it.
  EXPECT_EQ(s.ext_names[999], "*.a");
  EXPECT_EQ(s.ext_names[1000], "*.z");
  EXPECT_TRUE(s.ext_checks[1000]);
  EXPECT_FALSE(s.ext_checks[999]);
}

TEST(Pass2Hotkeys, TextsAreInTheStoreWhenHotkeysAreApplied) {
  shell::HostState s;
  shell::SettingsStore store;
  store.hotkey_texts.fill(kNone);
  std::vector<std::string> texts_at_apply;
  // Starts as true so that the expectation of false below can hold only if the hook ran and copied
  // the store's value.
  bool auto_play_at_apply = true;
  int applied = 0;
  config::Pass2Hooks hooks;
  hooks.apply_hotkeys = [&] {
    ++applied;
    // Copies the texts at the moment of the call; looking at the store after the pass would not
    // show whether they were there in time.
    texts_at_apply.assign(store.hotkey_texts.begin(), store.hotkey_texts.end());
    auto_play_at_apply = store.auto_play;
  };
  config::ReadConfigPass2(
      IniText("[xh_hotkey]\nedit1=Ctrl + Alt + P\nEDIT12=F12\nedit5=\n[PLAYER]\nauto_play=1\n"),
      s, store, hooks);
  // One call covers all twelve texts; it is not made per key.
  EXPECT_EQ(applied, 1);
  ASSERT_EQ(texts_at_apply.size(), 12u);
  EXPECT_EQ(texts_at_apply[0], "Ctrl + Alt + P");
  EXPECT_EQ(texts_at_apply[11], "F12");
  EXPECT_EQ(texts_at_apply[4], "");      // present but empty is taken
  EXPECT_EQ(texts_at_apply[1], "CTRL+ALT+E");  // missing is the default binding
  EXPECT_FALSE(auto_play_at_apply);      // the boxes are read after the hotkeys
  EXPECT_TRUE(store.auto_play);
}

// A first run's file has no hotkey section: every box gets its default binding, never "无"
// (which the exit would then store for good).
TEST(Pass2Hotkeys, AMissingSectionMeansTheDefaultBindings) {
  shell::HostState s;
  shell::SettingsStore store;
  // Fills every box with the unwanted text first, so each default seen below must have been
  // written by the pass.
  store.hotkey_texts.fill(kNone);
  // The hooks are left empty, so the pass has to run without an apply_hotkeys function.
  config::ReadConfigPass2(IniText("[PLAYER]\nqd_icon_check=1\n"), s, store, {});
  const char* expected[] = {"CTRL+ALT+P",     "CTRL+ALT+E",         "CTRL+ALT+S",
                            "CTRL+ALT+PAGE UP", "CTRL+ALT+PAGE DOWN", "CTRL+ALT+ENTER",
                            "CTRL+ALT+END",   "CTRL+ALT+HOME",      "CTRL+ALT+O",
                            "CTRL+ALT+INSERT", "CTRL+ALT+RIGHT",    "CTRL+ALT+LEFT"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(store.hotkey_texts[i], expected[i]) << "edit" << i + 1;
}

}  // namespace
