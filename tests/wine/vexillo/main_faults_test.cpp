// Paths where the main window used to lose the user's state: closing while minimised, a
// second mouse button during a press, the shell's values before the first skin, a seek past
// the end, the title's descenders; and the system's own capture and double-click detection,
// driven by real input (SendInput).
#include "tests/wine/vexillo/main_window_fixture_win.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;

constexpr char kMain[] = "SKINS MAINFORM";

int IniInt(const char* key) {
  return std::stoi(wt::IniValue(IniPath(), kMain, key).value_or("-99999"));
}

std::vector<LPARAM> LparamsOf(const FakeHost& host, UINT message) {
  std::vector<LPARAM> values;
  for (const HostMessage& m : host.Of(message)) values.push_back(m.lparam);
  return values;
}

TEST_F(MainWindowTest, ClosingWhileMinimisedKeepsTheRestoredPlace) {
  CreateAndLoad(temp().Path(L"empty"));
  SetWindowPos(MainWindow(), nullptr, 321, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  Call("min_run");
  Pump();
  ASSERT_TRUE(IsIconic(MainWindow()));
  lib().Free();
  Pump(0);
  EXPECT_EQ(IniInt("left"), 321);
  EXPECT_EQ(IniInt("top"), 234);
}

// While one button holds the press, the other buttons' presses and releases change nothing.
TEST_F(MainWindowTest, ASecondButtonDuringAPressIsIgnored) {
  CreateAndLoad(temp().Path(L"empty"));
  InsertEntries(2);

  // Play held, a right-click on it: no menu, and the left release still plays.
  const POINT play = Centre(play_button);
  host().Clear();
  Down(play);
  Down(play, WM_RBUTTONDOWN);
  Up(play, WM_RBUTTONUP);
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 0u);
  EXPECT_EQ(host().Count(host::HM_PLAY_PATH), 0u);
  Up(play);
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u) << "the Play click survives";
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\a.mp3");

  // A volume drag goes on through a right-click.
  CallInt("set_vol", 50);
  const POINT bar{Element(vol_pro).place.left + 20, Element(vol_pro).place.top + 5};
  Down(bar);
  Down(bar, WM_RBUTTONDOWN);
  Up(bar, WM_RBUTTONUP);
  host().Clear();
  Move({bar.x - 40, bar.y});
  EXPECT_EQ(LparamsOf(host(), host::HM_VOLUME), std::vector<LPARAM>{0}) << "still dragging";
  Up({bar.x - 40, bar.y});
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 0u);

  // A window drag goes on through a right-click, which opens no menu.
  const RECT before = Bounds(MainWindow());
  const POINT grab{60, 50};
  host().Clear();
  Down(grab);
  Move({grab.x + 10, grab.y + 10});
  Down({grab.x + 10, grab.y + 10}, WM_RBUTTONDOWN);
  Up({grab.x + 10, grab.y + 10}, WM_RBUTTONUP);
  // Client pixels: the window has moved by (10, 10) under the pointer.
  Move({grab.x + 20, grab.y + 10});
  Up({grab.x + 20, grab.y + 10});
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 0u);
  EXPECT_EQ(Bounds(MainWindow()).left, before.left + 30);
  EXPECT_EQ(Bounds(MainWindow()).top, before.top + 20);
}

// set_vol, set_skins_bal and set_position before the first skin send nothing; the first load
// applies them.
TEST_F(MainWindowTest, ShellValuesBeforeTheFirstSkinWaitForIt) {
  lib().Create();
  host().Clear();
  CallInt("set_vol", 40);
  CallInt("set_skins_bal", -1);
  SetPosition("001:00", "003:00", 60, 180);
  EXPECT_TRUE(host().received().empty()) << "no bar to measure a value on yet";
  EXPECT_EQ(lib().Export<get_vol_fn>("get_vol")(), 40);

  lib().ChangeSkin(temp().Path(L"empty"));
  Pump();
  // 40 % of the knob's travel (68 - 13): offset 22, which reads back as 40 %.
  EXPECT_EQ(lib().Export<get_vol_fn>("get_vol")(), 40);
  EXPECT_EQ(Element(vol_pro_button).place.left, 107 + 22);
  const std::vector<LPARAM> volumes = LparamsOf(host(), host::HM_VOLUME);
  ASSERT_FALSE(volumes.empty());
  EXPECT_TRUE(std::all_of(volumes.begin(), volumes.end(), [](LPARAM v) { return v == 40; }));
  // Balance left: knob at the bar's left end; the load reports that class, never another.
  EXPECT_EQ(Element(bal_pro_button).place.left, 177);
  EXPECT_GE(host().Count(host::HM_BAL_LEFT), 1u);
  EXPECT_EQ(host().Count(host::HM_BAL_RIGHT) + host().Count(host::HM_BAL_MID), 0u);
  // The position: the knob at (248 - 28) * 60 / 180 = 73, the digits shown.
  EXPECT_TRUE(Element(pro_button).visible);
  EXPECT_EQ(Element(pro_button).place.left, 16 + 73);
  EXPECT_TRUE(Element(right_time_img2).visible);
}

