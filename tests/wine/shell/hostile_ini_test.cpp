// The player against hostile configuration files, one row each: a file the user (or anything
// else) wrote must neither grow the player without bound, nor make its exit crawl, nor give an
// executable type to the player, nor decide settings the file does not hold. Each row starts
// the player on its file, opens the open-URL dialog (so its history is read and written), ends
// the player and checks the file it leaves. The figures (peak memory, time from the close
// request to the process's end) are printed per row.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "common/host_protocol.h"
#include "shell/core/command_ids.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

constexpr uint64_t kMemoryLimit = 1ull << 30;  // the player's peak resident memory
// Far above the exit a bounded writer takes and far below what unbounded ones took (9 s for a
// 1,000-address history, 23 s for a 10 MB file): a fault catcher, the figure is printed.
constexpr double kExitFaultSeconds = 8.0;

std::string Urls(int count) {
  std::string t = "[OPEN_URL_COUNT]\r\ncount=" + std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i)
    t += "URL_" + std::to_string(i) + "=http://radio.example.org/stream/" + std::to_string(i) +
         "/listen.mp3?session=a7f3c9e1\r\n";
  return t;
}

std::string LongHotkeys() {
  std::string t = "[xh_hotkey]\r\n";
  for (int i = 1; i <= 12; ++i) t += "edit" + std::to_string(i) + "=" + std::string(1 << 20, 'A') + "\r\n";
  return t;
}

std::string TenMegabytes() {
  std::string t = "; kept by hand\r\n[PLAYER]\r\nfast_nx=12\r\nmy_own_key=mine\r\n[NOTES]\r\n";
  for (int i = 0; t.size() < (10u << 20); ++i)
    t += "line" + std::to_string(i) + "=" + std::string(100, 'n') + "\r\n";
  return t;
}

struct HostileRow {
  const char* note;
  std::function<std::string()> ini;
  // Checks of the file the player left (and of the registry).
  std::function<void(const std::function<std::optional<std::string>(const char*, const char*)>&)>
      check;
};

class HostileIni : public CommandTest {
 protected:
  // A fresh start of the player in the same folder, its call logs emptied.
  void Restart() {
    if (player_.Handle()) {
      player_.~Process();
      new (&player_) wt::Process();
    }
    DeleteFileW(folder_.Path(L"logs\\skin.log").c_str());
    DeleteFileW(folder_.Path(L"logs\\dec.log").c_str());
    Start();
  }

  // Peak resident memory of the player's Linux process, bytes; 0 when unknown.
  uint64_t PeakMemory() const {
    const std::string pid = wt::FindLinuxProcess(wt::WideToAnsi(folder_.Path(L"Sonarelle.exe")));
    if (pid.empty()) return 0;
    const std::string status = wt::ProcFile(pid, "status");
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 6)) * 1024;
  }
};

