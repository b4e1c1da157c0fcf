// The host window's dialog steps: opening each dialog, the keyboard of the modeless ones, and
// what they store when the program ends.
#include <memory>

#include "shell/core/host_window_win.h"
#include "shell/core/profile_ini_win.h"
#include "shell/dialogs/dialog_ids.h"
#include "shell/dialogs/setform_win.h"
#include "shell/dialogs/shell_dialogs_win.h"
#include "shell/dialogs/small_dialogs_win.h"

namespace dialogs {
namespace {

// One host window per process: the two dialogs that live until the program ends.
std::unique_ptr<SetForm> g_set_form;
std::unique_ptr<OpenForm> g_open_form;

}  // namespace

void RunModal(HWND dialog, HWND focus, shell::ModalState& modal, const bool& done) {
  shell::ModalScope scope(modal, dialog);
  if (scope.refused()) return;
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  SetFocus(focus);
  MSG msg;
  while (!done && IsWindow(dialog)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
}

}  // namespace dialogs

namespace shell {

// While a modal dialog runs, no other dialog opens (the commands still come from plug-ins).
void Tquorplayer::ShowAboutBox() {
  if (!modal.active()) dialogs::ShowAbout(*this);
}

void Tquorplayer::ShowSettingsDialog(int node, int page) {
  if (modal.active()) return;
  if (!dialogs::g_set_form) dialogs::g_set_form = std::make_unique<dialogs::SetForm>(*this);
  dialogs::g_set_form->Open(node, page);
}

void Tquorplayer::ShowOpenUrlDialog() {
  if (modal.active()) return;
  if (!dialogs::g_open_form) dialogs::g_open_form = std::make_unique<dialogs::OpenForm>(*this);
  dialogs::g_open_form->Show();
}

void Tquorplayer::ShowFolderPicker() {
  if (modal.active()) return;
  dialogs::DirForm form(*this);
  form.Run();
}

void Tquorplayer::SkinsListChanged() {
  if (dialogs::g_set_form) dialogs::g_set_form->FillSkinsList();
}

void Tquorplayer::TrayIconsChanged() {
  if (dialogs::g_set_form) dialogs::g_set_form->SyncTrayBoxes();
}

bool Tquorplayer::DialogMessage(MSG* msg) {
  // The hotkey capture boxes take every key themselves: an ALT+letter there is a binding being
  // typed, not a button's mnemonic.
  const int control = GetDlgCtrlID(msg->hwnd);
  if (control >= dialogs::ids::kEdit1 && control < dialogs::ids::kEdit1 + 12) return false;
  for (HWND w : {dialogs::g_set_form ? dialogs::g_set_form->hwnd() : nullptr,
                 dialogs::g_open_form ? dialogs::g_open_form->hwnd() : nullptr}) {
    if (w && IsWindowVisible(w) && IsDialogMessageW(w, msg)) return true;
  }
  return false;
}

std::vector<config::IniWrite> Tquorplayer::CloseDialogs() {
  std::vector<config::IniWrite> writes;
  if (dialogs::g_open_form) {
    writes = dialogs::g_open_form->Writes();
    dialogs::g_open_form.reset();
  }
  dialogs::g_set_form.reset();
  return writes;
}

}  // namespace shell
