// The main window's controls: every button's look while held and the requests of its click,
// the toggles and caption buttons (also on an inactive window), the right-click menu, the
// wheel, the three sliders' drags and files dropped on the window.
#include <set>

#include "tests/wine/vexillo/main_window_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;

// Gives the expected value for a MiddleOf comparison: tests sample one pixel at the middle of a
// sheet's piece and at the middle of the element in the captured window, rather than comparing
// whole pictures.
uint32_t Piece(const MadeSkin& made, layout::SheetId sheet, const layout::Rect& r) {
  return made.Sheet(sheet).Middle(r);
}

// `sent` is the complete, ordered list of messages the click may cause, so an extra or missing one
// fails the case. `playing` asks for a position report before the click.
struct TransportCase {
  MainElement element;
  layout::cbuttons::Id normal, pressed;
  bool playing;
  std::vector<UINT> sent;
  const char* note;
};

// The list is empty in each case, so previous, play and next send just their two volume messages.
// With entries in the list an HM_PLAY_PATH stands between those two, as
// NextPreviousAndPlayChooseFromTheListAndReportTheVolume checks.
const TransportCase kTransport[] = {
    {prev_button,
     layout::cbuttons::PREV_NORMAL,
     layout::cbuttons::PREV_PRESSED,
     false,
     {host::HM_VOLUME, host::HM_VOLUME},
     "previous: volume around an empty list's step"},
    {play_button,
     layout::cbuttons::PLAY_NORMAL,
     layout::cbuttons::PLAY_PRESSED,
     false,
     {host::HM_VOLUME, host::HM_VOLUME},
     "play with an empty list asks for nothing"},
    {pause_button,
     layout::cbuttons::PAUSE_NORMAL,
     layout::cbuttons::PAUSE_PRESSED,
     true,
     {host::HM_PAUSE},
     "pause while playing"},
    {stop_button,
     layout::cbuttons::STOP_NORMAL,
     layout::cbuttons::STOP_PRESSED,
     true,
     {host::HM_STOP},
     "stop"},
    {next_button,
     layout::cbuttons::NEXT_NORMAL,
     layout::cbuttons::NEXT_PRESSED,
     false,
     {host::HM_VOLUME, host::HM_VOLUME},
     "next"},
    {open_button,
     layout::cbuttons::OPEN_NORMAL,
     layout::cbuttons::OPEN_PRESSED,
     false,
     {host::HM_OPEN_FILES, host::HM_VOLUME},
     "open, then the volume"},
};

class TransportButtons : public MainWindowTest,
                         public ::testing::WithParamInterface<TransportCase> {};

// Press and release are sent apart, so that the window can be captured and the host's messages
// checked while the button is still held.
TEST_P(TransportButtons, ShowPressedWhileHeldAndSendTheirRequestsOnRelease) {
  const TransportCase& c = GetParam();
  const MadeSkin made = MakeSkin(1);
  CreateAndLoad(SkinFolder(made, L"transport"));
  // The report 10 of 180 puts the player into the playing state, without which pause sends
  // nothing. A report sends volume and balance messages of its own, so the Clear has to follow it
  // or they would end up in Sent().
  if (c.playing) SetPosition("000:10", "003:00", 10, 180);
  host().Clear();
  Down(Centre(c.element));
  EXPECT_EQ(GetCapture(), MainWindow()) << "the press takes the mouse";
  EXPECT_EQ(MiddleOf(CaptureMain(), c.element),
            Piece(made, layout::SHEET_CBUTTONS, layout::cbuttons::RectOf(c.pressed)));
  EXPECT_TRUE(host().received().empty()) << "nothing happens before the release";
  Up(Centre(c.element));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(MiddleOf(CaptureMain(), c.element),
            Piece(made, layout::SHEET_CBUTTONS, layout::cbuttons::RectOf(c.normal)));
  EXPECT_EQ(Sent(), c.sent) << c.note;
  for (const HostMessage& m : host().received()) EXPECT_EQ(m.wparam, 0u);
}

