// The player with a skin double, a decoder double and media files in its folder, driven
// through its host window: messages are sent (the handler has run when the send returns),
// texts travel as atoms the test adds, and each double's log is read as "name|arg|arg" lines.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/shell/player_fixture_win.h"

inline constexpr wchar_t kSkin[] = L"skin.dll";
inline constexpr wchar_t kDec[] = L"dec.dll";
inline constexpr wchar_t kTool[] = L"tool.dll";

class CommandTest : public PlayerTest {
 protected:
  // "name|arg|arg" for each call of `plugin` from index `from` of its log.
  std::vector<std::string> CallsSince(const std::wstring& plugin, size_t from) const {
    std::vector<std::string> out;
    const auto calls = Log(plugin);
    for (size_t i = from; i < calls.size(); ++i) {
      std::string line = calls[i].name;
      for (const std::string& a : calls[i].args) line += "|" + a;
      out.push_back(line);
    }
    return out;
  }
  size_t LogSize(const std::wstring& plugin) const { return Log(plugin).size(); }
  // The calls of `plugin` from `from` once `name` has been called `count` times in all.
  std::vector<std::string> CallsAfter(const std::wstring& plugin, size_t from,
                                      const std::string& name, size_t count = 1) {
    WaitLog(plugin, name, count, 8000);
    return CallsSince(plugin, from);
  }


  // Sends a message and waits for its handler (10 s at most).
  bool Send(UINT message, WPARAM wparam, LPARAM lparam) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(host_, message, wparam, lparam, SMTO_NORMAL, 10000, &result) != 0;
  }
  // Adds `text` as a global atom, sends it in wParam; the atom.
  ATOM SendText(UINT message, const std::string& text, LPARAM lparam) const {
    const ATOM atom = GlobalAddAtomA(text.c_str());
    EXPECT_NE(atom, 0) << text;
    EXPECT_TRUE(Send(message, atom, lparam));
    return atom;
  }
  static bool AtomExists(ATOM atom) {
    char buf[256];
    return GlobalGetAtomNameA(atom, buf, sizeof buf) != 0;
  }

  // A file in the program folder with some bytes in it; its full ANSI path.
  std::string MediaFile(const std::wstring& name) {
    EXPECT_TRUE(folder_.Write(name, "RIFF....media"));
    return BaseAnsi() + wt::WideToAnsi(name);
  }
  // The screen point inside row `row` of the playlist window, asked of the window itself: the
  // rectangle is written into memory of the player's process and read back from there.
  POINT PlaylistRowPoint(HWND list, int row) {
    constexpr UINT kMsgQueryRows = WM_APP + 0x50;  // Vexillo's diagnostics message
    void* remote = VirtualAllocEx(player_.Handle(), nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    EXPECT_NE(remote, nullptr);
    RECT r{};
    DWORD_PTR count = 0;
    SendMessageTimeoutW(list, kMsgQueryRows, row, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                        5000, &count);
    SIZE_T got = 0;
    ReadProcessMemory(player_.Handle(), remote, &r, sizeof r, &got);
    VirtualFreeEx(player_.Handle(), remote, 0, MEM_RELEASE);
    EXPECT_EQ(got, sizeof r);
    EXPECT_GT(static_cast<LONG_PTR>(count), row) << "row " << row << " is not on screen";
    POINT p{r.left + 30, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }

  // The skin and decoder doubles with their scripts; then starts and waits for start-up.
  void StartWith(const std::string& skin_script, const std::string& dec_script) {
    AddPlugin(kSkinDouble, kSkin, skin_script);
    AddPlugin(kDecoderDouble, kDec, dec_script);
    Start();
    WaitStartUp(kSkin);
  }
};
