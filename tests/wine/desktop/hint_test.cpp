// The song hint window in the driver's own process, beside stand-in taskbar windows at known
// places on the 1280 x 1024 test display.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "shell/desktop/desktop_state_win.h"
#include "shell/desktop/hint_form_win.h"
#include "tests/wine/desktop/taskbar_stand_in_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

using desktop::HintForm;

// Windows made by this thread get their posted messages only while it dispatches them, so the
// tests wait with this instead of a plain Sleep.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  // The signed difference stays right when the 32-bit tick count wraps: with end 0x10 and now
  // 0xFFFFFFF0 it gives 32 ms left, where end > now would stop at once.
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  const DWORD end = GetTickCount() + timeout_ms;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    if (done()) return true;
    Pump(20);
  }
  // One last look, so that a condition met during the final Pump still counts.
  return done();
}

// ShowSongHintIn is given ANSI text here, so the label checks hold only where the ANSI code page
// has these Chinese characters.
std::string Ansi(const char* utf8) { return wt::WideToAnsi(wt::Utf8ToWide(utf8)); }

// Saves a picture only when DESKTOP_SHOTS names a folder; otherwise the tests run without it.
void SaveShot(HWND window, const wchar_t* name) {
  const std::wstring shots = wt::FromUnixPath(wt::Env(L"DESKTOP_SHOTS"));
  if (shots.empty()) return;
  RECT r{};
  GetWindowRect(window, &r);
  // The screen around the window, so that the taskbar it points at shows.
  RECT around{std::max(0L, r.left - 40), std::max(0L, r.top - 40), std::min(1280L, r.right + 40),
              std::min(1024L, r.bottom + 60)};
  wt::SaveBmp24(wt::CaptureScreen(around), shots + L"\\" + name);
}

// One taskbar position. bar and area are in screen coordinates, while inside and outside count
// from the window's own top-left corner.
struct EdgeCase {
  const char* note;
  RECT bar;
  RECT area;
  desktop::TrayWidths widths;
  POINT place;             // expected top-left for a 280-wide hint
  POINT inside[2];         // window points in the region: the balloon and the pointer's tip
  POINT outside[2];        // window points outside it
  const wchar_t* shot;
};

class SongHint : public ::testing::Test {
 protected:
  // Each test gets a new form, so no text, colour or running stay carries over from another test.
  void SetUp() override { state_.hint = std::make_unique<HintForm>(nullptr); }
  desktop::DesktopState state_;
};

TEST_F(SongHint, PlacedAndShapedBesideTheNotificationArea) {
  // In the bottom row the tip at window point (261, 135) is screen point (864 + 261, 853 + 135) =
  // (1125, 988): just above the bar's top at 994 and within the area's 1100 to 1276.
  const EdgeCase cases[] = {
      {"bottom", {0, 994, 1280, 1024}, {1100, 996, 1276, 1022}, {150, 176}, {864, 853},
       {{140, 60}, {261, 135}}, {{1, 1}, {100, 140}}, L"song_hint_bottom.bmp"},
      {"top", {0, 0, 1280, 30}, {1100, 2, 1276, 28}, {150, 176}, {864, 28},
       {{140, 80}, {261, 10}}, {{1, 143}, {100, 5}}, L"song_hint_top.bmp"},
      {"left", {0, 0, 60, 1024}, {2, 900, 58, 1020}, {30, 56}, {26, 765},
       {{140, 60}, {36, 135}}, {{1, 1}, {200, 140}}, nullptr},
      {"right", {1220, 0, 1280, 1024}, {1222, 900, 1278, 1020}, {30, 56}, {944, 765},
       {{140, 60}, {261, 135}}, {{1, 1}, {100, 140}}, nullptr},
  };
  for (const EdgeCase& c : cases) {
    TaskbarStandIn taskbar(c.bar, c.area);
    state_.widths = c.widths;
    desktop::ShowSongHintIn(state_, Ansi("D:\\音乐\\晴天.mp3"), Ansi("周杰伦 - 晴天"));
    HWND w = state_.hint->hwnd();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(w) != FALSE; }, 2000)) << c.note;
    Pump(400);  // the fade in
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, c.place.x) << c.note;
    EXPECT_EQ(r.top, c.place.y) << c.note;
    EXPECT_EQ(r.right - r.left, 280) << c.note;
    EXPECT_EQ(r.bottom - r.top, 145) << c.note;
    // GetWindowRgn copies into a region that must already exist, hence the empty one. The copy
    // belongs to the test, which deletes it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(w, region), ERROR) << c.note;
    for (POINT p : c.inside) EXPECT_TRUE(PtInRegion(region, p.x, p.y)) << c.note << " " << p.x << "," << p.y;
    for (POINT p : c.outside) EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << c.note << " " << p.x << "," << p.y;
    DeleteObject(region);
    EXPECT_EQ(state_.hint->LabelText(desktop::kLabel5), wt::Utf8ToWide("周杰伦 - 晴天"));
    EXPECT_EQ(state_.hint->LabelText(desktop::kLabel6), L"");
    EXPECT_EQ(state_.hint->LabelText(desktop::kLabel7), wt::Utf8ToWide("晴天.mp3"));
    if (c.shot) SaveShot(w, c.shot);
    // Pointer at the top: the texts sit 25 pixels lower.
    EXPECT_EQ(state_.hint->Top(desktop::kLabel5), std::string(c.note) == "top" ? 71 : 46);
    state_.hint->Close();
    // The same window serves the next edge, whose wait for visibility would pass at once if this
    // showing were still on the screen.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(w); }, 3000)) << c.note;
  }
}