INSTANTIATE_TEST_SUITE_P(Vexillo, TransportButtons, ::testing::ValuesIn(kTransport));

// The button is followed through one long press: off, on and off again, then released outside. The
// mouse stays captured meanwhile, so moves and the release still reach the window when they are
// off the button.
TEST_F(MainWindowTest, PressedLookFollowsThePointerAndAReleaseElsewhereIsNoClick) {
  const MadeSkin made = MakeSkin(1);
  CreateAndLoad(SkinFolder(made, L"follow"));
  namespace cb = layout::cbuttons;
  const uint32_t pressed = Piece(made, layout::SHEET_CBUTTONS, cb::RectOf(cb::OPEN_PRESSED));
  const uint32_t normal = Piece(made, layout::SHEET_CBUTTONS, cb::RectOf(cb::OPEN_NORMAL));
  host().Clear();
  Down(Centre(open_button));
  // (3, 50) lies on the window's bare body, the same spot the right-click test uses, so no other
  // control reacts to the pointer there.
  Move({3, 50});  // off the button: normal
  EXPECT_EQ(MiddleOf(CaptureMain(), open_button), normal);
  Move(Centre(open_button));  // back on it while held: pressed
  EXPECT_EQ(MiddleOf(CaptureMain(), open_button), pressed);
  Move({3, 50});
  Up({3, 50});
  // The normal look alone would not prove that the click was dropped, since a completed click ends
  // with it too; the empty message list below does.
  EXPECT_EQ(MiddleOf(CaptureMain(), open_button), normal);
  EXPECT_TRUE(host().received().empty());
}

TEST_F(MainWindowTest, NextPreviousAndPlayChooseFromTheListAndReportTheVolume) {
  CreateAndLoad(temp().Path(L"empty"));
  // Makes the entries a, b and c, with a as the current one: the first Next below goes to b, not
  // to a.
  InsertEntries(3);
  struct Step {
    MainElement button;
    const char* path;
  };
  // The steps run on from each other and cover both wraps: a to b, b to c, c round to a, then
  // Previous from a round to c. Play repeats the current entry c and does not move.
  const Step steps[] = {{next_button, "b"},
                        {next_button, "c"},
                        {next_button, "a"},
                        {prev_button, "c"},
                        {play_button, "c"}};
  for (const Step& s : steps) {
    host().Clear();
    Click(s.button);
    // The order matters: the volume is reported before the path is asked for and again after it.
    EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_VOLUME, host::HM_PLAY_PATH, host::HM_VOLUME}));
    ASSERT_NE(Last(host::HM_PLAY_PATH), nullptr);
    EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, std::string("C:\\music\\") + s.path + ".mp3");
  }
  // The exports are the same commands.
  host().Clear();
  // The loop left c current, so next_file wraps to a, prev_file wraps back to c and play asks for
  // c again.
  Call("next_file");
  Call("prev_file");
  Call("play");
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 3u);
  EXPECT_EQ(host().Of(host::HM_PLAY_PATH)[0].text, "C:\\music\\a.mp3");
  EXPECT_EQ(host().Of(host::HM_PLAY_PATH)[1].text, "C:\\music\\c.mp3");
  EXPECT_EQ(host().Of(host::HM_PLAY_PATH)[2].text, "C:\\music\\c.mp3");
}

// Every entry can come up, the last one too (a draw from all four).
TEST_F(MainWindowTest, ShuffleReachesEveryEntry) {
  CreateAndLoad(temp().Path(L"empty"));
  InsertEntries(4);
  Click(sj_button);
  ASSERT_TRUE(Query("is_shuffle"));
  // With even draws from four entries, the chance that 80 of them miss some entry is about 4 ×
  // 0.75^80, or 4 in 10 billion, so a failure here points at the draw and not at bad luck.
  for (int i = 0; i < 80; ++i) Call("next_file");
  // Nothing was cleared before, so exactly 80 also means that inserting the entries and switching
  // shuffle on asked for no path.
  EXPECT_EQ(host().Count(host::HM_PLAY_PATH), 80u);
  std::set<std::string> played;
  for (const HostMessage& m : host().Of(host::HM_PLAY_PATH)) played.insert(m.text);
  EXPECT_EQ(played, (std::set<std::string>{"C:\\music\\a.mp3", "C:\\music\\b.mp3",
                                           "C:\\music\\c.mp3", "C:\\music\\d.mp3"}));
}

