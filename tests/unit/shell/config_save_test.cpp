// SaveConfig's writes and the settings dialog's writes: keys, values and order.
#include <gtest/gtest.h>

#include "config_snapshot.h"
#include "ini_text.h"
#include "shell/core/config.h"

namespace {

using config::IniWrite;

// Saving is tested as data: the config functions return lists of section, key and value, which are
// compared directly or turned into INI text and read back. This state feeds both the exact-order
// test and the round trip, so it moves many members off their defaults while staying within what
// the reading pass accepts; -10, 1004 and 60 sit right on its limits. The remaining tests cover
// the cap on file-type entries and the separate writes of the settings store.
shell::HostState SampleState() {
  shell::HostState s;
  config::ApplyStartDefaults(s, "C:\\P\\Sonarelle.exe", {1280, 1024});
  s.skins_lib.dir = "C:\\P\\Plugins\\";
  // Differs from the skins folder only in the case of one letter, enough to expose the two keys
  // being swapped.
  s.input_lib.dir = "C:\\P\\plugins\\";
  s.skins_lib.cur_skins_plugins_name = "Vexillo.dll";
  s.dis_left = -10;
  s.dis_top = 1004;
  s.user_select_dir = "E:\\Music\\";
  s.z_dir = false;
  s.cur_skins_name = "base.wsz";
  s.dis_is_top = true;
  s.is_top = true;
  s.auto_exc = false;
  s.ext_names = {"*.mp3", "*.wav"};
  // The second entry is left unchecked, so the expected writes show both "1" and "0".
  s.ext_checks[0] = true;
  s.qd_control_icon_check = true;
  s.pause_check = false;
  s.fast_nx = 60;
  s.hint_back_color = 255;
  return s;
}

// Vector equality makes order part of the contract, including the return to PLAYER_DISFORM and
// PLAYER after other sections. tool_plugins_dir, skins_dir and the hint font colour come from the
// start defaults.
TEST(SaveConfig, WritesEveryKeyInItsOrder) {
  const std::vector<IniWrite> expected = {
      {"PLAYER", "skins_plugins_dir", "C:\\P\\Plugins\\"},
      {"PLAYER", "input_plugins_dir", "C:\\P\\plugins\\"},
      {"PLAYER", "tool_plugins_dir", "C:\\P\\Plugins\\"},
      {"PLAYER", "cur_skins_plugins_name", "Vexillo.dll"},
      {"PLAYER_DISFORM", "dis_left", "-10"},
      {"PLAYER_DISFORM", "dis_top", "1004"},
      {"DISFORM", "user_select_dir", "E:\\Music\\"},
      {"DISFORM", "z_dir", "0"},
      {"SKINS_DATA", "skins_dir", "C:\\P\\skins\\"},
      {"SKINS_DATA", "cur_skins_name", "base.wsz"},
      {"PLAYER_DISFORM", "dis_is_top", "1"},
      {"SKINS MAINFORM", "is_top", "1"},
      {"EXT_TYPE_DATA", "count", "2"},
      {"EXT_TYPE_DATA", "auto_exc", "0"},
      {"EXT_TYPE_DATA", "ext_name_1", "*.mp3"},
      {"EXT_TYPE_DATA", "ext_check_1", "1"},
      {"EXT_TYPE_DATA", "ext_name_2", "*.wav"},
      {"EXT_TYPE_DATA", "ext_check_2", "0"},
      {"PLAYER", "qd_icon_check", "1"},
      {"PLAYER", "qd_control_icon_check", "1"},
      {"PLAYER", "prev_check", "1"},
      {"PLAYER", "play_check", "1"},
      {"PLAYER", "pause_check", "0"},
      {"PLAYER", "stop_check", "1"},
      {"PLAYER", "next_check", "1"},
      {"PLAYER", "fast_nx", "60"},
      {"HINT_FORM", "HINT_FORM_COLOR", "255"},
      {"HINT_FORM", "HINT_FONT_COLOR", "16777215"},
  };
  EXPECT_EQ(config::SaveConfigWrites(SampleState()), expected);
}

TEST(SaveConfig, WhatItWritesReadsBackUnchanged) {
  const shell::HostState saved = SampleState();
  const testing_ini::IniText ini(testing_ini::TextOfWrites(config::SaveConfigWrites(saved)));
  shell::HostState read;
  // Uses the same program path and screen as the sample, because base_dir and ini_path are not
  // among the written keys.
  config::ApplyStartDefaults(read, "C:\\P\\Sonarelle.exe", {1280, 1024});
  shell::SettingsStore store;
  config::ReadConfigPass1(ini, {1280, 1024}, read);
  // The first pass does not bring back the file-type list or auto_exc; without this call they
  // would keep their defaults.
  config::ReadConfigPass2(ini, read, store, {});
  EXPECT_EQ(testing_ini::Snapshot(read), testing_ini::Snapshot(saved));
}

// With 1005 names but 1001 flags, the surplus four are dropped, and the count must be lowered too
// so that it agrees with the names written.
TEST(SaveConfig, NeverWritesEntriesBeyondTheFlagsRoom) {
  shell::HostState s;
  s.ext_names.assign(1005, "*.x");
  const auto writes = config::SaveConfigWrites(s);
  int names = 0;
  std::string count;
  for (const IniWrite& w : writes) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (w.key.rfind("ext_name_", 0) == 0) ++names;
    if (w.key == "count") count = w.value;
    EXPECT_NE(w.key, "ext_name_1002");
  }
  EXPECT_EQ(names, 1001);
  EXPECT_EQ(count, "1001");
}

TEST(SettingsStore, WritesTheTwelveHotkeysThenBothBoxes) {
  shell::SettingsStore store;
  // Each text carries its own number, so a shifted or swapped key shows up at once: index 0 must
  // give edit1 with "K1".
  for (int i = 0; i < 12; ++i) store.hotkey_texts[i] = "K" + std::to_string(i + 1);
  store.auto_play = true;
  const auto writes = config::SettingsStoreWrites(store);
  ASSERT_EQ(writes.size(), 14u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(writes[i], (IniWrite{"xh_hotkey", "edit" + std::to_string(i + 1),
                                   "K" + std::to_string(i + 1)}));
  EXPECT_EQ(writes[12], (IniWrite{"PLAYER", "auto_play", "1"}));
  // player_min is stored under the key player_min_run, and false is written as "0" and not left
  // out.
  EXPECT_EQ(writes[13], (IniWrite{"PLAYER", "player_min_run", "0"}));
}

}  // namespace
