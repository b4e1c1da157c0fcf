// The player as the user starts it: Sonarelle.exe with Vexillo in its Plugins folder shows the
// skinned main window, and Vexillo's keys are in the INI file after the player closed.
#include "common/host_protocol.h"
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;

constexpr DWORD kStartTimeoutMs = 15000;

class PlayerWithVexillo : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = wt::FromUnixPath(wt::Env(L"SONARELLE_EXE"));
    if (exe_.empty() || !wt::FileExists(exe_)) GTEST_SKIP() << "Sonarelle.exe is not built";
    ASSERT_TRUE(folder_.Copy(exe_, L"Sonarelle.exe"));
    ASSERT_TRUE(folder_.MakeDir(L"Plugins"));
    ASSERT_TRUE(folder_.Copy(DllPath(), L"Plugins\\Vexillo.dll"));
    ASSERT_TRUE(folder_.MakeDir(L"skins"));
  }

  void TearDown() override {
    if (player_.Running()) player_.Terminate();
  }

  // Starts the player; returns its visible main window, or null.
  HWND StartAndWaitForMainWindow() {
    EXPECT_TRUE(player_.Start({folder_.Path(L"Sonarelle.exe")}));
    HWND main = nullptr;
    wt::WaitUntil(
        [&] {
          main = wt::WaitForWindow(player_.Id(), L"Tquor_skins_main", 100);
          return main && IsWindowVisible(main);
        },
        kStartTimeoutMs);
    return main && IsWindowVisible(main) ? main : nullptr;
  }

  void EndPlayer() {
    const HWND host = wt::WaitForWindow(player_.Id(), L"Tquorplayer", 1000);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(player_.EndByMessage(host, host::HM_CLOSE, 10000))
        << "the player had to be terminated";
  }

  std::wstring exe_;
  wt::TempFolder folder_{L"vxplayer"};
  wt::Process player_;
};

TEST_F(PlayerWithVexillo, ShowsTheSkinnedMainWindow) {
  const HWND main = StartAndWaitForMainWindow();
  ASSERT_NE(main, nullptr) << "no visible Tquor_skins_main window";
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r.right - r.left, 275);
  EXPECT_EQ(r.bottom - r.top, 116);
  // PrintWindow cannot reach into another process: read what the screen shows.
  Sleep(300);
  const wt::Picture picture = wt::CaptureScreen(r);
  ASSERT_FALSE(picture.Empty());
  // The play button's middle (its place is 39, 88, 22 x 18) shows the built-in piece.
  if (const auto builtin = BuiltInSheet(layout::SHEET_CBUTTONS)) {
    EXPECT_EQ(picture.At(50, 97),
              builtin->Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  }
  if (!ShotsFolder().empty()) wt::SaveBmp24(picture, ShotsFolder() + L"vexillo-player.bmp");
  EndPlayer();
  // skins_free ran at the player's exit: the main window wrote its keys.
  const auto top = wt::IniValue(folder_.Path(L"Sonarelle.ini"), "SKINS MAINFORM", "top");
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(*top, std::to_string(r.top));
}

TEST_F(PlayerWithVexillo, ShowsTheConfiguredArchiveSkin) {
  const MadeSkin made = MakeSkin(2);
  const std::vector<uint8_t> zip = ZipOf(made, "Made\\");
  ASSERT_TRUE(folder_.Write(L"skins\\Made.wsz", std::string(zip.begin(), zip.end())));
  ASSERT_TRUE(wt::IniWrite(folder_.Path(L"Sonarelle.ini"), "SKINS_DATA", "cur_skins_name",
                           "Made.wsz"));
  const HWND main = StartAndWaitForMainWindow();
  ASSERT_NE(main, nullptr);
  RECT r;
  GetWindowRect(main, &r);
  Sleep(300);
  const wt::Picture picture = wt::CaptureScreen(r);
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.At(50, 97), made.Sheet(layout::SHEET_CBUTTONS)
                                    .Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  EXPECT_EQ(picture.At(3, 50), made.Sheet(layout::SHEET_MAIN).At(3, 50));
  EndPlayer();
}

}  // namespace
}  // namespace vt
