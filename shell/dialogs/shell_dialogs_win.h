// What the shell dialogs share: the system's folder-browse dialog rooted at the computer's
// drives, and the modal loop of the about box and the folder picker.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "shell/core/modal_win.h"

namespace dialogs {

// The chosen folder (ANSI); nullopt when the user cancels. `preselect` is selected first when
// it exists.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& preselect);

// Disables every other window of the thread (modal_win.h), shows `dialog` with the focus on
// `focus` and runs it until `done` is set or the dialog is destroyed.
void RunModal(HWND dialog, HWND focus, shell::ModalState& modal, const bool& done);

}  // namespace dialogs