TEST_F(SongHint, ClosesAboutThreeSecondsAfterTheLastSong) {
  TaskbarStandIn taskbar({0, 994, 1280, 1024}, {1100, 996, 1276, 1022});
  state_.widths = {150, 176};
  HWND w = state_.hint->hwnd();
  desktop::ShowSongHintIn(state_, "C:\\a.mp3", "first");
  Pump(1500);
  ASSERT_TRUE(IsWindowVisible(w));
  // Taken before the second call, so the measured time covers the whole second showing. Had the
  // stay of about 3000 ms kept running from the first song, only some 1500 ms would be left, below
  // the 2500 asked for.
  const DWORD second = GetTickCount();
  desktop::ShowSongHintIn(state_, "C:\\b.mp3", "second");
  EXPECT_EQ(state_.hint->LabelText(desktop::kLabel5), L"second");
  // The wait is longer than the 8000 ms limit, so a window that closes somewhat late fails with
  // its measured time.
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(w); }, 10000));
  const DWORD shown = GetTickCount() - second;
  EXPECT_GE(shown, 2500u) << "closed early: the stay did not restart with the second song";
  EXPECT_LE(shown, 8000u);
}

TEST_F(SongHint, AMouseButtonReleasedOverItClosesIt) {
  TaskbarStandIn taskbar({0, 994, 1280, 1024}, {1100, 996, 1276, 1022});
  state_.widths = {150, 176};
  HWND w = state_.hint->hwnd();
  desktop::ShowSongHintIn(state_, "C:\\a.mp3", "song");
  Pump(500);
  ASSERT_TRUE(IsWindowVisible(w));
  SendMessageW(w, WM_RBUTTONUP, 0, MAKELPARAM(100, 60));
  // 500 ms have passed and at most about 1500 more are allowed; that ends before the stay of about
  // three seconds, so closing by itself should not pass for the click.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(w); }, 1500));
}

TEST_F(SongHint, LongNamesWidenTheWindow) {
  TaskbarStandIn taskbar({0, 994, 1280, 1024}, {1100, 996, 1276, 1022});
  state_.widths = {150, 176};
  desktop::ShowSongHintIn(state_, "C:\\a.mp3",
                          Ansi("一个很长很长的歌曲名字，比这个窗口的默认宽度还要长得多"));
  Pump(400);
  RECT r{};
  GetWindowRect(state_.hint->hwnd(), &r);
  // The right edge expected below is that of the default hint over the same taskbar, 864 + 280 =
  // 1144, so all the extra width goes to the left.
  EXPECT_GT(r.right - r.left, 280);
  // The pointer still ends over the notification area: the window's right edge moved left.
  EXPECT_EQ(r.right, 1144);
  SaveShot(state_.hint->hwnd(), L"song_hint_long_name.bmp");
}

// Colours are red + 256 green + 65536 blue: the default background 16744448 is blue 255,
// green 128; a colour set later shows at once.
TEST_F(SongHint, BackgroundColourFromTheSetting) {
  TaskbarStandIn taskbar({0, 994, 1280, 1024}, {1100, 996, 1276, 1022});
  state_.widths = {150, 176};
  HWND w = state_.hint->hwnd();
  state_.hint->SetColours(16744448, 16777215);
  desktop::ShowSongHintIn(state_, "C:\\a.mp3", "song");
  // Long enough for the fade in to end; a pixel taken during it would not yet have the full
  // colour.
  Pump(600);
  RECT r{};
  GetWindowRect(w, &r);
  const POINT plain{r.left + 20, r.top + 110};  // left of the captions, inside the balloon
  auto pixel = [&] {
    const RECT one{plain.x, plain.y, plain.x + 1, plain.y + 1};
    const wt::Picture p = wt::CaptureScreen(one);
    // An empty capture has no pixel to read, so it gives a marker value instead.
    return p.Empty() ? 0xFFFFFFFFu : p.At(0, 0);
  };
  EXPECT_EQ(pixel(), wt::Rgb(0, 128, 255));
  // No new hint is shown after this call: the window already on the screen has to repaint itself.
  state_.hint->SetColours(0x0000FF + 256 * 0x40, 0);  // red 255, green 64
  Pump(200);
  EXPECT_EQ(pixel(), wt::Rgb(255, 64, 0));
}

TEST_F(SongHint, NoNotificationAreaNoHint) {
  desktop::ShowSongHintIn(state_, "C:\\a.mp3", "song");
  Pump(400);
  EXPECT_FALSE(IsWindowVisible(state_.hint->hwnd()));
}

}  // namespace

