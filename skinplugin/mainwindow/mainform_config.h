// Rules for the main window's keys in "SKINS MAINFORM" and "SKINS WINMAP_MOVE": which stored
// values are accepted and what a missing or rejected value becomes. Values come in as read
// from the INI file (std::nullopt: key missing); the caller reads and writes the file.
// Plain functions, UI thread only.
#pragma once
#include <cstdint>
#include <optional>

#include "skinplugin/mainwindow/movement.h"
#include "skinplugin/mainwindow/mw_geometry.h"
#include "skinplugin/mainwindow/volume_balance.h"

namespace main_logic {

using IniValue = std::optional<int32_t>;

// Read when the main window is created. A missing key (or file) means open / off.
bool PlaylistOpenKey(IniValue is_open_pl);
bool ShuffleKey(IniValue is_open_sj);

struct MainFormKeys {
  IniValue top, left, vol, is_min_bar;
};
struct WinmapKeys {
  IniValue wz_id, wz, is_wz;
};

struct FirstShowInput {
  bool file_exists = false;
  MainFormKeys main;
  WinmapKeys winmap;
  Size screen;
  Rect main_bounds;         // where the skin loader left the main window (its size counts)
  Point playlist;           // playlist window left/top
  SliderGeometry volume;    // vol_pro / vol_pro_button widths
  DockState dock;           // docking state before the keys apply
};

struct FirstShowResult {
  Point main;               // main window left/top
  Point playlist;           // playlist window left/top
  std::optional<int> volume_offset;  // knob offset to apply; none keeps the loader's
  bool shade = false;
  DockState dock;
};

// What the main window's first showing applies.
FirstShowResult FirstShowing(const FirstShowInput& in);

}  // namespace main_logic