TEST_F(MainWindowTest, ToggleButtonsSwitchTheirStateAndLook) {
  const MadeSkin made = MakeSkin(2);
  CreateAndLoad(SkinFolder(made, L"toggles"));
  namespace sr = layout::shufrep;
  auto look = [&](sr::Id id) { return Piece(made, layout::SHEET_SHUFREP, sr::RectOf(id)); };

  // Repeat is on after loading, so the held look is the pressed form of "on", and the release
  // switches it off. The state changes at the release, not at the press.
  Down(Centre(xh_button));
  EXPECT_EQ(MiddleOf(CaptureMain(), xh_button), look(sr::REPEAT_ON_PRESSED));
  Up(Centre(xh_button));
  EXPECT_FALSE(Query("is_loop"));
  EXPECT_EQ(MiddleOf(CaptureMain(), xh_button), look(sr::REPEAT_OFF));
  // The export sets a state and does not flip it: 1 is on and 0 is off. With repeat off at this
  // point, a test for "not zero" would wrongly switch it on for 2.
  CallInt("open_and_close_loop", 2);
  EXPECT_FALSE(Query("is_loop")) << "other values change nothing";
  CallInt("open_and_close_loop", 1);
  EXPECT_TRUE(Query("is_loop"));
  EXPECT_EQ(MiddleOf(CaptureMain(), xh_button), look(sr::REPEAT_ON));

  // Shuffle, unlike repeat, starts switched off, so one click turns it on.
  Click(sj_button);
  EXPECT_TRUE(Query("is_shuffle"));
  EXPECT_EQ(MiddleOf(CaptureMain(), sj_button), look(sr::SHUFFLE_ON));
  CallInt("open_and_close_shuffle", 0);
  EXPECT_FALSE(Query("is_shuffle"));
  EXPECT_EQ(MiddleOf(CaptureMain(), sj_button), look(sr::SHUFFLE_OFF));

  // The playlist button shows and hides the playlist window.
  CallInt("open_and_close_list", 1);
  // Opening the list through the export first gives the clicks below a known start: the first one
  // must hide the window, the second show it again.
  EXPECT_TRUE(Query("is_open_list"));
  EXPECT_TRUE(IsWindowVisible(ListWindow()));
  Click(pl_button);
  EXPECT_FALSE(Query("is_open_list"));
  EXPECT_FALSE(IsWindowVisible(ListWindow()));
  EXPECT_EQ(MiddleOf(CaptureMain(), pl_button), look(sr::PL_OFF));
  Click(pl_button);
  EXPECT_TRUE(Query("is_open_list"));
  EXPECT_EQ(MiddleOf(CaptureMain(), pl_button), look(sr::PL_ON));
  CallInt("open_and_close_list", 0);
  EXPECT_FALSE(IsWindowVisible(ListWindow()));
  // Showing the list may move the activation to it, so hiding it has to leave the main window
  // active.
  EXPECT_EQ(GetActiveWindow(), MainWindow()) << "the main window keeps the activation";
}