TEST_F(MainWindowTest, ASeekNeverPassesTheEndOfTheTrack) {
  CreateAndLoad(temp().Path(L"empty"));
  Click(caption_button3);  // shade: a 17-pixel bar, where one pixel is 1000 / 14 units
  Pump();
  SetPosition("016:30", "016:40", 990, 1000);
  ASSERT_EQ(Element(pro_button).place.left, 226 + 13);  // 14 * 990 / 1000
  const POINT knob = Centre(pro_button);
  host().Clear();
  Down(knob);
  Move({knob.x + 40, knob.y});
  Up({knob.x + 40, knob.y});
  ASSERT_EQ(host().Count(host::HM_SEEK), 1u);
  EXPECT_EQ(Last(host::HM_SEEK)->lparam, 1000);
}

// The lowest rows of the title panel that a text with descenders inks, compared with the same
// text without them: the descenders must show.
TEST_F(MainWindowTest, TitleDescendersShowInThePanel) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  const auto ink_below = [&](const char* name) {
    Insert("C:\\music\\t.mp3", name, true, 0);
    Call("play");  // the title restarts at the panel's left
    const wt::Picture window = CaptureMain();
    const RECT panel = Element(textpanel).place;
    const uint32_t background = window.At(panel.right - 1, panel.top);
    int inked = 0;
    for (int y = panel.bottom - 4; y < panel.bottom; ++y)
      for (int x = panel.left; x < panel.right; ++x) inked += window.At(x, y) != background;
    return inked;
  };
  const int plain = ink_below("aaaaaaa");
  const int descending = ink_below("gjpqy__");
  EXPECT_GT(descending, plain) << "descenders drawn in the panel's lowest rows";
  if (!ShotsFolder().empty()) {
    const RECT panel = Element(textpanel).place;
    wt::Picture p = CaptureMain();
    EXPECT_TRUE(wt::SaveBmp24(p, ShotsFolder() + L"vexillo-descenders.bmp"));
    (void)panel;
  }
}

// ---- real input ----

// The pointer and buttons as the system delivers them: SendInput at screen pixels, one input
// per entry of `buttons` (0: a move alone), all in one call.
void InputAt(POINT screen, std::initializer_list<DWORD> buttons) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  std::vector<INPUT> inputs;
  for (const DWORD b : buttons) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((screen.x * 65535LL + (w - 1) / 2) / (w - 1));
    in.mi.dy = static_cast<LONG>((screen.y * 65535LL + (h - 1) / 2) / (h - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | b;
    inputs.push_back(in);
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
            inputs.size());
  Pump(40);
}
void InputAt(POINT screen, DWORD buttons) { InputAt(screen, {buttons}); }

POINT OnScreen(POINT client) {
  ClientToScreen(MainWindow(), &client);
  return client;
}

// Waits (pumping) until `done` holds or a generous time has passed.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 100 && !done(); ++i) Pump(30);
  return done();
}

TEST_F(MainWindowTest, RealInputClicksDragsAndDoubleClicks) {
  const MadeSkin made = MakeSkin(8);
  CreateAndLoad(SkinFolder(made, L"input"));
  InsertEntries(2);
  SetForegroundWindow(MainWindow());
  Pump();

  // A click on Play: pressed while held, a right-click meanwhile changes nothing, the
  // release plays.
  const POINT play = OnScreen(Centre(play_button));
  host().Clear();
  InputAt(play, 0);
  InputAt(play, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(Eventually([] { return GetCapture() == MainWindow(); })) << "the press takes the capture";
  EXPECT_EQ(MiddleOf(CaptureMain(), play_button),
            made.Sheet(layout::SHEET_CBUTTONS)
                .Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_PRESSED)));
  InputAt(play, MOUSEEVENTF_RIGHTDOWN);
  InputAt(play, MOUSEEVENTF_RIGHTUP);
  InputAt(play, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(Eventually([&] { return host().Count(host::HM_PLAY_PATH) == 1; }));
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\a.mp3");
  EXPECT_EQ(host().Count(host::HM_POPUP_MENU), 0u);
  EXPECT_NE(GetCapture(), MainWindow()) << "the release gives the capture back";

  // A drag by the body: the window follows the pointer, also once it runs ahead of the window
  // (the capture keeps the moves coming).
  const RECT before = Bounds(MainWindow());
  const POINT grab = OnScreen({60, 50});
  InputAt(grab, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 4; ++step) InputAt({grab.x + 10 * step, grab.y + 8 * step}, 0);
  InputAt({grab.x + 40, grab.y + 32}, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(Eventually([&] { return Bounds(MainWindow()).left == before.left + 40; }));
  EXPECT_EQ(Bounds(MainWindow()).top, before.top + 32);

  // A double-click on the title, as the system detects it, folds the window; another unfolds.
  const POINT title = OnScreen({120, 6});
  for (const int height : {14, 116}) {
    InputAt(title, 0);
    // In one call, so that a loaded machine cannot stretch the pair past the double-click time.
    InputAt(title, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                    MOUSEEVENTF_LEFTUP});
    EXPECT_TRUE(Eventually([&] {
      const RECT r = Bounds(MainWindow());
      return r.bottom - r.top == height;
    })) << "height " << height;
    Sleep(GetDoubleClickTime() + 50);  // the next pair starts a new double-click
  }
  // Leave the pointer off the windows for whatever runs next.
  InputAt({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}, 0);
}

}  // namespace
}  // namespace vt
