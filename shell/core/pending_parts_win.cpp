// Steps of start-up and shutdown whose parts are built by later work: each is the one place
// its part hooks in. Until then they do nothing, except where noted.
#include "common/text_codec_win.h"
#include "shell/core/host_window_win.h"

namespace shell {

// The song hint window, created right after the host window.
void Tquorplayer::CreateHintForm() {}

// Tray icon on/off; sets or clears `tray_icon_checked`.
void Tquorplayer::TrayIconItemClick() {}

// Tray control icons on.
void Tquorplayer::ControlIconsItemClick() {}

// Tray control icons off.
void Tquorplayer::CloseControlIconsItemClick() {}

// The default hotkey texts of both hotkey pages. For now every box reads "无".
void Tquorplayer::PressHotkeyDefaults() { set_form.hotkey_texts.fill(codec::Utf8ToAnsi("无")); }

// Registers the twelve hotkeys from set_form.hotkey_texts.
void Tquorplayer::ApplyHotkeys() {}

// Registers one file-type association.
void Tquorplayer::AssociateExtension(const std::string& extension, const std::string& type_name,
                                     const std::string& program, const std::string& icon,
                                     const std::string& description) {}

// Associates every decoder filter item while the stored file-type list is empty.
void Tquorplayer::AssociateAtStart() {}

// Colours of the song hint window.
void Tquorplayer::ColourHintWindow(int32_t back_color, int32_t font_color) {}

// The about box, shown modally ("关于本软件").
void Tquorplayer::ShowAboutBox() {}

// The settings dialog, created once, shown not modally, with tree node `node` selected and,
// for `page` >= 0, that page of its hotkey page control.
void Tquorplayer::ShowSettingsDialog(int node, int page) {}

// The open-URL dialog, created once, shown not modally.
void Tquorplayer::ShowOpenUrlDialog() {}

// The folder picker "浏览文件夹", shown modally and freed (AddFolder brackets it).
void Tquorplayer::ShowFolderPicker() {}

// The song hint for a file that starts playing (only while the tray icon is on).
void Tquorplayer::ShowSongHint(const std::string& path, const std::string& name) {}

// Whether the song hint window shows, and its time text (the playback poll keeps it current).
bool Tquorplayer::SongHintVisible() { return false; }
void Tquorplayer::SetSongHintTime(const std::string& text) {}

}  // namespace shell
