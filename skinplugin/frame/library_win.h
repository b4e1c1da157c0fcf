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

#include "skinplugin/equaliser/eq_form_win.h"
#include "skinplugin/mainwindow/main_form_win.h"
#include "skinplugin/mainwindow/position_display.h"
#include "skinplugin/playlist/list_form_win.h"
#include "skinplugin/playlist/playlist_model.h"
#include "skinplugin/skin/skin_notice.h"

namespace frame {

struct Library {
  std::unique_ptr<main_ui::MainForm> main;
  // The playlist window, which is also the main window's playlist link.
  std::unique_ptr<playlist_ui::ListForm> list;
  // The equaliser window; none when it could not be made (the player works without it).
  std::unique_ptr<equaliser_ui::EqForm> eq;
  main_logic::SetPositionCounters counters;  // zero at load, kept across skins_free
  playlist_logic::ShuffleRandom random;      // seeded from the clock at load
  uint32_t skin_requests = 0;  // counts skin loads, so a load overtaken by a later one stops
  skin::NoticeMemory notices;  // damaged-skin messages already shown
  std::wstring pending_notice;  // the message waiting for the message loop
  uint32_t pending_request = 0;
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
