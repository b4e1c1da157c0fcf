// Which command each hotkey, tray event and media key runs.
#include "shell/desktop/desktop_command.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

using C = DesktopCommand;

// Hotkey numbers start at 1 and the table at 0, hence n - 1. Reordering the table would change
// which number runs which command; 0 and 13 check both edges.
TEST(HotkeyCommand, TheTwelveBindings) {
  const C expected[] = {C::kPlay,      C::kPause,      C::kStop,      C::kPrevious,
                        C::kNext,      C::kFullScreen, C::kVolumeUp,  C::kVolumeDown,
                        C::kOpenFiles, C::kAddFiles,   C::kFastForward, C::kFastBack};
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(HotkeyCommand(n), expected[n - 1]) << n;
  EXPECT_EQ(HotkeyCommand(0), C::kNone);
  EXPECT_EQ(HotkeyCommand(13), C::kNone);
}

// Only button-up messages act: left up (0x0202) runs the command of icons 2 to 6, right up
// (0x0205) opens a menu. A double click also sends its own button-up messages, so acting on 0x0203
// as well would run the command once too often.
TEST(TrayIconEvent, WhatEachClickDoes) {
  struct Row {
    int id;
    uint32_t message;
    bool enabled;
    TrayAction action;
    C command;
    const char* note;
  };
  // The enabled flag holds back the menus only; a control icon's command runs without it. Next is
  // icon 5 and previous is 6, the reverse of their hotkey order.
  const Row rows[] = {
      {1, 0x0205, true, TrayAction::kMainMenu, C::kNone, "main icon, right up"},
      {1, 0x0205, false, TrayAction::kNothing, C::kNone, "main icon while a dialog is open"},
      {1, 0x0202, true, TrayAction::kNothing, C::kNone, "main icon, left up"},
      {2, 0x0202, true, TrayAction::kCommand, C::kPlay, "play"},
      {3, 0x0202, true, TrayAction::kCommand, C::kPause, "pause"},
      {4, 0x0202, true, TrayAction::kCommand, C::kStop, "stop"},
      {5, 0x0202, true, TrayAction::kCommand, C::kNext, "next"},
      {6, 0x0202, false, TrayAction::kCommand, C::kPrevious, "previous, even while disabled"},
      {4, 0x0205, true, TrayAction::kControlMenu, C::kNone, "control icon, right up"},
      {4, 0x0205, false, TrayAction::kNothing, C::kNone, "control icon menu while disabled"},
      {2, 0x0201, true, TrayAction::kNothing, C::kNone, "left down"},
      {2, 0x0203, true, TrayAction::kNothing, C::kNone, "double click"},
      {2, 0x0200, true, TrayAction::kNothing, C::kNone, "move"},
      {7, 0x0202, true, TrayAction::kNothing, C::kNone, "unknown icon"},
  };
  for (const Row& r : rows) {
    const TrayEvent e = TrayIconEvent(r.id, r.message, r.enabled);
    EXPECT_EQ(e.action, r.action) << r.note;
    EXPECT_EQ(e.command, r.command) << r.note;
  }
}

TEST(MediaKeys, KeysAndAppCommands) {
  // Virtual-key codes and WM_APPCOMMAND numbers as the system defines them.
  EXPECT_EQ(MediaKeyCommand(0xB3), C::kPlayPause);
  // Keys 0xB0 to 0xB3 and app commands 11 to 14 follow the same order: next, previous, stop, play
  // or pause.
  EXPECT_EQ(MediaKeyCommand(0xB2), C::kStop);
  EXPECT_EQ(MediaKeyCommand(0xB0), C::kNext);
  EXPECT_EQ(MediaKeyCommand(0xB1), C::kPrevious);
  EXPECT_EQ(MediaKeyCommand('P'), C::kNone);
  EXPECT_EQ(AppCommandCommand(14), C::kPlayPause);
  // Unlike 14, which toggles, 46 and 47 name play and pause outright and need no resolving.
  EXPECT_EQ(AppCommandCommand(46), C::kPlay);
  EXPECT_EQ(AppCommandCommand(47), C::kPause);
  EXPECT_EQ(AppCommandCommand(13), C::kStop);
  EXPECT_EQ(AppCommandCommand(11), C::kNext);
  EXPECT_EQ(AppCommandCommand(12), C::kPrevious);
  EXPECT_EQ(AppCommandCommand(8), C::kNone);  // mute is the system's
  // The toggle becomes a real command here: 1 gives pause, while 2 and 3 both give play.
  EXPECT_EQ(ResolvePlayPause(1), C::kPause);
  EXPECT_EQ(ResolvePlayPause(2), C::kPlay);
  EXPECT_EQ(ResolvePlayPause(3), C::kPlay);
}

}  // namespace
}  // namespace desktop