TEST_F(MainWindowTest, CaptionButtonsActAndShowPressedWhileHeld) {
  const MadeSkin made = MakeSkin(3);
  CreateAndLoad(SkinFolder(made, L"caption"));
  namespace tb = layout::titlebar;
  host().Clear();
  Down(Centre(caption_button1));
  EXPECT_EQ(MiddleOf(CaptureMain(), caption_button1),
            Piece(made, layout::SHEET_TITLEBAR, tb::RectOf(tb::MENU_PRESSED)));
  Up(Centre(caption_button1));
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_POPUP_MENU}));
  RightClick(Centre(caption_button1));
  // The count is 2 because the left click's message was not cleared: one from each mouse button.
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 2u) << "a right release on it too";

  Click(caption_button4);
  EXPECT_EQ(host().Count(host::HM_CLOSE), 0u) << "posted, not sent";
  // HM_CLOSE waits in the message queue until it is pumped, which is why the count is 0 above and
  // 1 below.
  Pump();
  ASSERT_EQ(host().Count(host::HM_CLOSE), 1u);
  EXPECT_TRUE(Last(host::HM_CLOSE)->posted);

  // The shade button toggles between the 14-pixel strip and the full height of 116, so the second
  // click has to bring back the old size.
  Click(caption_button3);
  EXPECT_EQ(Bounds(MainWindow()).bottom - Bounds(MainWindow()).top, 14);
  Click(caption_button3);
  EXPECT_EQ(Bounds(MainWindow()).bottom - Bounds(MainWindow()).top, 116);

  // Minimising comes last because the window stays minimised, and the steps above need it at its
  // normal size.
  Click(caption_button2);
  EXPECT_TRUE(IsIconic(MainWindow()));
}

// set_top changes the z-order only. (Wine 8 on a display without a window manager does not
// report WS_EX_TOPMOST for the active window, so the flag itself is not checked here.)
TEST_F(MainWindowTest, SetTopAndMinRunLeaveThePlaceAlone) {
  CreateAndLoad(temp().Path(L"empty"));
  const RECT before = Bounds(MainWindow());
  auto set_top = lib().Export<set_top_fn>("set_top");
  // 0x101 has the low byte 1 and means on; 0x100 has the low byte 0 and means off, although the
  // whole value is not zero. Reading all of it would leave the window topmost after the second
  // call.
  set_top(0x101);  // only the low byte counts
  set_top(0x100);
  EXPECT_FALSE(GetWindowLongW(MainWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  const RECT after = Bounds(MainWindow());
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
  Call("min_run");
  EXPECT_TRUE(IsIconic(MainWindow()));
}

TEST_F(MainWindowTest, CaptionButtonsWorkOnAnInactiveWindowWithTheFirstClick) {
  CreateAndLoad(temp().Path(L"empty"));
  // A second top-level window has to exist to take the activation away from the main window.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  SetActiveWindow(other);
  Pump();
  ASSERT_FALSE(Element(caption_button4).visible) << "inactive: the buttons are hidden";
  // The activating click is not eaten...
  EXPECT_EQ(SendMessageW(MainWindow(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(MainWindow()),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  // ...and its release on the title runs the button under it.
  host().Clear();
  // Centre still gives the place of a hidden button, so the press and release land on the title
  // where the button would be drawn.
  Click(Centre(caption_button1));
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_POPUP_MENU}));
  Click(Centre(caption_button4));
  // The close request is posted, so it has to be pumped out before it can be counted.
  Pump();
  EXPECT_EQ(host().Count(host::HM_CLOSE), 1u);
  DestroyWindow(other);
}

TEST_F(MainWindowTest, RightReleaseOnTheBodyTitleOrTitlePanelAsksForTheMenu) {
  CreateAndLoad(temp().Path(L"empty"));
  // One point each on the body, on the 14-pixel title strip and on the title panel.
  const POINT places[] = {{3, 50}, {100, 6}, Centre(textpanel)};
  for (const POINT p : places) {
    host().Clear();
    RightClick(p);
    EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_POPUP_MENU})) << p.x << "," << p.y;
    EXPECT_EQ(host().received().front().wparam, 0u);
  }
  host().Clear();
  Click(Centre(textpanel));
  EXPECT_TRUE(host().received().empty()) << "a left click on the title panel does nothing";
}

