// The player under its own modal dialogs, driven with real input on Vexillo's main window.
// A file dialog's loop dispatches every message of the thread: a click on the skin's close
// button there used to free the skin while the skin's eject code was still on the stack.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace {

// The main window's eject and close buttons (centres), as the classic skin places them.
constexpr POINT kEject{136 + 10, 89 + 8};
constexpr POINT kClose{264 + 4, 3 + 4};
// The tray icons' callback message and the main icon's identifier.
constexpr UINT kTrayCallback = 0x0468;
constexpr WPARAM kMainIcon = 1;

class UnderDialog : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Only the skin's own placement: a first run's file, without the shell's sections.
    WriteIni(kWindowsApart);
    AddPlugin(kDecoderDouble, kDec, "");
    Run();
  }

  void Click(POINT at) {
    RECT r{};
    GetWindowRect(main_, &r);
    SetCursorPos(r.left + at.x, r.top + at.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(60);
    SendInput(1, &in[1], sizeof(INPUT));
  }

  void Key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }

  // The player's visible file dialogs.
  std::vector<HWND> Dialogs() const {
    std::vector<HWND> out;
    for (HWND w : wt::TopWindows(player_.Id(), L"#32770"))
      if (IsWindowVisible(w)) out.push_back(w);
    return out;
  }
  bool MenuShown() const {
    for (HWND w : wt::TopWindows(player_.Id(), L"#32768"))
      if (IsWindowVisible(w)) return true;
    return false;
  }
  // Lets the player's thread work through what is queued: a sent message is answered by the
  // dialog's loop only after the input before it was taken.
  void Settle() const {
    for (int i = 0; i < 5; ++i) {
      DWORD_PTR r = 0;
      SendMessageTimeoutW(host_, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &r);
      Sleep(50);
    }
  }
};

// While "打开" shows: the skin's windows are disabled, the dialog is the host window's, the
// close button, a close request, the tray icon and the open-file hotkey do nothing; once the
// dialog ends, the asked-for close happens and every key is written.
TEST_F(UnderDialog, CloseDuringTheOpenDialogWaitsForItAndTheFileHoldsEveryKey) {
  Click(kEject);
  HWND dialog = wt::WaitForDialog(player_.Id(), 10000);
  ASSERT_NE(dialog, nullptr) << "the eject button opened no dialog";
  EXPECT_EQ(wt::WindowText(dialog), wt::Utf8ToWide("打开"));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), host_) << "the file dialog belongs to the host window";
  EXPECT_FALSE(IsWindowEnabled(main_)) << "the skin's main window stays enabled";
  for (HWND w : wt::TopWindows(player_.Id()))
    if (w != dialog && IsWindowVisible(w) && GetWindow(w, GW_OWNER) != dialog &&
        wt::ClassName(w) != L"IME")
      EXPECT_FALSE(IsWindowEnabled(w)) << "enabled under the dialog: " << wt::ClassName(w);

  Click(kClose);
  Settle();
  EXPECT_TRUE(player_.Running()) << "the close button ended the player under the dialog";
  ASSERT_TRUE(IsWindow(dialog));

  // A close request from elsewhere, the tray's main menu and the open-file hotkey.
  PostMessageW(host_, host::HM_CLOSE, 0, 0);
  PostMessageW(host_, kTrayCallback, kMainIcon, WM_RBUTTONUP);
  PostMessageW(host_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'O'));
  Settle();
  EXPECT_TRUE(player_.Running());
  EXPECT_FALSE(MenuShown()) << "the tray menu opened under the dialog";
  EXPECT_EQ(Dialogs().size(), 1u) << "a second dialog opened";

  // The dialog cancelled with the keyboard: the asked-for close follows.
  SetForegroundWindow(dialog);
  wt::WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
  Key(VK_ESCAPE);
  ASSERT_TRUE(player_.WaitExit(15000)) << "the player did not close after the dialog";
  EXPECT_EQ(player_.ExitCode(), 0u) << "the player ended abnormally";

  for (const IniKey& k : FirstStartKeys(BaseAnsi(), "Vexillo.dll"))
    EXPECT_EQ(IniValue(k.section, k.key), k.value) << "[" << k.section << "] " << k.key;
  const char* hotkeys[12] = {"CTRL+ALT+P",     "CTRL+ALT+E",         "CTRL+ALT+S",
                             "CTRL+ALT+PAGE UP", "CTRL+ALT+PAGE DOWN", "CTRL+ALT+ENTER",
                             "CTRL+ALT+END",   "CTRL+ALT+HOME",      "CTRL+ALT+O",
                             "CTRL+ALT+INSERT", "CTRL+ALT+RIGHT",    "CTRL+ALT+LEFT"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(IniValue("xh_hotkey", ("edit" + std::to_string(i + 1)).c_str()), hotkeys[i])
        << "edit" << i + 1;
  // The skin's own keys are still there.
  EXPECT_EQ(IniValue("SKINS LISTFORM", "top"), "400");
}

// Without a dialog the close button still ends the player at once.
TEST_F(UnderDialog, TheCloseButtonWithoutADialogEndsThePlayer) {
  Click(kClose);
  ASSERT_TRUE(player_.WaitExit(15000));
  EXPECT_EQ(player_.ExitCode(), 0u);
  EXPECT_EQ(IniValue("PLAYER", "qd_icon_check"), "1");
}

}  // namespace
