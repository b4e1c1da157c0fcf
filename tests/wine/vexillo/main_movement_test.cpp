// Moving the main window: the drag sticks to the work area and to the playlist window, docks
// on release and then carries the playlist window along; shade mode folds the window, re-snaps
// after the shade button and runs the transport actions from its hit areas.
#include "tests/wine/vexillo/main_window_fixture_win.h"

namespace vt {
namespace {

using namespace main_ui;

RECT WorkArea() {
  RECT r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

void PlaceWindow(HWND w, int left, int top) {
  SetWindowPos(w, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class Movement : public MainWindowTest {
 protected:
  // The windows undocked, the main window at (100, 100), the playlist window (275 x 178) shown
  // at (600, 100).
  void StartUndocked() {
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "is_wz", "0"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS MAINFORM", "left", "100"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS MAINFORM", "top", "100"));
    // A playlist window of three rows of tiles, 178 high.
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "height", "178"));
    CreateAndLoad(temp().Path(L"empty"));
    CallInt("open_and_close_list", 1);
    PlaceWindow(ListWindow(), 600, 100);
    Pump();
  }
  // A drag by the title bar that asks for the main window's left/top to become (left, top).
  static void DragBy(int dx, int dy) {
    const POINT grab{50, 5};
    Down(grab);
    Move({grab.x + dx, grab.y + dy});
    Up({grab.x + dx, grab.y + dy});
  }
};

TEST_F(Movement, DragNearThePlaylistSnapsDocksAndThenCarriesIt) {
  StartUndocked();
  const RECT list = Bounds(ListWindow());
  // Right edge asked 10 pixels short of the playlist's left edge, 20 lower: the edges join.
  const int want_left = list.left - 275 - 10;
  DragBy(want_left - 100, 20);
  RECT main = Bounds(MainWindow());
  EXPECT_EQ(main.right, list.left);
  EXPECT_EQ(main.top, 120) << "tops 20 apart do not join";
  EXPECT_EQ(Bounds(ListWindow()).left, list.left) << "not carried before the release docked it";

  // Docked: the next drag carries the playlist at the same vertical offset.
  DragBy(-100, 50);
  main = Bounds(MainWindow());
  EXPECT_EQ(main.left, list.left - 275 - 100);
  const RECT moved = Bounds(ListWindow());
  EXPECT_EQ(moved.left, main.right);
  EXPECT_EQ(moved.top, main.top - 20);
  lib().Free();
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS WINMAP_MOVE", "is_wz").value_or(""), "1");
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS WINMAP_MOVE", "wz_id").value_or(""), "1");
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS WINMAP_MOVE", "wz").value_or(""), "20");
}

TEST_F(Movement, DragWithoutSnappingLeavesThemUndocked) {
  StartUndocked();
  DragBy(100, 200);
  DragBy(-30, 0);
  EXPECT_EQ(Bounds(ListWindow()).left, 600) << "the playlist window stays where it was";
}

TEST_F(Movement, TheWorkAreaEdgesPullWithinFourteenPixels) {
  StartUndocked();
  CallInt("open_and_close_list", 0);
  const RECT area = WorkArea();
  struct Row {
    int want_left;
    int left;
  };
  const Row rows[] = {{area.left - 10, area.left},
                      {area.left - 15, area.left - 15},
                      {area.right - 275 + 14, area.right - 275},
                      {area.left + 200, area.left + 200}};
  for (const Row& r : rows) {
    const RECT before = Bounds(MainWindow());
    DragBy(r.want_left - before.left, 0);
    EXPECT_EQ(Bounds(MainWindow()).left, r.left) << r.want_left;
  }
}

TEST_F(MainWindowTest, ShadeButtonResnapsAndADockedPlaylistFollows) {
  CreateAndLoad(temp().Path(L"empty"));  // no INI: docked below
  CallInt("open_and_close_list", 1);
  Pump();
  RECT main = Bounds(MainWindow());
  ASSERT_EQ(Bounds(ListWindow()).top, main.bottom);
  Click(caption_button3);
  main = Bounds(MainWindow());
  EXPECT_EQ(main.bottom - main.top, 14);
  EXPECT_EQ(Bounds(ListWindow()).top, main.bottom) << "pulled up under the strip";
  Click(caption_button3);
  main = Bounds(MainWindow());
  EXPECT_EQ(Bounds(ListWindow()).top, main.bottom);
}

TEST_F(MainWindowTest, DoubleClickOnTheTitleFoldsAndUnfolds) {
  CreateAndLoad(temp().Path(L"empty"));
  const POINT title{100, 6};
  Click(title);
  SendMessageW(MainWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(title));
  Up(title);
  EXPECT_EQ(Bounds(MainWindow()).bottom - Bounds(MainWindow()).top, 14);
  Click(title);
  SendMessageW(MainWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(title));
  Up(title);
  EXPECT_EQ(Bounds(MainWindow()).bottom - Bounds(MainWindow()).top, 116);
}

TEST_F(MainWindowTest, ShadeHitAreasRunTheTransportActions) {
  CreateAndLoad(temp().Path(L"empty"));
  InsertEntries(3);
  Click(caption_button3);
  ASSERT_EQ(Bounds(MainWindow()).bottom - Bounds(MainWindow()).top, 14);
  // Next's area is (205, 2) - (214, 11).
  host().Clear();
  Click({209, 6});
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\b.mp3");
  // A right press there runs Next too, and its release asks for the menu.
  host().Clear();
  Down({209, 6}, WM_RBUTTONDOWN);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\c.mp3");
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 0u);
  Up({209, 6}, WM_RBUTTONUP);
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 1u);
  // The right and bottom edges are outside; previous is (167, 2) - (176, 11).
  host().Clear();
  Click({214, 6});  // open's area begins here
  EXPECT_EQ(host().Count(host::HM_OPEN_FILES), 1u);
  Click({170, 11});
  EXPECT_EQ(host().Count(host::HM_PLAY_PATH), 0u);
  Click({170, 10});
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\b.mp3");
}

}  // namespace
}  // namespace vt