TEST_F(MainWindowTest, WheelAsksForLouderOrSofter) {
  CreateAndLoad(temp().Path(L"empty"));
  EXPECT_EQ(GetFocus(), MainWindow()) << "the wheel goes to the window with the focus";
  host().Clear();
  // The wheel's turn travels in the high word of wParam as a signed 16-bit number. One notch down
  // is -120, stored as 65416, so reading it unsigned would turn it into a large upward turn.
  SendMessageW(MainWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  SendMessageW(MainWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_CMD_VOL_UP, host::HM_CMD_VOL_DOWN}));
}

TEST_F(MainWindowTest, VolumeKnobDraggedEndToEndReportsZeroAndHundred) {
  ActLikeTheShell();
  // The 433-row volume sheet gives the bar a visible knob to drag; the built-in sheet has none.
  CreateAndLoad(SkinFolder(MakeSkin(4, {{"volume.bmp", {68, 433}}}), L"volume"));
  Insert("C:\\music\\a.mp3", "Song", true, 0);
  // The shell double answers the play request by asking for the title, so there is a title on the
  // panel for the read-out to replace.
  Call("play");
  ASSERT_TRUE(TitleNow().shown);
  const POINT knob = Centre(vol_pro_button);
  Down(knob);
  EXPECT_FALSE(TitleNow().shown) << "the volume read-out takes the title's place";
  // Moves are measured from the point of the press. The knob can travel 68 - 13 = 55 pixels, so
  // 100 either way overshoots from any start and has to be held at the bar's end, 107 or 162.
  Move({knob.x - 100, knob.y});
  EXPECT_EQ(Last(host::HM_VOLUME)->lparam, 0);
  EXPECT_EQ(Element(vol_pro_button).place.left, 107);
  Move({knob.x + 100, knob.y});
  EXPECT_EQ(Last(host::HM_VOLUME)->lparam, 100);
  EXPECT_EQ(Element(vol_pro_button).place.left, 107 + 68 - 13);
  Up({knob.x + 100, knob.y});
  EXPECT_TRUE(TitleNow().shown);
  EXPECT_EQ(lib().Export<get_vol_fn>("get_vol")(), 100);
}

TEST_F(MainWindowTest, VolumeBarWithoutAVisibleKnobStillReportsTheWholeRange) {
  CreateAndLoad(temp().Path(L"empty"));  // the built-in volume sheet has no knob
  ASSERT_FALSE(Element(vol_pro_button).visible);
  const RECT bar = Element(vol_pro).place;
  // Pressing the bar itself sets the volume at once, before any move. Its first pixel means 0.
  Down({bar.left, bar.top + 5});
  EXPECT_EQ(Last(host::HM_VOLUME)->lparam, 0);
  // A RECT's right edge lies outside it, so right - 1 is the bar's last pixel, and it must already
  // give the full 100.
  Move({bar.right - 1, bar.top + 5});
  EXPECT_EQ(Last(host::HM_VOLUME)->lparam, 100);
  Up({bar.right - 1, bar.top + 5});
}

TEST_F(MainWindowTest, BalanceDragSendsAMessageOnEveryMove) {
  CreateAndLoad(SkinFolder(MakeSkin(5, {{"balance.bmp", {47, 433}}}), L"balance"));
  const POINT knob = Centre(bal_pro_button);
  host().Clear();
  Down(knob);
  EXPECT_TRUE(host().received().empty()) << "pressing the knob only names the class";
  // Offsets from the press point, not from the previous move. The knob starts in the middle, 12
  // pixels from either end: 1 pixel still counts as the middle, 2 and 3 both send right again, and
  // -20 would pass the left end by 8 pixels, so it stops at 177.
  const int dx[] = {1, 2, 3, -20};
  for (int d : dx) Move({knob.x + d, knob.y});
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_BAL_MID, host::HM_BAL_RIGHT, host::HM_BAL_RIGHT,
                                       host::HM_BAL_LEFT}));
  EXPECT_EQ(Element(bal_pro_button).place.left, 177) << "kept on the bar";
  Up({knob.x - 20, knob.y});
}

