// The player as the user starts it: Sonarelle.exe with Vexillo in its Plugins folder shows the
// skinned main window, and Vexillo's keys are in the INI file after the player closed.
#include "common/host_protocol.h"
#include "tests/unit/skin/zip_fixture.h"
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
  // PrintWindow cannot reach into another process: read what the screen shows, once painted.
  // The play button's middle (its place is 39, 88, 22 x 18) shows the built-in piece.
  const auto builtin = BuiltInSheet(layout::SHEET_CBUTTONS);
  wt::Picture picture;
  wt::WaitUntil([&] {
    picture = wt::CaptureScreen(r);
    return builtin && !picture.Empty() &&
           picture.At(50, 97) ==
               builtin->Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL));
  }, 3000, 50);
  ASSERT_FALSE(picture.Empty());
  if (builtin) {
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
  const uint32_t play =
      made.Sheet(layout::SHEET_CBUTTONS).Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL));
  const uint32_t face = made.Sheet(layout::SHEET_MAIN).At(3, 50);
  wt::Picture picture;
  wt::WaitUntil([&] {  // once painted
    picture = wt::CaptureScreen(r);
    return !picture.Empty() && picture.At(50, 97) == play && picture.At(3, 50) == face;
  }, 3000, 50);
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.At(50, 97), play);
  EXPECT_EQ(picture.At(3, 50), face);
  EndPlayer();
}


// The configured skin really damaged (an archive entry whose data no longer matches): the player
// starts, plays the file of its command line, and says so in one box, owned by the main window
// and above both windows, while the file already plays.
TEST_F(PlayerWithVexillo, ADamagedSkinIsToldOnceWhileTheCommandLineFilePlays) {
  // The decoder stand-in beside Vexillo.dll's build folder.
  std::wstring decoder = DllPath();
  decoder = decoder.substr(0, decoder.rfind(L"skinplugin")) + L"tests\\doubles\\decoder_double.dll";
  if (!wt::FileExists(decoder)) GTEST_SKIP() << "the decoder double is not built";
  ASSERT_TRUE(folder_.Copy(decoder, L"Plugins\\decoder_double.dll"));
  ASSERT_TRUE(folder_.MakeDir(L"logs"));
  const MadeSkin made = MakeSkin(9);
  fixture::ZipWriter zip;
  for (const auto& [name, bytes] : made.files) {
    fixture::ZipEntry entry{name, bytes};
    if (name == "cbuttons.bmp") entry.crc = 0x12345678;
    zip.Add(entry);
  }
  const std::vector<uint8_t> archive = zip.Finish();
  ASSERT_TRUE(folder_.Write(L"skins\\Damaged.wsz", std::string(archive.begin(), archive.end())));
  ASSERT_TRUE(wt::IniWrite(folder_.Path(L"Sonarelle.ini"), "SKINS_DATA", "cur_skins_name",
                           "Damaged.wsz"));
  ASSERT_TRUE(folder_.Write(L"song.mp3", "not really a song"));
  const std::wstring song = folder_.Path(L"song.mp3");
  ASSERT_TRUE(player_.Start({folder_.Path(L"Sonarelle.exe"), L"\"" + song + L"\"", folder_.Root(),
                             {{L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs")}}}));
  const HWND box = wt::WaitForDialog(player_.Id(), kStartTimeoutMs);
  ASSERT_NE(box, nullptr) << "no message about the damaged skin";
  EXPECT_NE(wt::DialogText(box).find(L"cbuttons.bmp"), std::wstring::npos);
  // The file plays while the box is up.
  const auto calls = wt::WaitForCalls(folder_.Path(L"logs\\decoder_double.log"), "play_file", 1, 5000);
  const call_log::Call* play = wt::FindCall(calls, "play_file");
  ASSERT_NE(play, nullptr) << "the command-line file did not start";
  EXPECT_NE(play->args.at(0).find("song.mp3"), std::string::npos);
  const HWND main = wt::WaitForWindow(player_.Id(), L"Tquor_skins_main", 1000);
  const HWND list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 1000);
  EXPECT_EQ(GetWindow(box, GW_OWNER), main);
  bool above_main = false, above_list = false;
  for (HWND w = GetWindow(box, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    above_main = above_main || w == main;
    above_list = above_list || w == list;
  }
  EXPECT_TRUE(above_main);
  EXPECT_TRUE(above_list || !list || !IsWindowVisible(list));
  if (!ShotsFolder().empty()) {
    Sleep(300);  // for the eye only: let the box paint before the screen is read
    RECT r{};
    GetWindowRect(box, &r);
    wt::SaveBmp24(wt::CaptureScreen(r), ShotsFolder() + L"vexillo-damaged-skin-box.bmp");
  }
  ASSERT_TRUE(wt::PressButton(box, IDOK));
  wt::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 2000);
  EXPECT_EQ(wt::WaitForDialog(player_.Id(), 1000), nullptr) << "told once";
  EndPlayer();
}

}  // namespace
}  // namespace vt
