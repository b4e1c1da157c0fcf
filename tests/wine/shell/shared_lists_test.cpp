// Lists other players share, saved and opened through the system's dialogs as a user does it:
// the name typed with the keyboard, the file type picked with the mouse and the arrow keys.
// Vexillo holds the list; the files on disk are checked byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/skinned_player_fixture_win.h"

namespace {

using namespace host;

constexpr int kFileNameCombo = 0x47C;  // the file dialogs' name box
constexpr int kFileNameEdit = 0x480;   // the same in the older layout
constexpr int kFileTypeCombo = 0x470;  // the "save as type" box

// What Vexillo's list menu asks the shell for (checked by Vexillo's own tests).
constexpr char kOpenPatterns[] =
    "*.scj;*.m3u;*.m3u8;*.pls|M3U (*.m3u;*.m3u8)|*.m3u;*.m3u8|PLS (*.pls)|*.pls";
constexpr char kSavePatterns[] = "*.scj|M3U8 (*.m3u8)|*.m3u8|PLS (*.pls)|*.pls";

std::string Utf8(const std::string& ansi) {
  const std::wstring w = wt::AnsiToWide(ansi);
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}
std::string AnsiOf(const char* utf8) { return wt::WideToAnsi(wt::Utf8ToWide(utf8)); }

// A .scj file laid out by hand: signature, name, block lengths, current entry, marks, blocks.
std::string ScjFile(const std::string& name, const std::vector<std::string>& paths,
                    const std::vector<std::string>& names, const std::vector<std::string>& times) {
  std::string blocks[3];
  for (size_t i = 0; i < paths.size(); ++i) {
    blocks[0] += paths[i] + "\r\n";
    blocks[1] += names[i] + "\r\n";
    blocks[2] += times[i] + "\r\n";
  }
  std::string file(284, '\0');
  file.replace(0, 5, "\x04LISC");
  file[5] = static_cast<char>(name.size());
  file.replace(6, name.size(), name);
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 4; ++i)
      file[264 + 4 * b + i] = static_cast<char>(blocks[b].size() >> (8 * i));
  file[281] = 1;  // the shown favourite
  return file + blocks[0] + blocks[1] + blocks[2];
}

// The three blocks of a .scj file (everything after its 284-byte header); empty when too short.
std::string Blocks(const std::string& scj) { return scj.size() < 284 ? "" : scj.substr(284); }

class SharedLists : public SkinnedPlayer {
 protected:
  void SetUp() override {
    SkinnedPlayer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WriteIni(kWindowsApart);
  }

  void StartPlayer() {
    AddPlugin(kDecoderDouble, kDec, "filter=*.mp3;\r\n");
    Run();
  }

  static void MouseClick(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(100);
  }
  static void Key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(50);
  }
  static void Type(const std::wstring& text) {
    for (wchar_t c : text) {
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wScan = in[1].ki.wScan = c;
      in[0].ki.dwFlags = KEYEVENTF_UNICODE;
      in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
      SendInput(2, in, sizeof(INPUT));
    }
    Sleep(100);
  }

  // Asks for the list dialog as Vexillo's list menu does and answers it by hand: with
  // `type_steps` > 0 the file type box is opened with a click and moved down that many rows;
  // then the name box is clicked, `name` typed and Enter pressed.
  void ListDialog(int mode, const std::wstring& name, int type_steps = 0) {
    ASSERT_TRUE(PostMessageW(host_, HM_LIST_DIALOG,
                             GlobalAddAtomA(mode == 0 ? kOpenPatterns : kSavePatterns), mode));
    const HWND dialog = wt::WaitForDialog(player_.Id(), 10000);
    ASSERT_NE(dialog, nullptr) << "no file dialog";
    SetForegroundWindow(dialog);
    if (type_steps > 0) {
      const HWND types = GetDlgItem(dialog, kFileTypeCombo);
      ASSERT_NE(types, nullptr);
      MouseClick(types);
      for (int i = 0; i < type_steps; ++i) Key(VK_DOWN);
      Key(VK_RETURN);
      ASSERT_TRUE(wt::WaitUntil([&] {
        return SendMessageW(types, CB_GETCURSEL, 0, 0) == type_steps;
      }, 5000)) << "the file type was not picked";
    }
    HWND box = GetDlgItem(dialog, kFileNameCombo);
    if (!box) box = GetDlgItem(dialog, kFileNameEdit);
    ASSERT_NE(box, nullptr) << "no file name box";
    MouseClick(box);
    Type(name);
    Key(VK_RETURN);
    ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
                              10000))
        << "the dialog stays open";
  }

  // Waits until `name` in the program folder exists with its writing done; its bytes.
  std::string WaitFile(const std::wstring& name) {
    std::string bytes;
    wt::WaitUntil([&] {
      bytes = wt::FileExists(folder_.Path(name)) ? wt::ReadBytes(folder_.Path(name)) : "";
      return !bytes.empty();
    }, 10000, 50);
    return bytes;
  }
};