TEST_F(MainWindowTest, PositionKnobReleaseSeeksAndTheNextReportIsIgnored) {
  const MadeSkin made = MakeSkin(6);
  CreateAndLoad(SkinFolder(made, L"seek"));
  // Halfway, 100 of 200, puts the knob halfway along its 248 - 28 = 220 pixels of travel, at 110.
  SetPosition("001:40", "003:20", 100, 200);
  ASSERT_EQ(Element(pro_button).place.left, 16 + 110);
  const POINT knob = Centre(pro_button);
  host().Clear();
  Down(knob);
  EXPECT_EQ(
      MiddleOf(CaptureMain(), pro_button),
      Piece(made, layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::KNOB_PRESSED)));
  SetPosition("001:41", "003:20", 101, 200);
  EXPECT_EQ(Element(pro_button).place.left, 16 + 110) << "a held knob is not moved by reports";
  Move({knob.x - 55, knob.y});
  EXPECT_EQ(Element(pro_button).place.left, 16 + 55);
  // Drops what the position report during the drag sent, leaving the messages of the release.
  host().Clear();
  Up({knob.x - 55, knob.y});
  // 100 + (55 - 110) × 200 ÷ 220, truncated: 50.
  ASSERT_EQ(host().Count(host::HM_SEEK), 1u);
  EXPECT_EQ(Last(host::HM_SEEK)->lparam, 50);
  EXPECT_EQ(MiddleOf(CaptureMain(), pro_button),
            Piece(made, layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::KNOB_NORMAL)));
  // A report arriving just after a seek can still carry the old position. Followed, 102 of 200
  // would throw the knob back to 16 + 112, so one report is skipped.
  SetPosition("001:42", "003:20", 102, 200);
  EXPECT_EQ(Element(pro_button).place.left, 16 + 55) << "the report after a seek is ignored";
  // The skip lasts for a single report. This one is followed again: 220 × 52 / 200 = 57.2, cut to
  // 57.
  SetPosition("000:52", "003:20", 52, 200);
  EXPECT_EQ(Element(pro_button).place.left, 16 + 220 * 52 / 200);
}

TEST_F(MainWindowTest, ClickNearTheBarsRightEndPutsTheKnobAtTheEnd) {
  CreateAndLoad(temp().Path(L"empty"));
  SetPosition("001:40", "003:20", 100, 200);
  host().Clear();
  // The press is on the bar's last pixels, to the right of where the knob's left edge can go. The
  // knob must stop at 220, and the release must seek to the full length of 200.
  Down({16 + 246, 75});
  EXPECT_EQ(Element(pro_button).place.left, 16 + 220);
  Up({16 + 246, 75});
  EXPECT_EQ(Last(host::HM_SEEK)->lparam, 200);
}

TEST_F(MainWindowTest, ThreeFilesDroppedOnAFullListReplaceItAndTheFirstPlays) {
  // The shell double has to add the files it is told of; otherwise the list would stay empty and
  // the sizes sent below would not grow.
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  InsertEntries(2);
  host().Clear();
  DropFiles({L"C:\\drop\\one.mp3", L"C:\\drop\\two.mp3", L"C:\\drop\\three.mp3"});
  const std::vector<HostMessage> inserts = host().Of(host::HM_INSERT_FILE);
  ASSERT_EQ(inserts.size(), 3u);
  const char* paths[] = {"C:\\drop\\one.mp3", "C:\\drop\\two.mp3", "C:\\drop\\three.mp3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(inserts[i].text, paths[i]);
    // The sizes run 0, 1, 2. The first 0 shows that the two old entries were gone before the first
    // file was announced.
    EXPECT_EQ(inserts[i].lparam, i) << "the list's size when the message goes";
  }
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\drop\\one.mp3");
  // Playing starts after the first insert, without waiting for the other two files.
  EXPECT_EQ(Sent()[1], host::HM_PLAY_PATH) << "right after the first file";
  // rfind from position 0 tests the beginning alone, because the title goes on with the track's
  // length after the name.
  EXPECT_EQ(TitleNow().text.rfind(L"one.mp3", 0), 0u) << "the shell asked for its title";
}

}  // namespace
}  // namespace vt
