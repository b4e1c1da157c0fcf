// Library-wide state of Vexillo and the lifecycle behind skins_create / skins_free, plus the
// skin switch that turns a path into a loaded skin in both windows.
//
// State: one Library per loaded module. No window exists before skins_create or after
// skins_free; every export checks WindowsExist() first.
// Thread: the shell's UI thread only. Exports may be re-entered while the plug-in is inside a
// synchronous message to the shell, so nothing here holds a lock or an iterator across a send.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "skinplugin/frame/list_form_win.h"
#include "skinplugin/mainwindow/interim_playlist.h"
#include "skinplugin/mainwindow/main_form_win.h"
#include "skinplugin/mainwindow/position_display.h"

namespace frame {

struct Library {
  std::unique_ptr<main_ui::MainForm> main;
  std::unique_ptr<ListForm> list;
  // The playlist the main window plays from until the playlist window brings the real one;
  // created and freed with the windows (after the main window, which refers to it).
  std::unique_ptr<main_logic::InterimPlaylist> playlist;
  main_logic::SetPositionCounters counters;  // zero at load, kept across skins_free
  main_logic::ShuffleRandom random;          // seeded at load, never again
  uint32_t skin_requests = 0;  // counts skin loads, so a load overtaken by a later one stops
};

Library& TheLibrary();
HINSTANCE ThisModule();
bool WindowsExist();

void SkinsCreate();
void SkinsFree();

// change_cur_skins: a folder, an archive, or (nothing there) the built-in skin.
void LoadSkinSource(const std::wstring& path);
// change_skins: a prepared folder, no archive and no parked-window handling.
void ChangeSkins(const std::wstring& folder);

}  // namespace frame
