// The playlist window at work: rows played by a real double-click, files dropped at a row,
// the five menus' messages, the grip's steps, the shade bar, docking with the main window,
// the close button, the window's keys at exit, the playing colour, and pledit.bmp / PLEDIT.TXT
// as real skins carry them. Pointer gestures go through SendInput, so the system makes the
// double-clicks and the capture.
#include <set>

#include "skinplugin/playlist/list_form_win.h"
#include "tests/unit/skin/bmp_fixture.h"
#include "tests/wine/vexillo/main_window_fixture_win.h"
#include "tests/wine/vexillo/real_input_win.h"

namespace vt {
namespace {

namespace pledit = skin::layout::pledit;
using playlist_ui::kMsgQueryMenu;
using playlist_ui::kMsgQueryRows;
using playlist_ui::kMsgQueryState;

class PlaylistTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Undocked, the main window at (40, 40), the playlist window 275 x 178 at (400, 300).
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "is_wz", "0"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS MAINFORM", "left", "40"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS MAINFORM", "top", "40"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "left", "400"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "top", "300"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "height", "178"));
  }
  void Start(const std::wstring& skin = L"") {
    CreateAndLoad(skin.empty() ? temp().Path(L"empty") : skin);
    ASSERT_TRUE(IsWindowVisible(ListWindow()));
  }
  static RECT Row(int row) {
    RECT r{};
    SendMessageW(ListWindow(), kMsgQueryRows, row, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static int RowCount() {
    RECT r{};
    const LRESULT n = SendMessageW(ListWindow(), kMsgQueryRows, 0, reinterpret_cast<LPARAM>(&r));
    return n < 0 ? 0 : static_cast<int>(n);
  }
  static POINT RowPoint(int row) {
    const RECT r = Row(row);
    return OnScreen(ListWindow(), {r.left + 30, (r.top + r.bottom) / 2});
  }
  // The caption shows its active pieces.
  static wt::Picture CaptureActive() {
    SetActiveWindow(ListWindow());
    Pump();
    return wt::CaptureWindow(ListWindow());
  }
  static int PlayingRow() {
    return static_cast<int>(SendMessageW(ListWindow(), kMsgQueryState, 0, 0) >> 16) - 1;
  }
  static bool Shaded() { return (SendMessageW(ListWindow(), kMsgQueryState, 0, 0) & 1) != 0; }
  static bool Docked() { return (SendMessageW(ListWindow(), kMsgQueryState, 0, 0) & 2) != 0; }
  static SIZE SizeOf(HWND w) {
    const RECT r = Bounds(w);
    return {r.right - r.left, r.bottom - r.top};
  }
  // Messages sent to the window at client pixels (for the parts where only our handling counts).
  static void ListDown(POINT p) {
    SendMessageW(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  static void ListUp(POINT p) { SendMessageW(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }
  static POINT MenuButton(int menu) {
    const RECT w = Bounds(ListWindow());
    const auto r = playlist_logic::MenuButtonRect(menu, {w.right - w.left, w.bottom - w.top});
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static POINT MenuItem(int menu, int item) {
    const RECT w = Bounds(ListWindow());
    const auto r = playlist_logic::MenuPanel(menu, {w.right - w.left, w.bottom - w.top});
    return {r.left + 12, r.top + 18 * item + 9};
  }
  // Files dropped at a client point of the playlist window.
  static void DropOnList(const std::vector<std::wstring>& paths, POINT at) {
    SendDrop(ListWindow(), paths, at);
  }
};

TEST_F(PlaylistTest, ADoubleClickPlaysTheRowAndTheCaptionsFoldsTheWindow) {
  ActLikeTheShell();
  Start();
  InsertEntries(5);
  Pump();
  ASSERT_EQ(RowCount(), 5);
  host().Clear();
  DoubleClickAt(RowPoint(2));
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\c.mp3");
  EXPECT_EQ(PlayingRow(), 2);
  EXPECT_EQ(TitleNow().text.rfind(L"C", 0), 0u) << "the main window's title follows";

  const SIZE normal = SizeOf(ListWindow());
  DoubleClickAt(OnScreen(ListWindow(), {60, 8}));
  EXPECT_TRUE(Shaded());
  EXPECT_EQ(SizeOf(ListWindow()).cy, 14);
  EXPECT_EQ(SizeOf(ListWindow()).cx, normal.cx);
  DoubleClickAt(OnScreen(ListWindow(), {60, 6}));
  EXPECT_FALSE(Shaded());
  EXPECT_EQ(SizeOf(ListWindow()).cy, normal.cy) << "the size from before shading";
}

TEST_F(PlaylistTest, DraggingARowCarriesItAndTheThumbScrollsTheRows) {
  ActLikeTheShell();
  Start();
  InsertEntries(5);
  Pump();
  DragFromTo(RowPoint(1), RowPoint(3));  // b.mp3 down two rows
  EXPECT_STREQ(lib().Export<text_query_fn>("get_cur_select_filepath")(), "C:\\music\\b.mp3");
  host().Clear();
  DoubleClickAt(RowPoint(3));
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\b.mp3");
  DoubleClickAt(RowPoint(1));
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\c.mp3") << "c moved up one row";

  for (int i = 5; i < 40; ++i) Insert("C:\\more\\" + std::to_string(i) + ".mp3", "M", false, i);
  Pump();
  ASSERT_EQ(SendMessageW(ListWindow(), kMsgQueryRows, 39, 0), -1) << "the last row is out of sight";
  const RECT w = Bounds(ListWindow());
  const POINT thumb{w.right - 11, w.top + 29};  // the thumb at the track's top
  DragFromTo(thumb, {thumb.x, w.bottom - 30});
  EXPECT_EQ(SendMessageW(ListWindow(), kMsgQueryRows, 39, 0), 40) << "dragged to the end";
  EXPECT_EQ(SendMessageW(ListWindow(), kMsgQueryRows, 0, 0), -1);
}

// A real wheel over the rows: turned back (towards the user) it shows later rows, three a notch
// as the system's default; turned forward it comes back.
TEST_F(PlaylistTest, TheWheelScrollsTheRowsTheWayItTurns) {
  ActLikeTheShell();
  Start();
  for (int i = 0; i < 30; ++i) Insert("C:\\wheel\\" + std::to_string(i) + ".mp3", "W", false, i);
  Pump();
  auto top_row = [] {
    for (int row = 0; row < 30; ++row)
      if (SendMessageW(ListWindow(), kMsgQueryRows, row, 0) != -1) return row;
    return -1;
  };
  ASSERT_EQ(top_row(), 0);
  ASSERT_EQ(SendMessageW(ListWindow(), kMsgQueryRows, 29, 0), -1) << "the list is longer than the window";
  ClickAt(RowPoint(1));  // the wheel goes to the window with the focus
  auto wheel = [](int notches) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
    SendInput(1, &in, sizeof in);
    Pump(50);
  };
  wheel(-1);
  EXPECT_EQ(top_row(), 3) << "one notch back";
  wheel(-2);
  EXPECT_EQ(top_row(), 9) << "two notches back";
  wheel(1);
  EXPECT_EQ(top_row(), 6) << "one notch forward";
  wheel(5);
  EXPECT_EQ(top_row(), 0) << "forward past the top stops at the first row";
}

// A path longer than an atom holds (255 bytes) is sent by no window and no command: sent as
// atom 0 the shell would take it for an empty address.
TEST_F(PlaylistTest, APathTooLongToSendIsSkippedByEveryCommand) {
  Start();
  const std::string long_path = "C:\\" + std::string(300, 'x') + ".mp3";
  const auto add = lib().Export<add_file_fn>("add_file");
  add(long_path.c_str(), "Long", 1);
  add("C:\\short.mp3", "Short", 0);
  Pump();
  host().Clear();
  DoubleClickAt(RowPoint(0));  // the long one, from the playlist
  lib().Export<void_fn>("play")();
  lib().Export<void_fn>("next_file")();  // the short one
  lib().Export<void_fn>("prev_file")();  // the long one again
  DropOnList({L"C:\\" + std::wstring(300, L'y') + L".mp3"}, {40, 40});
  Pump();
  const std::vector<HostMessage> plays = host().Of(host::HM_PLAY_PATH);
  ASSERT_EQ(plays.size(), 1u) << "only the short path";
  EXPECT_EQ(plays[0].text, "C:\\short.mp3");
  EXPECT_EQ(host().Count(host::HM_INSERT_FILE), 0u) << "the long dropped path";
}

// The size at the press plus the pointer's movement, to the nearest step of 48 x 28.
TEST_F(PlaylistTest, TheGripResizesByTheNearestWholeStepOfTheMovement) {
  Start();
  ASSERT_EQ(SizeOf(ListWindow()).cx, 275);
  ASSERT_EQ(SizeOf(ListWindow()).cy, 178);
  // Each press after the double-click time: a press where the last drag ended would be the
  // second click of a double-click.
  auto grip = [] {
    Pump(GetDoubleClickTime() + 100);
    const RECT w = Bounds(ListWindow());
    return POINT{w.right - 5, w.bottom - 5};
  };
  POINT g = grip();
  PointerTo(g);
  Press(g);
  Release(g);
  EXPECT_EQ(SizeOf(ListWindow()).cx, 275) << "a press without movement";
  EXPECT_EQ(SizeOf(ListWindow()).cy, 178);
  g = grip();
  DragFromTo(g, {g.x + 1, g.y + 1});
  EXPECT_EQ(SizeOf(ListWindow()).cx, 275) << "a one-pixel nudge";
  EXPECT_EQ(SizeOf(ListWindow()).cy, 178);
  g = grip();
  DragFromTo(g, {g.x + 48, g.y + 28});
  EXPECT_EQ(SizeOf(ListWindow()).cx, 323) << "one step wider";
  EXPECT_EQ(SizeOf(ListWindow()).cy, 206) << "one step taller";
  g = grip();
  DragFromTo(g, {g.x - 48, g.y});
  EXPECT_EQ(SizeOf(ListWindow()).cx, 275);
  EXPECT_EQ(SizeOf(ListWindow()).cy, 206);
  g = grip();
  DragFromTo(g, {g.x + 30, g.y - 20});  // past half a step each way
  EXPECT_EQ(SizeOf(ListWindow()).cx, 323);
  EXPECT_EQ(SizeOf(ListWindow()).cy, 178);
}

TEST_F(PlaylistTest, DockingWorksBothWays) {
  Start();
  const RECT main = Bounds(MainWindow());
  const RECT list = Bounds(ListWindow());
  ASSERT_FALSE(Docked());
  // Drag the playlist by its caption so its top lands 8 below the main window, its left 6 off.
  const POINT grab = OnScreen(ListWindow(), {50, 8});
  DragFromTo(grab, {grab.x + (main.left + 6 - list.left), grab.y + (main.bottom + 8 - list.top)});
  RECT now = Bounds(ListWindow());
  EXPECT_EQ(now.top, main.bottom) << "flush below";
  EXPECT_EQ(now.left, main.left) << "lefts within 14 join";
  EXPECT_TRUE(Docked());

  // The main window's drag now carries the playlist.
  const POINT title = OnScreen(MainWindow(), {100, 6});
  DragFromTo(title, {title.x + 60, title.y + 30});
  const RECT moved = Bounds(MainWindow());
  ASSERT_EQ(moved.left, main.left + 60);
  now = Bounds(ListWindow());
  EXPECT_EQ(now.top, moved.bottom);
  EXPECT_EQ(now.left, moved.left);

  // Dragged away, it is free again.
  DragFromTo(OnScreen(ListWindow(), {50, 8}), OnScreen(ListWindow(), {250, 308}));
  EXPECT_FALSE(Docked());
  lib().Free();
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS WINMAP_MOVE", "is_wz").value_or(""), "0");
}

TEST_F(PlaylistTest, DroppedFilesLandAtTheDropRowAndTheCurrentEntryMovesWithTheRows) {
  ActLikeTheShell();
  Start();
  InsertEntries(7);
  for (int i = 0; i < 6; ++i) Call("next_file");  // g.mp3, row 6, is current
  // Below the last row: appended, the current entry stays.
  host().Clear();
  const RECT last = Row(6);
  DropOnList({L"C:\\drop\\end.mp3"}, {last.left + 20, last.bottom + 4});
  ASSERT_EQ(host().Count(host::HM_INSERT_FILE), 1u);
  EXPECT_EQ(host().Of(host::HM_INSERT_FILE)[0].lparam, 7);
  EXPECT_EQ(RowCount(), 8);
  Call("play");
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\g.mp3");

  host().Clear();
  const RECT row4 = Row(4);
  DropOnList({L"C:\\drop\\x.mp3", L"C:\\drop\\y.mp3", L"C:\\drop\\z.mp3"},
             {row4.left + 20, row4.top + 2});
  const std::vector<HostMessage> inserts = host().Of(host::HM_INSERT_FILE);
  ASSERT_EQ(inserts.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(inserts[i].lparam, 4 + i) << "in order, at the drop row";
  EXPECT_EQ(RowCount(), 11);
  host().Clear();
  Call("play");  // no row selected: the current entry plays
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\g.mp3") << "current moved 6 -> 9";
}

TEST_F(PlaylistTest, TheFiveMenusSendTheirMessages) {
  Start();
  InsertEntries(3);
  struct Case {
    int menu, item;
    UINT message;
    LPARAM lparam;
    const char* text;
  } cases[] = {
      {0, 0, host::HM_CMD_OPEN_URL, 0, ""},   {0, 1, host::HM_ADD_FOLDER, 0, ""},
      {0, 2, host::HM_ADD_FILES, 0, ""},      {3, 1, host::HM_CMD_FILE_INFO, 0, ""},
      {4, 1, host::HM_LIST_DIALOG, 1, "*.scj|M3U8 (*.m3u8)|*.m3u8|PLS (*.pls)|*.pls"},
      {4, 2, host::HM_LIST_DIALOG, 0,
       "*.scj;*.m3u;*.m3u8;*.pls|M3U (*.m3u;*.m3u8)|*.m3u;*.m3u8|PLS (*.pls)|*.pls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "menu " << c.menu + 1 << " item " << c.item + 1);
    host().Clear();
    ListDown(MenuButton(c.menu));
    EXPECT_EQ(SendMessageW(ListWindow(), kMsgQueryMenu, 0, 0),
              MAKELONG(c.menu, pledit::kMenus[c.menu].items - 1))
        << "opens with its bottom item lit";
    ListDown(MenuItem(c.menu, c.item));
    ASSERT_EQ(host().received().size(), 1u);
    EXPECT_EQ(host().received()[0].message, c.message);
    EXPECT_EQ(host().received()[0].lparam, c.lparam);
    EXPECT_EQ(host().received()[0].text, c.text);
    EXPECT_EQ(SendMessageW(ListWindow(), kMsgQueryMenu, 0, 0), -1) << "an item that runs closes it";
  }
  // Menu 2 opens on its fourth item; its first item does nothing and leaves it open.
  ListDown(MenuButton(1));
  EXPECT_EQ(SendMessageW(ListWindow(), kMsgQueryMenu, 0, 0), MAKELONG(1, 3));
  ListDown(MenuItem(1, 0));
  EXPECT_EQ(SendMessageW(ListWindow(), kMsgQueryMenu, 0, 0), MAKELONG(1, 0));
  ListDown(MenuItem(1, 1));  // remove all
  EXPECT_EQ(RowCount(), 0);
}

TEST_F(PlaylistTest, TheCloseButtonHidesTheWindowAndReleasesThePlaylistButton) {
  Start();
  ClickAt(OnScreen(ListWindow(), {100, 60}));  // active: the caption buttons answer
  const RECT w = Bounds(ListWindow());
  ClickAt({w.right - 7, w.top + 7});
  EXPECT_FALSE(IsWindowVisible(ListWindow()));
  EXPECT_FALSE(Query("is_open_list"));
  Click(main_ui::pl_button);  // the main window's button opens it again: its flag was cleared
  EXPECT_TRUE(IsWindowVisible(ListWindow()));
}

TEST_F(PlaylistTest, ItsKeysAreWrittenAtExitWithTheUnshadedSize) {
  Start();
  SetWindowPos(ListWindow(), nullptr, 420, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(ListWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 8));
  ASSERT_TRUE(Shaded());
  lib().Free();
  const struct {
    const char* key;
    const char* value;
  } want[] = {{"left", "420"}, {"top", "310"}, {"width", "275"}, {"height", "178"},
              {"is_min_bar", "1"}, {"scj_width", "73"}, {"scj_visible", "1"}};
  for (const auto& w : want)
    EXPECT_EQ(wt::IniValue(IniPath(), "SKINS LISTFORM", w.key).value_or("missing"), w.value) << w.key;

  // The next start comes back shaded, and unfolds to that size.
  host().Clear();
  lib().Create();
  lib().ChangeSkin(temp().Path(L"empty"));
  Pump();
  EXPECT_TRUE(Shaded());
  SendMessageW(ListWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 6));
  EXPECT_EQ(SizeOf(ListWindow()).cy, 178);
}

// The PLEDIT.TXT colours of a test skin, and the pledit.bmp built from one colour per piece.
constexpr uint32_t kNormal = 0x20C040, kCurrent = 0xFFFF00, kNormalBg = 0x102030,
                   kSelectedBg = 0x6060A0;
const char kQuirkyText[] =
    "; colours\r\n[TEXT]\r\n// Normal=#000000\r\nnormal=20C040\r\nCURRENT = \"#FFFF00\"\r\n"
    "NormalBg=#102030=x\r\nselectedbg=#6060A0FF\r\nfont=Tahoma";

struct PieceColour {
  pledit::Id id;
  uint32_t colour;
};
constexpr PieceColour kPieceColours[] = {
    {pledit::TOP_LEFT, 0xFF0000},     {pledit::TITLE, 0x00FF00},      {pledit::TOP_FILLER, 0x0000FF},
    {pledit::TOP_RIGHT, 0xFFFF00},    {pledit::TITLE_INACTIVE, 0x808000}, {pledit::LEFT_SIDE, 0x00FFFF},
    {pledit::RIGHT_SIDE, 0xFF00FF},   {pledit::BOTTOM_LEFT, 0x800000}, {pledit::BOTTOM_FILLER, 0x008000},
    {pledit::BOTTOM_RIGHT, 0x000080}, {pledit::SHADE_LEFT, 0x808080}, {pledit::SHADE_FILLER, 0xC0C0C0},
    {pledit::SHADE_RIGHT, 0x800080},  {pledit::THUMB, 0x008080},
};

std::vector<uint8_t> PleditBmp(uint16_t bits) {
  fixture::BmpRecipe r;
  r.width = 280;
  r.height = 190;
  r.bits = bits;
  std::vector<uint32_t> colours{0xFFFFFF};
  for (const PieceColour& p : kPieceColours) colours.push_back(p.colour);
  std::vector<uint32_t> index(static_cast<size_t>(r.width) * r.height, 0);
  for (size_t c = 1; c < colours.size(); ++c) {
    const auto rect = pledit::RectOf(kPieceColours[c - 1].id);
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) index[static_cast<size_t>(y) * r.width + x] = c;
  }
  if (bits <= 8) {
    r.palette = colours;
    r.palette.resize(size_t{1} << bits, 0);
    r.pixels = index;
  } else {
    for (uint32_t i : index) r.pixels.push_back(colours[i]);
  }
  return fixture::WriteBmp(r);
}

TEST_F(PlaylistTest, PleditSheetsOfEveryDepthAndQuirkyColourFiles) {
  for (uint16_t bits : {4, 8, 24, 32}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    const std::wstring folder = temp().Path(L"skin" + std::to_wstring(bits));
    const std::vector<uint8_t> bmp = PleditBmp(bits);
    WriteFiles(folder, {{"PLEDIT.BMP", bmp}, {"PLEDIT.TXT", std::vector<uint8_t>(kQuirkyText, kQuirkyText + sizeof kQuirkyText - 1)}});
    Start(folder);
    InsertEntries(3);
    Call("play");
    SendMessageW(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(Row(2).left + 5, Row(2).top + 2));  // select row 3
    SendMessageW(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(Row(2).left + 5, Row(2).top + 2));
    const wt::Picture p = CaptureActive();
    ASSERT_EQ(p.width, 275);
    SetActiveWindow(MainWindow());
    Pump();
    EXPECT_EQ(wt::CaptureWindow(ListWindow()).At(130, 10), 0x808000u) << "inactive title";
    // 275 wide: the title at 86..185, the last top filler 233..250, the right corner 250..275.
    EXPECT_EQ(p.At(130, 10), 0x00FF00u);
    EXPECT_EQ(p.At(240, 10), 0x0000FFu);
    EXPECT_EQ(p.At(262, 10), 0xFFFF00u);
    EXPECT_EQ(p.At(5, 60), 0x00FFFFu) << "left side";
    EXPECT_EQ(p.At(270, 60), 0xFF00FFu) << "right side";
    EXPECT_EQ(p.At(60, 170), 0x800000u) << "bottom left";
    EXPECT_EQ(p.At(200, 170), 0x000080u) << "bottom right";
    // Rows: the background in NormalBG, the selected row in SelectedBG, the playing row's
    // text in Current.
    const RECT r0 = Row(0), r2 = Row(2);
    EXPECT_EQ(p.At(r0.right - 2, r0.top + 1), kNormalBg);
    EXPECT_EQ(p.At(r2.right - 2, r2.top + 1), kSelectedBg);
    std::set<uint32_t> row0;
    for (int y = r0.top; y < r0.bottom; ++y)
      for (int x = r0.left; x < r0.left + 40; ++x) row0.insert(p.At(x, y));
    EXPECT_EQ(row0.count(kCurrent), 1u);
    EXPECT_EQ(row0.count(kNormal), 0u);
    lib().Free();
  }
}

TEST_F(PlaylistTest, OnlyThePlayingFavouriteShowsTheCurrentColour) {
  Start();
  InsertEntries(3);
  Call("play");  // row 0 of the first favourite plays
  auto current_pixels = [] {
    const wt::Picture p = wt::CaptureWindow(ListWindow());
    const RECT r = Row(0);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.left + 40; ++x) n += p.At(x, y) == 0xFFFFFFu;  // built-in Current
    return n;
  };
  EXPECT_GT(current_pixels(), 0);
  ListDown(MenuButton(4));
  ListDown(MenuItem(4, 0));  // a new favourite is shown
  ASSERT_EQ(RowCount(), 0);
  lib().Export<add_file_fn>("add_file")("C:\\other\\p.mp3", "P", 0);
  lib().Export<add_file_fn>("add_file")("C:\\other\\q.mp3", "Q", 0);
  Pump();
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(current_pixels(), 0) << "its own cur_index 0 is not the playing entry";
  EXPECT_EQ(PlayingRow(), -1);
}

TEST_F(PlaylistTest, ExportsChangeTheShownFavourite) {
  Start();
  InsertEntries(4);
  EXPECT_STREQ(lib().Export<text_query_fn>("get_cur_select_filepath")(), "");
  SendMessageW(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Row(1).left + 5, Row(1).top + 2));
  SendMessageW(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(Row(1).left + 5, Row(1).top + 2));
  EXPECT_STREQ(lib().Export<text_query_fn>("get_cur_select_filepath")(), "C:\\music\\b.mp3");
  Call("delete_sx_file");
  EXPECT_EQ(RowCount(), 3);
  lib().Export<add_file_fn>("add_file")("C:\\music\\new.mp3", "New", 1);
  EXPECT_EQ(RowCount(), 1);
  Call("delete_all_file");
  EXPECT_EQ(RowCount(), 0);
  CallInt("open_and_close_list", 0);
  EXPECT_FALSE(Query("is_open_list"));
  CallInt("open_and_close_list", 1);
  EXPECT_TRUE(Query("is_open_list"));
}

// Each file falls back on its own: a skin with only PLEDIT.TXT gets the built-in sheet with its
// colours; one with only pledit.bmp gets its sheet with the built-in colours.
TEST_F(PlaylistTest, AMissingPleditFileFallsBackOnItsOwn) {
  const std::optional<SheetPicture> built_in = BuiltInSheet(skin::layout::SHEET_PLEDIT);
  ASSERT_TRUE(built_in);
  const std::wstring text_only = temp().Path(L"text only");
  WriteFiles(text_only, {{"pledit.txt", std::vector<uint8_t>(kQuirkyText, kQuirkyText + sizeof kQuirkyText - 1)}});
  Start(text_only);
  InsertEntries(2);
  wt::Picture p = CaptureActive();
  EXPECT_EQ(p.At(130, 10), built_in->At(26 + 130 - 87, 10)) << "the built-in title at 87";
  EXPECT_EQ(p.At(Row(1).right - 2, Row(1).top + 1), kNormalBg);
  lib().Free();

  const std::wstring sheet_only = temp().Path(L"sheet only");
  WriteFiles(sheet_only, {{"Pledit.Bmp", PleditBmp(24)}});
  Start(sheet_only);
  InsertEntries(2);
  p = CaptureActive();
  EXPECT_EQ(p.At(130, 10), 0x00FF00u) << "the skin's title";
  EXPECT_EQ(p.At(Row(1).right - 2, Row(1).top + 1), 0x00425Eu) << "the built-in NormalBG";
}

TEST_F(PlaylistTest, KeysAndTheContextMenu) {
  ActLikeTheShell();
  Start();
  InsertEntries(4);
  const RECT r1 = Row(1);
  ListDown({r1.left + 5, r1.top + 2});
  ListUp({r1.left + 5, r1.top + 2});
  host().Clear();
  SendMessageW(ListWindow(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\b.mp3");
  SendMessageW(ListWindow(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(RowCount(), 3);
  EXPECT_EQ(PlayingRow(), -1) << "the playing row went";
  host().Clear();
  const POINT at = OnScreen(ListWindow(), {r1.left + 5, r1.top + 2});
  SendMessageW(ListWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ListWindow()), MAKELPARAM(at.x, at.y));
  ASSERT_EQ(host().Count(host::HM_POPUP_MENU), 1u);
  EXPECT_EQ(Last(host::HM_POPUP_MENU)->wparam, 1u);
  EXPECT_EQ(Last(host::HM_POPUP_MENU)->lparam, 0);
}

// ---- pictures ----

void Save(const wt::Picture& picture, const wchar_t* name) {
  ASSERT_FALSE(picture.Empty());
  if (ShotsFolder().empty()) return;
  EXPECT_TRUE(wt::SaveBmp24(picture, ShotsFolder() + name));
}

class PlaylistPictures : public PlaylistTest {
 protected:
  void SetUp() override {
    PlaylistTest::SetUp();
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "is_wz", "1"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "wz_id", "3"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "wz", "0"));
    // Where the last run left it: docked under the main window (40, 40, 116 high).
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "left", "40"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "top", "156"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "width", "323"));
    ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "height", "262"));
  }
  // Thirty entries with Chinese and Latin names; each played once so its length is known;
  // then row 5 plays and rows 8 and 9 are selected.
  void Fill() {
    ActLikeTheShell();
    const char* names[] = {"夜曲", "Clair de Lune", "青花瓷", "Gymnopédie No. 1", "稻香",
                           "The Long and Winding Road", "晴天", "Bohemian Rhapsody", "七里香",
                           "Moon River"};
    for (int i = 0; i < 30; ++i) {
      const std::string name = wt::WideToAnsi(wt::Utf8ToWide(names[i % 10])) +
                               (i >= 10 ? " (" + std::to_string(i / 10 + 1) + ")" : "");
      Insert("C:\\music\\" + std::to_string(i) + ".mp3", name, i == 0, i);
    }
    for (int i = 0; i < 30; ++i) {
      Call(i == 0 ? "play" : "next_file");
      const int seconds = 150 + (i * 37) % 200;
      char length[16];
      snprintf(length, sizeof length, "%03d:%02d", seconds / 60, seconds % 60);
      SetPosition("000:01", length, 1, seconds);
    }
    for (int i = 0; i < 5; ++i) Call("next_file");  // from the last, row 5 (index 4) plays
    SetPosition("001:07", "004:12", 67, 252);
    const RECT r7 = Row(7), r8 = Row(8);
    SendMessageW(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r7.left + 5, r7.top + 2));
    SendMessageW(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(r7.left + 5, r7.top + 2));
    SendMessageW(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(r8.left + 5, r8.top + 2));
    SendMessageW(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(r8.left + 5, r8.top + 2));
    Pump(300);
  }
  static wt::Picture Both() {
    const RECT main = Bounds(MainWindow()), list = Bounds(ListWindow());
    return wt::CaptureScreen({std::min(main.left, list.left), std::min(main.top, list.top),
                              std::max(main.right, list.right), std::max(main.bottom, list.bottom)});
  }
};

