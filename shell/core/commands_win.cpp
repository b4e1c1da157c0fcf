// Every menu command's one implementation, and the menus' pop-up events.
#include "shell/core/commands_win.h"

#include "shell/core/host_window_win.h"
#include "shell/playback/volume_steps.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/skin_calls_win.h"

namespace shell {

void RunCommand(Tquorplayer& host, uint32_t id) { host.RunCommand(id); }

// Many ids only forward to another id through a nested call, which enables that item too and ends
// with its own FeedToolsIfIdle. kDisPlay, for example, runs kPlay, which runs kListPlay.
// Forwarding goes both ways between the main and list menus (kPlay to kListPlay, but kListLoadList
// to kLoadList), so check the target's case before adding one: two ids that forward to each other
// would never return.
void Tquorplayer::RunCommand(uint32_t id) {
  using namespace cmd;
  // The id is tried in every menu because the caller doesn't say which one holds it.
  // EnableMenuItem searches submenus as well and changes nothing in a menu without the id.
  for (HMENU m : {menus.mainMenu1, menus.listMenu1, menus.disMenu1, menus.rwl_menu,
                  menus.rwl_menu2})
    if (m) EnableMenuItem(m, id, MF_BYCOMMAND | MF_ENABLED);
  HMODULE skin = CurrentSkin();
  switch (id) {
    // ---- mainMenu1 ----
    case kAbout: ShowAboutBox(); break;
    case kOpenFiles: OpenFilesDialog(); break;
    case kAddFiles: AddFilesDialog(); break;
    case kAddFolder: AddFolder(); break;
    case kLoadList: skin::open_list_dlg(skin, 0); break;
    case kSaveList: skin::open_list_dlg(skin, 1); break;
    case kNewFavourite: RunCommand(kListNewFavourite); break;
    case kOpenFavourite: RunCommand(kListOpenFavourite); break;
    case kCloseFavourite: RunCommand(kListCloseFavourite); break;
    case kPlay: RunCommand(kListPlay); break;
    case kPause: skin::pause(skin); break;
    case kStop: skin::stop(skin); break;
    case kPrev: skin::prev_file(skin); break;
    case kNext: skin::next_file(skin); break;
    case kFastForward: decoder::fast_n(CurrentDecoder(), fast_nx, true); break;
    case kFastBack: decoder::fast_n(CurrentDecoder(), fast_nx, false); break;
    case kFastSettings: ShowSettingsDialog(3, 1); break;
    case kVolumeUp:
      // The test is for the presence of a value, not for its size, so a step that lands on 0 is
      // still sent.
      if (const auto v = playback::VolumeStepUp(skin::get_vol(skin))) skin::set_vol(skin, *v);
      break;
    case kVolumeDown:
      if (const auto v = playback::VolumeStepDown(skin::get_vol(skin))) skin::set_vol(skin, *v);
      break;
    case kMute: skin::set_vol(skin, 0); break;
    case kStereo: skin::set_skins_bal(skin, 0); break;
    case kLeftChannel: skin::set_skins_bal(skin, -1); break;
    case kRightChannel: skin::set_skins_bal(skin, 1); break;
    case kPlaylist:
      // The skin holds this state, as it does for loop and shuffle: it is asked first and told the
      // opposite, and without an answer nothing is sent. The check marks are not touched here;
      // PopupMainMenu refreshes them.
      if (const auto open = skin::is_open_list(skin)) skin::open_and_close_list(skin, !*open);
      break;
    case kBrowseSkins: ShowSettingsDialog(9, -1); break;
    case kAlwaysOnTop:
      // This flag belongs to the host, so the menu mark and the skin are both updated from it at
      // once.
      is_top = !is_top;
      menus.Check(kAlwaysOnTop, is_top);
      skin::set_top(skin, is_top);
      break;
    case kLoop:
      if (const auto on = skin::is_loop(skin)) skin::open_and_close_loop(skin, !*on);
      break;
    case kShuffle:
      if (const auto on = skin::is_shuffle(skin)) skin::open_and_close_shuffle(skin, !*on);
      break;
    case kOpenUrl: ShowOpenUrlDialog(); break;
    case kFileInfo: FileInfoItemClick(); break;
    case kTrayIcon:
      // The handler runs first, so that the mark shows the flag as the handler left it.
      TrayIconItemClick();
      menus.Check(kTrayIcon, tray_icon_checked);
      TrayIconsChanged();
      break;
    case kTrayControlIcons:
      ControlIconsItemClick();
      menus.Check(kTrayControlIcons, desktop.control_icons_checked);
      TrayIconsChanged();
      break;
    case kTraySettings: ShowSettingsDialog(2, -1); break;
    case kPluginExtra: break;
    case kOptions: ShowSettingsDialog(0, -1); break;
    case kHotkeys: ShowSettingsDialog(3, 0); break;
    // Returns instead of breaking, so the tools are not fed after OnClose. kTrayExit returns for
    // the same reason once its nested call is back.
    case kExit: OnClose(); return;

    // ---- listMenu1 ----
    case kListPlay: skin::play(skin); break;
    case kListOpenFiles: OpenFilesDialog(); break;
    case kListAddFiles: AddFilesDialog(); break;
    case kListAddFolder: AddFolder(); break;
    case kListDeleteSelected: skin::delete_sx_file(skin); break;
    case kListDeleteAll: skin::delete_all_file(skin); break;
    case kListNewFavourite: skin::create_new_scj(skin, ""); break;
    case kListOpenFavourite: skin::open_scj(skin); break;
    case kListCloseFavourite: skin::close_scj(skin); break;
    case kListLoadList: RunCommand(kLoadList); break;
    case kListSaveList: RunCommand(kSaveList); break;
    case kListFileInfo: RunCommand(kFileInfo); break;

    // ---- disMenu1 ----
    case kDisAbout: RunCommand(kAbout); break;
    case kDisOnTop:
      dis_is_top = !dis_is_top;
      menus.Check(kDisOnTop, dis_is_top);
      decoder::set_top(CurrentDecoder(), dis_is_top);
      break;
    case kDisRestore: RestoreItemClick(); break;
    case kDisFullScreen: FullScreenItemClick(); break;
    case kDisActualSize: SetDisplaySize(1); break;
    case kDisDoubleSize: SetDisplaySize(2); break;
    case kDisPlay: RunCommand(kPlay); break;
    case kDisPause: RunCommand(kPause); break;
    case kDisStop: RunCommand(kStop); break;
    case kDisPrev: RunCommand(kPrev); break;
    case kDisNext: RunCommand(kNext); break;
    case kDisFastForward: RunCommand(kFastForward); break;
    case kDisFastBack: RunCommand(kFastBack); break;
    case kDisOpenFiles: OpenFilesDialog(); break;
    case kDisStereo: RunCommand(kStereo); break;
    case kDisLeftChannel: RunCommand(kLeftChannel); break;
    case kDisRightChannel: RunCommand(kRightChannel); break;
    case kDisVolumeUp: RunCommand(kVolumeUp); break;
    case kDisVolumeDown: RunCommand(kVolumeDown); break;
    case kDisMute: RunCommand(kMute); break;
    case kDisFileInfo: RunCommand(kFileInfo); break;

    // ---- rwl_menu and rwl_menu2 ----
    case kTrayAbout: RunCommand(kAbout); break;
    case kTrayPlay: RunCommand(kListPlay); break;
    case kTrayPause: RunCommand(kPause); break;
    case kTrayStop: RunCommand(kStop); break;
    case kTrayPrev: RunCommand(kPrev); break;
    case kTrayNext: RunCommand(kNext); break;
    case kTrayIconOff: RunCommand(kTrayIcon); break;
    case kTrayHintSettings: ShowSettingsDialog(4, -1); break;
    case kTrayIconSettings: ShowSettingsDialog(2, -1); break;
    case kTrayExit: RunCommand(kExit); return;
    case kControlIconsOff:
      CloseControlIconsItemClick();
      menus.Check(kTrayControlIcons, false);
      TrayIconsChanged();
      break;
    case kControlIconsSettings: ShowSettingsDialog(2, -1); break;

    default:
      // The built-in skin's id, 4999, lies just below the first list entry, so the unsigned
      // subtraction wraps to 0xFFFFFFFF, which is -1 as an int. Id 5000 gives index 0 and 5999
      // gives 999. Ids outside the range are ignored.
      if (id >= kDefaultSkinItem && id <= kSkinItemLast) SkinMenuItemClick(id - kSkinItemFirst);
      return;
  }
  // State, volume and display flags may have changed: idle tools hear of it now.
  FeedToolsIfIdle();
}

void Tquorplayer::PlayItemClick() { RunCommand(cmd::kListPlay); }

void Tquorplayer::StyleMenus() {
  for (HMENU m : {menus.mainMenu1, menus.listMenu1, menus.disMenu1, menus.rwl_menu,
                  menus.rwl_menu2})
    menus.style.Apply(m);
}

void Tquorplayer::CreateMenuStyle() {
  // The look is given as each menu is about to show (StyleMenus before every pop-up).
  menus.Build();
}

// TrackPopupMenu returns only once the menu has closed. The choice comes separately, as a
// WM_COMMAND message to hwnd_, because TPM_RETURNCMD is not set.
void Tquorplayer::PopupAtCursor(HMENU menu) {
  POINT at;
  GetCursorPos(&at);
  // The owner must be the foreground window, or the menu would not close on a click elsewhere.
  SetForegroundWindow(hwnd_);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
  // An empty message makes the window's queue turn over once after the menu closes; without it the
  // next pop-up may vanish as soon as it opens.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
}

// Marks and style must be in place before PopupAtCursor, which holds this call until the menu
// closes. If the skin gives no answer for a state, that item keeps its previous mark.
void Tquorplayer::PopupMainMenu() {
  HMODULE skin = CurrentSkin();
  if (const auto v = skin::is_open_list(skin)) menus.Check(cmd::kPlaylist, *v);
  if (const auto v = skin::is_loop(skin)) menus.Check(cmd::kLoop, *v);
  if (const auto v = skin::is_shuffle(skin)) menus.Check(cmd::kShuffle, *v);
  menus.Check(cmd::kAlwaysOnTop, is_top);
  menus.Check(cmd::kTrayIcon, tray_icon_checked);
  menus.Check(cmd::kTrayControlIcons, desktop.control_icons_checked);
  StyleMenus();
  PopupAtCursor(menus.mainMenu1);
}

void Tquorplayer::PopupListMenu() {
  StyleMenus();
  PopupAtCursor(menus.listMenu1);
}

}  // namespace shell
