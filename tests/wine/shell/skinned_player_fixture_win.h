// The player as users have it, for the tests that drive its windows: Vexillo.dll as the skin
// plug-in in Plugins\, the windows' places written in the INI file before the start, and Run(),
// which starts the player (again, after an exit or a kill) and waits until the windows asked
// for show and the player is idle. Ending it stays with PlayerTest: EndPlayer() through the
// host window, and the player's own handle at the test's end.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wine/shell/commands_fixture_win.h"

struct IniRow {
  const char* section;
  const char* key;
  const char* value;
};

// The main window at (100, 100), the playlist below it, the two not docked: under Wine a first
// start's late X events can put the playlist back over the main window's buttons after the
// main window moved it.
extern const std::vector<IniRow> kWindowsApart;

// numbers.bmp of a probe skin: eleven 9 x 13 cells, digit d in a solid colour of its own, the
// eleventh black.
inline constexpr int kDigitW = 9, kDigitH = 13;
constexpr uint32_t DigitColour(int d) { return wt::Rgb(20 * d + 10, 200 - 15 * d, 40 + 20 * d); }
// Where the main window draws its five time digits (minutes' hundreds first), top 26.
inline constexpr int kDigitLeft[5] = {36, 48, 60, 78, 90};
inline constexpr int kDigitTop = 26;

class SkinnedPlayer : public CommandTest {
 protected:
  void SetUp() override;

  enum Windows { kMainWindow = 1, kListWindow = 2 };
  // Starts the player and waits up to `timeout_ms` until the `windows` are visible and `ready`
  // (when given) holds, then until the player is idle: the windows show before start-up has
  // bound the other plug-ins, and a click before that would be lost.
  void Run(int windows = kMainWindow, const std::function<bool()>& ready = nullptr,
           DWORD timeout_ms = 15000, const std::wstring& args = L"");

  void WriteIni(const std::vector<IniRow>& rows);
  // skins\<name>\numbers.bmp of DigitColour cells, <name> chosen as the skin.
  void MakeDigitSkin(const std::string& name);
  // What Vexillo does with dropped files: each inserted through the shell.
  void Insert(const std::vector<std::string>& paths);

  HWND main_ = nullptr, list_ = nullptr;
};