TEST_F(HostileIni, EachRowKeepsMemoryExitAndSettingsBounded) {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\.exe");
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\.lnk");
  const HostileRow rows[] = {
      {"URL count 2^31-1", [] { return std::string("[OPEN_URL_COUNT]\r\ncount=2147483647\r\n"); },
       [](auto v) { EXPECT_EQ(v("OPEN_URL_COUNT", "count"), "50"); }},
      {"URL count 10^7", [] { return std::string("[OPEN_URL_COUNT]\r\ncount=10000000\r\n"); },
       [](auto v) { EXPECT_EQ(v("OPEN_URL_COUNT", "count"), "50"); }},
      {"100,000 real addresses", [] { return Urls(100000); },
       [](auto v) {
         EXPECT_EQ(v("OPEN_URL_COUNT", "count"), "50");
         EXPECT_EQ(v("OPEN_URL_COUNT", "URL_0"),
                   "http://radio.example.org/stream/0/listen.mp3?session=a7f3c9e1");
         EXPECT_EQ(v("OPEN_URL_COUNT", "URL_49"),
                   "http://radio.example.org/stream/49/listen.mp3?session=a7f3c9e1");
       }},
      {"twelve 1 MB hotkey lines are taken as missing: the default bindings", LongHotkeys,
       [](auto v) {
         EXPECT_EQ(v("xh_hotkey", "edit1"), "CTRL+ALT+P");
         EXPECT_EQ(v("xh_hotkey", "edit12"), "CTRL+ALT+LEFT");
       }},
      {"a 10 MB file keeps its comment, its unknown keys and the stored step", TenMegabytes,
       [](auto v) {
         EXPECT_EQ(v("PLAYER", "fast_nx"), "12");
         EXPECT_EQ(v("PLAYER", "my_own_key"), "mine");
         EXPECT_EQ(v("NOTES", "line0"), std::string(100, 'n'));
       }},
      {"*.exe and *.lnk marked for association",
       [] {
         return std::string(
             "[EXT_TYPE_DATA]\r\nauto_exc=1\r\ncount=3\r\next_name_1=*.exe\r\next_check_1=1\r\n"
             "ext_name_2=*.lnk\r\next_check_2=1\r\next_name_3=*.mp3\r\next_check_3=1\r\n");
       },
       [](auto v) {
         EXPECT_NE(wt::ClassesValue(".exe"), "Sonarelle") << ".exe given to the player";
         EXPECT_NE(wt::ClassesValue(".lnk"), "Sonarelle") << ".lnk given to the player";
         EXPECT_EQ(wt::ClassesValue(".mp3"), "Sonarelle") << "a decoder's type is still associated";
         EXPECT_EQ(v("EXT_TYPE_DATA", "ext_name_1"), "*.exe");  // the list is the user's
       }},
      {"only z_dir=1: not on top, no control icons", [] { return std::string("[DISFORM]\r\nz_dir=1\r\n"); },
       [](auto v) {
         EXPECT_EQ(v("SKINS MAINFORM", "is_top"), "0");
         EXPECT_EQ(v("PLAYER_DISFORM", "dis_is_top"), "0");
         EXPECT_EQ(v("PLAYER", "qd_control_icon_check"), "0");
         EXPECT_EQ(v("PLAYER", "qd_icon_check"), "1");
       }},
      {"only fast_nx=70: the tray icon stays on, the step is 8",
       [] { return std::string("[PLAYER]\r\nfast_nx=70\r\n"); },
       [](auto v) {
         EXPECT_EQ(v("PLAYER", "qd_icon_check"), "1");
         EXPECT_EQ(v("PLAYER", "fast_nx"), "8");
         EXPECT_EQ(v("PLAYER", "prev_check"), "1");
       }},
  };
  AddPlugin(kSkinDouble, kSkin, "");
  AddPlugin(kDecoderDouble, kDec, "");
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.note);
    ASSERT_TRUE(wt::WriteBytes(Ini(), row.ini()));
    Restart();
    WaitStartUp(kSkin);
    PostMessageW(host_, WM_COMMAND, shell::cmd::kOpenUrl, 0);
    HWND form = nullptr;
    wt::WaitUntil([&] {
      for (HWND w : wt::TopWindows(player_.Id(), L"Topenform"))
        if (IsWindowVisible(w)) form = w;
      return form != nullptr;
    }, 10000);
    EXPECT_NE(form, nullptr) << "the open-URL dialog did not show";
    // Hidden again before the exit is timed: under Xvfb, Wine waits for a window manager when
    // the exit hides a shown window, which would be timed too.
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wt::WaitUntil([&] { return !IsWindowVisible(form); }, 5000));
    const uint64_t peak = PeakMemory();
    const uint64_t asked = wt::PreciseNow();
    PostMessageW(host_, host::HM_CLOSE, 0, 0);
    const bool ended = player_.WaitExit(60000);
    const double seconds = (wt::PreciseNow() - asked) / 1e7;  // 100 ns units
    std::printf("[hostile ini] %-70s peak %6.1f MiB, exit %.3f s\n", row.note, peak / 1048576.0,
                seconds);
    ASSERT_TRUE(ended) << "the player did not end";
    EXPECT_EQ(player_.ExitCode(), 0u);
    EXPECT_GT(peak, 0u) << "no memory figure";
    EXPECT_LT(peak, kMemoryLimit);
    EXPECT_LT(seconds, kExitFaultSeconds);
    row.check([&](const char* s, const char* k) { return IniValue(s, k); });
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\.mp3");
}

// Another program holds a binding: the box shows the failure text, the file keeps the binding,
// and the next start (the key free again) registers it.
TEST_F(HostileIni, AHeldHotkeyIsKeptAndTriedAgainAtTheNextStart) {
  ASSERT_TRUE(wt::WriteBytes(Ini(), "[xh_hotkey]\r\nedit1=CTRL+ALT+P\r\n"));
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'P')) << "the key is not free";
  AddPlugin(kSkinDouble, kSkin, "");
  AddPlugin(kDecoderDouble, kDec, "");
  Restart();
  WaitStartUp(kSkin);
  EndPlayer();
  EXPECT_EQ(IniValue("xh_hotkey", "edit1"), "CTRL+ALT+P") << "the failure text was stored";
  UnregisterHotKey(nullptr, 1);

  Restart();
  WaitStartUp(kSkin);
  EXPECT_FALSE(RegisterHotKey(nullptr, 2, MOD_CONTROL | MOD_ALT, 'P'))
      << "the second start did not take the binding back";
  UnregisterHotKey(nullptr, 2);
  EndPlayer();
}

}  // namespace
