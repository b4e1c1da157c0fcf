// The twelve hotkeys against the host window, and the media keys beside them.
#include "common/text_codec_win.h"
#include "shell/core/ansi_text.h"
#include "shell/core/host_window_win.h"
#include "shell/desktop/desktop_command_win.h"

namespace desktop {
namespace {

// The media keys, registered under their own key codes as identifiers: below the atoms' range,
// so they never meet the twelve bindings' identifiers.
constexpr UINT kMediaKeys[] = {VK_MEDIA_PLAY_PAUSE, VK_MEDIA_STOP, VK_MEDIA_NEXT_TRACK,
                               VK_MEDIA_PREV_TRACK};

bool IsMediaKeyId(WPARAM id) {
  for (UINT vk : kMediaKeys)
    if (id == vk) return true;
  return false;
}

}  // namespace

HotkeyWords AnsiHotkeyWords() {
  return {codec::Utf8ToAnsi("无"), codec::Utf8ToAnsi("注册热键失败!")};
}

void SettingsDialogShown(shell::Tquorplayer& host) {
  UnregisterHotkeys(host);
  host.desktop.applied_texts = host.set_form.hotkey_texts;
}

void SettingsDialogHidden(shell::Tquorplayer& host, const std::vector<ExtRow>& rows,
                          bool auto_exc) {
  ApplyFileTypeRows(host, rows, auto_exc);
  host.ApplyHotkeys();
}

void RegisterHotkeyBox(shell::Tquorplayer& host, int n) {
  if (n < 1 || n > kHotkeyCount) return;
  std::string& text = host.set_form.hotkey_texts[n - 1];
  const HotkeyPlan plan = PlanHotkey(text);
  if (!plan.add_atom) return;
  const std::string name = "qz-hotkey_" + std::to_string(n);
  const ATOM id = GlobalAddAtomA(name.c_str());
  host.desktop.hotkey_ids[n - 1] = id;
  if (!plan.register_key) return;
  if (!RegisterHotKey(host.hwnd(), id, plan.modifiers, static_cast<UINT>(plan.code))) {
    host.desktop.box_red[n - 1] = true;
    host.desktop.failed_bindings[n - 1] = text;
    text = AnsiHotkeyWords().failed;
  }
}

void UnregisterHotkeys(shell::Tquorplayer& host) {
  for (uint16_t id : host.desktop.hotkey_ids) UnregisterHotKey(host.hwnd(), id);
}

void PressHotkeyDefaultButton(shell::Tquorplayer& host, bool second_page) {
  const int first = second_page ? kFirstPageDefaults : 0;
  const int end = second_page ? kHotkeyCount : kFirstPageDefaults;
  for (int i = first; i < end; ++i) {
    host.set_form.hotkey_texts[i] = kDefaultHotkeyTexts[i];
    host.desktop.box_red[i] = false;
  }
}

void RegisterMediaKeys(shell::Tquorplayer& host) {
  if (host.desktop.media_keys_registered) return;
  host.desktop.media_keys_registered = true;
  for (UINT vk : kMediaKeys) RegisterHotKey(host.hwnd(), static_cast<int>(vk), 0, vk);
}

// WM_HOTKEY: the media keys by their identifiers; the twelve bindings by modifiers and key
// alone, as the identifier of a binding says nothing about what its box holds now.
void OnHotkey(shell::Tquorplayer& host, WPARAM id, LPARAM lparam) {
  // Under a modal dialog a hotkey could open a second dialog or free what the first one uses.
  if (host.modal.active()) return;
  const unsigned modifiers = LOWORD(lparam);
  const int key = HIWORD(lparam);
  if (IsMediaKeyId(id) && modifiers == 0) {
    RunDesktopCommand(host, MediaKeyCommand(key));
    return;
  }
  const int n = FindHotkeyBinding(host.set_form.hotkey_texts, host.desktop.applied_texts,
                                  modifiers, key);
  if (n) RunDesktopCommand(host, HotkeyCommand(n));
}

}  // namespace desktop

namespace shell {

void Tquorplayer::PressHotkeyDefaults() {
  desktop::PressHotkeyDefaultButton(*this, false);
  desktop::PressHotkeyDefaultButton(*this, true);
}

void Tquorplayer::ApplyHotkeys() {
  for (int n = 1; n <= desktop::kHotkeyCount; ++n) desktop::RegisterHotkeyBox(*this, n);
  desktop.applied_texts = set_form.hotkey_texts;
  desktop::RegisterMediaKeys(*this);
}

}  // namespace shell