TEST_F(SharedLists, SavedAsM3u8AndPlsAndOpenedBackKeepEveryPathTitleAndLength) {
  const std::string one = MediaFile(L"one.mp3"), two = MediaFile(L"two.mp3");
  const std::string radio = "http://radio.example:8000/live";
  const std::string sunny = AnsiOf("周杰伦 - 晴天");
  const std::vector<std::string> paths = {one, radio, two}, names = {sunny, "Live", "Two, too"},
                                 times = {"004:29", "", "003:00"};
  const std::string original = ScjFile("Road", paths, names, times);
  ASSERT_TRUE(folder_.MakeDir(L"Quor SCJ"));
  ASSERT_TRUE(folder_.Write(L"Quor SCJ\\MY SCJ_1.scj", original));
  StartPlayer();

  // The name typed with its extension.
  ListDialog(1, L"saved.m3u8");
  EXPECT_EQ(WaitFile(L"saved.m3u8"),
            "#EXTM3U\r\n"
            "#EXTINF:269," + Utf8(sunny) + "\r\n" + Utf8(one) + "\r\n"
            "#EXTINF:-1,Live\r\n" + radio + "\r\n"
            "#EXTINF:180,Two, too\r\n" + Utf8(two) + "\r\n");

  // The type picked in the dialog (the third: PLS) and the name typed without an extension.
  ListDialog(1, L"saved2", 2);
  EXPECT_EQ(WaitFile(L"saved2.pls"),
            "[playlist]\r\n"
            "File1=" + Utf8(one) + "\r\nTitle1=" + Utf8(sunny) + "\r\nLength1=269\r\n"
            "File2=" + radio + "\r\nTitle2=Live\r\nLength2=-1\r\n"
            "File3=" + Utf8(two) + "\r\nTitle3=Two, too\r\nLength3=180\r\n"
            "NumberOfEntries=3\r\nVersion=2\r\n");

  // Each opened in place of the list and saved as .scj again: the same rows.
  for (const auto& [shared, back] : {std::pair{L"saved.m3u8", L"back1.scj"},
                                     std::pair{L"saved2.pls", L"back2.scj"}}) {
    SCOPED_TRACE(wt::WideToAnsi(shared));
    ListDialog(0, shared);
    ListDialog(1, back);
    EXPECT_EQ(Blocks(WaitFile(back)), Blocks(original));
  }
  EndPlayer();
}

TEST_F(SharedLists, AListWrittenByHandTheWayOtherPlayersWriteItOpens) {
  // An ANSI .m3u in the system's code page, CR LF and LF mixed, relative paths, a file:/// URL,
  // an unknown length, a comment and a path that does not exist.
  const std::string base = BaseAnsi();
  const std::string tune = AnsiOf("曲子");
  std::string url_base = Utf8(base);
  for (char& c : url_base)
    if (c == '\\') c = '/';
  ASSERT_TRUE(folder_.MakeDir(L"lists"));
  ASSERT_TRUE(folder_.Write(L"lists\\peer.m3u",
                            "#EXTM3U\r\n"
                            "#EXTINF:-1," + tune + "\n"
                            "..\\one.mp3\r\n"
                            "# made by hand\r\n"
                            "\r\n"
                            "sub/missing.mp3\n"
                            "#EXTINF:61,Url\r\n"
                            "file:///" + url_base + "two%20b.mp3\r\n"));
  ASSERT_TRUE(folder_.MakeDir(L"Quor SCJ"));
  ASSERT_TRUE(folder_.Write(L"Quor SCJ\\MY SCJ_1.scj", ScjFile("Road", {}, {}, {})));
  StartPlayer();
  ListDialog(0, L"lists\\peer.m3u");
  // The save dialog may open in the folder the open dialog was left in: the whole path typed.
  ListDialog(1, folder_.Path(L"peer.scj"));
  const std::string want_paths = base + "one.mp3\r\n" + base + "lists\\sub\\missing.mp3\r\n" +
                                 base + "two b.mp3\r\n";
  const std::string want_names = tune + "\r\nmissing\r\nUrl\r\n";
  const std::string want_times = "\r\n\r\n001:01\r\n";
  EXPECT_EQ(Blocks(WaitFile(L"peer.scj")), want_paths + want_names + want_times);
  EndPlayer();
}

}  // namespace