TEST_F(PlaylistPictures, ThirtyEntriesDockedUnderTheMainWindow) {
  Start();
  Fill();
  const RECT main = Bounds(MainWindow()), list = Bounds(ListWindow());
  EXPECT_EQ(list.top, main.bottom);
  EXPECT_EQ(PlayingRow(), 4);
  Save(Both(), L"playlist-docked.bmp");
  ListDown(MenuButton(1));  // the remove menu, its fourth item lit
  Pump();
  Save(wt::CaptureWindow(ListWindow()), L"playlist-menu.bmp");
  ListDown({100, 100});  // a press elsewhere closes it
  ListUp({100, 100});
  ASSERT_EQ(SendMessageW(ListWindow(), kMsgQueryMenu, 0, 0), -1);
  SendMessageW(ListWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 8));
  Pump();
  Save(Both(), L"playlist-shaded.bmp");
}

TEST_F(PlaylistPictures, ThirtyEntriesWithAGeneratedSkin) {
  MadeSkin made = MakeSkin(5);
  made.files["Pledit.bmp"] = PleditBmp(8);
  made.files["pledit.txt"] = std::vector<uint8_t>(kQuirkyText, kQuirkyText + sizeof kQuirkyText - 1);
  Start(SkinFolder(made, L"generated"));
  Fill();
  Save(Both(), L"playlist-generated.bmp");
}

}  // namespace
}  // namespace vt
