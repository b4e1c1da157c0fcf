// What each of the main window's fourteen buttons shows: the skin sheet and the piece for its
// normal and pressed looks, for toggle buttons in their on and off states. One row per button,
// in the order of the Button enum.
// Constant data and pure functions; any thread.
#pragma once
#include "skinplugin/mainwindow/controls.h"
#include "skinplugin/mainwindow/mw_geometry.h"
#include "skinplugin/skin/skin_layout.h"

namespace main_logic {

struct ButtonLook {
  skin::layout::SheetId sheet;
  Rect piece;
};

// `on` counts only for the four toggle buttons (eq, playlist, repeat, shuffle).
ButtonLook LookOf(Button button, bool on, bool pressed);

// Whether a button keeps an on/off state.
bool IsToggle(Button button);

}  // namespace main_logic
