// The one way the desktop parts run a player command, and the desktop parts' entry points that
// other parts of the shell (settings dialog, play-file routine, host window) call.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "shell/desktop/desktop_command.h"
#include "shell/desktop/file_types.h"
#include "shell/desktop/hotkey_text.h"

namespace shell {
class Tquorplayer;
}

namespace desktop {

// Runs a command of a hotkey, tray icon, tray menu or media key.
void RunDesktopCommand(shell::Tquorplayer& host, DesktopCommand command);

// The host window's messages of the desktop parts (hotkeys, tray icons, media keys). True when
// `message` was one of them; `result` is then what the window returns.
bool OnDesktopMessage(shell::Tquorplayer& host, UINT message, WPARAM wparam, LPARAM lparam,
                      LRESULT& result);

// ---- hotkeys (hotkeys_win.cpp) ----
// Registers binding n (1..12) from the box text set_form.hotkey_texts[n - 1]; a refused
// registration turns the box red with the failure text.
void RegisterHotkeyBox(shell::Tquorplayer& host, int n);
// Removes the twelve registrations (while the settings dialog is shown).
void UnregisterHotkeys(shell::Tquorplayer& host);
// The settings dialog's "默认值" buttons: button6 (first page) and button7 (second page).
void PressHotkeyDefaultButton(shell::Tquorplayer& host, bool second_page);
// The two words of an unbound box in the program's ANSI code page, for HotkeyCapture.
HotkeyWords AnsiHotkeyWords();
// The settings dialog shown: no hotkey stays registered while the capture boxes take keys.
void SettingsDialogShown(shell::Tquorplayer& host);
// The settings dialog hidden: the file-type page is applied, then the hotkeys.
void SettingsDialogHidden(shell::Tquorplayer& host, const std::vector<ExtRow>& rows,
                          bool auto_exc);
// The media keys' system-wide registration; a key another program holds stays unregistered.
void RegisterMediaKeys(shell::Tquorplayer& host);

// ---- tray (tray_win.cpp) ----
void ControlIconsToggle(shell::Tquorplayer& host);  // N74Click
void ShowTrayMenu(shell::Tquorplayer& host, bool control_menu);

// ---- file types and shortcuts (associations_win.cpp) ----
// The file-type page's rows when the settings dialog shows.
std::vector<ExtRow> FileTypeRows(const shell::Tquorplayer& host);
// Applying the page when the dialog hides: stores the rows and the flag, associates the
// checked rows.
void ApplyFileTypeRows(shell::Tquorplayer& host, const std::vector<ExtRow>& rows, bool auto_exc);
// The user's special folder (CSIDL_*) as a path; "" when the system gives none.
std::string SpecialFolderPath(int csidl);
bool CreateShortcut(const std::string& target, const std::string& link_file,
                    const std::string& description);
// button2 "添加到开始菜单" and button3 "添加桌面图标".
bool AddStartMenuShortcut(const std::string& program);
bool AddDesktopShortcut(const std::string& program);

// ---- song hint (hint_form_win.cpp) ----
// Called by the play-file routine after the decoder started a local file.
void ShowSongHint(shell::Tquorplayer& host, const std::string& path, const std::string& dis_name);
// The song time while the hint is visible (the playback timer, every second).
void SetSongHintTime(shell::Tquorplayer& host, const std::string& len_text);

}  // namespace desktop
