// Steps of start-up and shutdown whose parts are built by later work: each is the one place
// its part hooks in. Until then they do nothing, except where noted.
#include "common/text_codec_win.h"
#include "shell/core/host_window_win.h"

namespace shell {

// The owner-drawn menu style used by the pop-up menus.
void Tquorplayer::CreateMenuStyle() {}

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

// Rebuilds the skins menu from skins_dir (start-up and the skins folder watcher).
void Tquorplayer::BuildSkinsMenu() {}

// Opens the command-line file (start-up, HM_OPEN_FILE), playing it when `play` is set.
void Tquorplayer::OpenCommandFile(const std::string& text, bool play) {}

// The "播放" command of listMenu1 (auto-play at start-up).
void Tquorplayer::PlayItemClick() {}

// Colours of the song hint window.
void Tquorplayer::ColourHintWindow(int32_t back_color, int32_t font_color) {}

}  // namespace shell
