// The equaliser window: drawn from the skin's eqmain.bmp at the classic places, shown and
// hidden by the main window's eq button and Alt+G, docked below the main window and carried
// along when the main window is dragged, its sliders driven by the real pointer, a classic
// .eqf file loaded, its values kept in the INI file.
#include <atomic>
#include <thread>

#include "common/host_protocol.h"
#include "skinplugin/equaliser/eq_form_win.h"
#include "tests/wine/vexillo/main_window_fixture_win.h"
#include "tests/wine/vexillo/real_input_win.h"

namespace vt {
namespace {

using skin::layout::Rect;

HWND EqWindow() { return FindWindowW(L"Tquor_skins_eq", nullptr); }
LRESULT EqState() { return SendMessageW(EqWindow(), equaliser_ui::kMsgQueryEq, 0, 0); }
bool EqShown() { return EqWindow() && IsWindowVisible(EqWindow()); }

// A generated eqmain.bmp: every piece of the classic sheet filled with a colour of its own,
// varying across the piece (so a piece one pixel off is seen), the rest black.
SheetPicture MakeEqmain() {
  SheetPicture s{275, 315, std::vector<uint32_t>(275 * 315, 0)};
  int piece = 0;
  auto fill = [&](Rect r) {
    ++piece;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        s.pixels[y * 275 + x] = ((piece * 7 + 16) & 0xFF) << 16 | ((x - r.left) * 3 & 0xFF) << 8 |
                                ((y - r.top) * 4 & 0xFF);
  };
  // The places of the public description of the sheet, written out here.
  fill({0, 0, 275, 116});      // window
  fill({0, 116, 9, 125});      // close
  fill({0, 125, 9, 134});      // close pressed
  fill({10, 119, 36, 131});    // on (off)
  fill({36, 119, 68, 131});    // auto (off)
  fill({69, 119, 95, 131});    // on (on)
  fill({95, 119, 127, 131});   // auto (on)
  fill({128, 119, 154, 131});  // on (off) pressed
  fill({154, 119, 186, 131});  // auto (off) pressed
  fill({187, 119, 213, 131});  // on (on) pressed
  fill({213, 119, 245, 131});  // auto (on) pressed
  fill({0, 134, 275, 148});    // title active
  fill({0, 149, 275, 163});    // title inactive
  fill({0, 164, 11, 175});     // thumb
  fill({0, 176, 11, 187});     // thumb pressed
  fill({224, 164, 268, 176});  // presets
  fill({224, 176, 268, 188});  // presets pressed
  for (int n = 0; n < 28; ++n) {  // the bars: 14 x 63, fourteen a row, 15 across, 65 down
    const int x = 13 + (n % 14) * 15, y = 164 + (n / 14) * 65;
    fill({x, y, x + 14, y + 63});
  }
  fill({0, 294, 113, 313});  // graph
  for (int r = 0; r < 19; ++r) s.pixels[(294 + r) * 275 + 115] = 0x20A000 + r * 0x0A;  // colours
  fill({0, 314, 113, 315});  // preamp line
  return s;
}

std::string EqfFile(const std::vector<uint8_t>& bands, uint8_t preamp) {
  std::string f = std::string("Winamp EQ library file v1.1") + '\x1A' + "!--" + "Entry1";
  f.resize(31 + 257, '\0');
  for (uint8_t b : bands) f += static_cast<char>(b);
  f += static_cast<char>(preamp);
  return f;
}

class Equaliser : public MainWindowTest {
 protected:
  // The main window with a made skin that has eqmain.bmp, the playlist window closed.
  void LoadMadeSkin() {
    MadeSkin skin = MakeSkin(5);
    eqmain_ = MakeEqmain();
    skin.files["eqmain.bmp"] = BmpFile(eqmain_);
    CreateAndLoad(SkinFolder(skin, L"eqskin"));
    CallInt("open_and_close_list", 0);
    Pump();
  }
  // Alt+G pressed with `window` in front, as a hand presses it.
  static void AltG(HWND window) {
    SetForegroundWindow(window);
    Pump(50);
    INPUT in[4]{};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_MENU;
    in[1].ki.wVk = 'G';
    in[2].ki.wVk = 'G';
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_MENU;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof in[0]);
    Pump(100);
  }
  static std::vector<int32_t> Gains(uint8_t* on = nullptr) {
    std::vector<int32_t> g(kEqGainCount, 999);
    const uint8_t r = Library::Get().Export<get_eq_fn>("get_eq")(g.data());
    if (on) *on = r;
    return g;
  }
  size_t ChangeMessages() const {
    return const_cast<Equaliser*>(this)->host().Count(
        RegisterWindowMessageA(host::kEqualiserChangedMessageName));
  }
  SheetPicture eqmain_;
};

TEST_F(Equaliser, IsDrawnFromTheSkinsEqmainAtTheClassicPlaces) {
  LoadMadeSkin();
  AltG(MainWindow());
  ASSERT_TRUE(EqShown());
  const wt::Picture w = wt::CaptureWindow(EqWindow());
  ASSERT_EQ(w.width, 275);
  ASSERT_EQ(w.height, 116);
  struct Case {
    const char* note;
    RECT place;
    Rect source;
  } cases[] = {
      // The main window keeps the activation: the title shows inactive.
      {"title (inactive)", {0, 0, 275, 14}, {0, 149, 275, 163}},
      {"background under the title", {0, 14, 275, 17}, {0, 14, 275, 17}},
      {"background left of the sliders", {0, 30, 21, 116}, {0, 30, 21, 116}},
      {"on (off)", {14, 18, 40, 30}, {10, 119, 36, 131}},
      {"auto (off)", {40, 18, 72, 30}, {36, 119, 68, 131}},
      {"presets", {217, 18, 261, 30}, {224, 164, 268, 176}},
      // Every slider at 0 dB: bar picture 14 (the second row's first), the thumb 25 down.
      {"preamp bar above the thumb", {21, 38, 35, 63}, {13, 229, 27, 254}},
      {"preamp thumb", {22, 63, 33, 74}, {0, 164, 11, 175}},
      {"60 Hz bar below the thumb", {78, 74, 92, 101}, {13, 265, 27, 292}},
      {"16 kHz thumb", {241, 63, 252, 74}, {0, 164, 11, 175}},
      {"graph above the 0 dB row", {86, 17, 199, 26}, {0, 294, 113, 303}},
      {"graph below the 0 dB row", {86, 27, 199, 36}, {0, 304, 113, 313}},
  };
  for (const Case& c : cases) {
    std::string where;
    EXPECT_EQ(DifferingPixels(w, c.place, eqmain_, c.source, &where), 0) << c.note << " " << where;
  }
  // The flat curve lies on the 0 dB row in the colour of that row of the colour column.
  for (int x = 86; x < 199; x += 16) EXPECT_EQ(w.At(x, 26), 0x20A000u + 9 * 0x0A) << x;

  // Pressed looks: ON is drawn pressed while held, and on once released.
  const POINT on = OnScreen(EqWindow(), {27, 24});
  PointerTo(on);
  Press(on);
  EXPECT_EQ(DifferingPixels(wt::CaptureWindow(EqWindow()), {14, 18, 40, 30}, eqmain_,
                            {128, 119, 154, 131}),
            0);
  Release(on);
  EXPECT_EQ(DifferingPixels(wt::CaptureWindow(EqWindow()), {14, 18, 40, 30}, eqmain_,
                            {69, 119, 95, 131}),
            0);
  EXPECT_TRUE(EqState() & 8);
}

TEST_F(Equaliser, DocksBelowTheMainWindowAndFollowsItsDrag) {
  CreateAndLoad(L"");
  CallInt("open_and_close_list", 0);
  Pump();
  AltG(MainWindow());
  ASSERT_TRUE(EqShown());
  RECT main = Bounds(MainWindow()), eq = Bounds(EqWindow());
  EXPECT_EQ(eq.left, main.left);
  EXPECT_EQ(eq.top, main.bottom);
  EXPECT_EQ(EqState() >> 16, 1);  // docked to the main window
  EXPECT_TRUE(EqState() & 4);

  // The main window dragged by its title bar with the real pointer.
  const POINT grab = OnScreen(MainWindow(), {100, 6});
  DragFromTo(grab, {grab.x + 60, grab.y + 40});
  Pump(100);
  const RECT moved = Bounds(MainWindow());
  ASSERT_NE(moved.left, main.left);
  eq = Bounds(EqWindow());
  EXPECT_EQ(eq.left, moved.left);
  EXPECT_EQ(eq.top, moved.bottom);

  // The equaliser dragged away from it is free; dragged back near its bottom it docks again.
  const POINT title = OnScreen(EqWindow(), {120, 6});
  DragFromTo(title, {title.x + 200, title.y + 150});
  EXPECT_FALSE(EqState() & 4);
  const RECT away = Bounds(EqWindow());
  const POINT back = OnScreen(EqWindow(), {120, 6});
  DragFromTo(back, {back.x - (away.left - moved.left) + 5, back.y - (away.top - moved.bottom) + 6});
  eq = Bounds(EqWindow());
  EXPECT_EQ(eq.left, moved.left);
  EXPECT_EQ(eq.top, moved.bottom);
  EXPECT_TRUE(EqState() & 4);
}

TEST_F(Equaliser, TheEqButtonAndAltGShowAndHideIt) {
  CreateAndLoad(L"");
  const ElementState button = Element(main_ui::eq_button);
  ASSERT_TRUE(button.visible);
  EXPECT_FALSE(EqShown());
  const POINT middle = OnScreen(MainWindow(), {(button.place.left + button.place.right) / 2,
                                               (button.place.top + button.place.bottom) / 2});
  ClickAt(middle);
  EXPECT_TRUE(EqShown());
  ClickAt(middle);
  EXPECT_FALSE(EqShown());
  AltG(MainWindow());
  EXPECT_TRUE(EqShown());
  AltG(EqWindow());
  EXPECT_FALSE(EqShown());
  AltG(ListWindow());
  EXPECT_TRUE(EqShown());
  // The close button hides it too.
  ClickAt(OnScreen(EqWindow(), {268, 7}));
  EXPECT_FALSE(EqShown());
}

TEST_F(Equaliser, DraggingThe60HzSliderToTheTopGivesPlus12dBAndTellsTheHost) {
  LoadMadeSkin();
  AltG(MainWindow());
  ASSERT_TRUE(EqShown());
  host().Clear();
  uint8_t on = 9;
  EXPECT_EQ(Gains(&on), std::vector<int32_t>(11, 0));
  EXPECT_EQ(on, 0);
  // The 60 Hz thumb's middle, dragged to above the window: the capture keeps the slider.
  const POINT thumb = OnScreen(EqWindow(), {84, 68});
  DragFromTo(thumb, {thumb.x, thumb.y - 90});
  Pump(50);
  const std::vector<int32_t> g = Gains(&on);
  EXPECT_EQ(g[1], 120);
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(g[2], 0);
  EXPECT_GE(ChangeMessages(), 1u);
  EXPECT_EQ(DifferingPixels(wt::CaptureWindow(EqWindow()), {79, 38, 90, 49}, eqmain_,
                            {0, 164, 11, 175}),
            0);  // the thumb at the top
  // A press on the bar below the preamp's thumb jumps there: the bottom is -12 dB.
  const size_t before = ChangeMessages();
  ClickAt(OnScreen(EqWindow(), {28, 99}));
  EXPECT_EQ(Gains()[0], -120);
  EXPECT_GT(ChangeMessages(), before);
  // ON: get_eq says so, and the host hears of it.
  const size_t before_on = ChangeMessages();
  ClickAt(OnScreen(EqWindow(), {27, 24}));
  Gains(&on);
  EXPECT_EQ(on, 1);
  EXPECT_GT(ChangeMessages(), before_on);
}

TEST_F(Equaliser, AClassicEqfFileDroppedOnTheWindowLoadsAndShows) {
  LoadMadeSkin();
  AltG(MainWindow());
  // 60 Hz at the top, 170 Hz at 0x10 (+6 dB), 16 kHz at the bottom, preamp 0x30 (16 steps of
  // the 31 below the middle: -6.2 dB).
  temp().Write(L"bass.eqf",
               EqfFile({0x00, 0x10, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x3F}, 0x30));
  SendDrop(EqWindow(), {temp().Path(L"bass.eqf")});
  Pump();
  EXPECT_EQ(Gains(), (std::vector<int32_t>{-62, 120, 60, 0, 0, 0, 0, 0, 0, 0, -120}));
  const wt::Picture w = wt::CaptureWindow(EqWindow());
  EXPECT_EQ(DifferingPixels(w, {79, 38, 90, 49}, eqmain_, {0, 164, 11, 175}), 0);   // 60 Hz top
  EXPECT_EQ(DifferingPixels(w, {241, 88, 252, 99}, eqmain_, {0, 164, 11, 175}), 0);  // 16 kHz
  EXPECT_EQ(DifferingPixels(w, {78, 38, 79, 101}, eqmain_, {208, 229, 209, 292}), 0);  // bar 27
  // Not the format: nothing changes.
  temp().Write(L"other.eqf", "Some other file");
  SendDrop(EqWindow(), {temp().Path(L"other.eqf")});
  EXPECT_EQ(Gains()[1], 120);
}

TEST_F(Equaliser, KeepsItsPlaceLooksAndValuesInTheIniFile) {
  // A run that never used the equaliser writes nothing of it.
  CreateAndLoad(L"");
  lib().Free();
  Pump();
  EXPECT_FALSE(wt::IniValue(IniPath(), "SKINS EQFORM", "visible"));
  CreateAndLoad(L"");
  CallInt("open_and_close_list", 0);
  AltG(MainWindow());
  const POINT thumb = OnScreen(EqWindow(), {84, 68});
  DragFromTo(thumb, {thumb.x, thumb.y - 90});
  ClickAt(OnScreen(EqWindow(), {27, 24}));  // ON
  const RECT was = Bounds(EqWindow());
  lib().Free();
  Pump();
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS EQFORM", "band1"), "120");
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS EQFORM", "visible"), "1");
  EXPECT_EQ(wt::IniValue(IniPath(), "SKINS EQFORM", "on"), "1");
  CreateAndLoad(L"");
  ASSERT_TRUE(EqShown());
  EXPECT_EQ(Bounds(EqWindow()).left, was.left);
  EXPECT_EQ(Bounds(EqWindow()).top, was.top);
  uint8_t on = 0;
  EXPECT_EQ(Gains(&on)[1], 120);
  EXPECT_EQ(on, 1);
}

// A file the per-file store names gets its settings when it starts playing, while AUTO is on.
TEST_F(Equaliser, AutoAppliesTheStoredSettingsOfTheFileThatStartsPlaying) {
  const std::wstring ini = IniPath();
  const std::wstring store = ini.substr(0, ini.find_last_of(L"\\/") + 1) + L"equaliser_auto.txt";
  std::string line = "-30 90 0 0 0 0 0 0 0 0 -40\tC:\\Music\\Night.mp3\r\n";
  HANDLE f = CreateFileW(store.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &wrote, nullptr);
  CloseHandle(f);
  CreateAndLoad(L"");
  CallInt("open_and_close_list", 0);
  AltG(MainWindow());
  const char* name = "";
  const char* other = "";
  auto started = [&](const char* path) {
    lib().Export<get_dis_name_fn>("get_dis_name")(path, &name, &other);
    Pump();
  };
  started("c:\\music\\night.mp3");  // AUTO off: nothing changes
  EXPECT_EQ(Gains()[1], 0);
  ClickAt(OnScreen(EqWindow(), {56, 24}));  // AUTO
  EXPECT_TRUE(EqState() & 16);
  host().Clear();
  started("c:\\music\\night.mp3");
  EXPECT_EQ(Gains(), (std::vector<int32_t>{-30, 90, 0, 0, 0, 0, 0, 0, 0, 0, -40}));
  EXPECT_GE(ChangeMessages(), 1u);
  started("C:\\Music\\other.mp3");  // a file the store does not name keeps what is set
  EXPECT_EQ(Gains()[1], 90);
  lib().Free();
  DeleteFileW(store.c_str());
}

TEST_F(Equaliser, ShadeFoldsItIntoTheStripOfEqEx) {
  MadeSkin skin = MakeSkin(6);
  SheetPicture ex{275, 56, std::vector<uint32_t>(275 * 56, 0)};
  auto fill = [&](Rect r, uint32_t base) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ex.pixels[y * 275 + x] = base | (x & 0xFF) << 8 | (y - r.top);
  };
  fill({0, 0, 275, 14}, 0x400000);   // strip, active
  fill({0, 15, 275, 29}, 0x800000);  // strip, inactive
  skin.files["eq_ex.bmp"] = BmpFile(ex);
  CreateAndLoad(SkinFolder(skin, L"shadeskin"));
  CallInt("open_and_close_list", 0);
  AltG(MainWindow());
  DoubleClickAt(OnScreen(EqWindow(), {120, 6}));
  SetForegroundWindow(MainWindow());
  Pump(100);
  const RECT r = Bounds(EqWindow());
  EXPECT_EQ(r.right - r.left, 275);
  EXPECT_EQ(r.bottom - r.top, 14);
  EXPECT_TRUE(EqState() & 2);
  std::string where;
  EXPECT_EQ(DifferingPixels(wt::CaptureWindow(EqWindow()), {0, 0, 275, 14}, ex, {0, 15, 275, 29}, &where), 0)
      << where;
  // Its button unfolds it.
  ClickAt(OnScreen(EqWindow(), {258, 7}));
  EXPECT_EQ(Bounds(EqWindow()).bottom - Bounds(EqWindow()).top, 116);
}

// Waits (polling, the machine is loaded) for a visible window of this process of `class_name`.
HWND WaitForOwnWindow(const wchar_t* class_name, DWORD timeout_ms = 5000) {
  const DWORD end = GetTickCount() + timeout_ms;
  do {
    for (HWND w : wt::TopWindows(GetCurrentProcessId(), class_name))
      if (IsWindowVisible(w)) return w;
    Sleep(20);
  } while (GetTickCount() < end);
  return nullptr;
}

void Keys(std::initializer_list<WORD> keys) {
  for (WORD k : keys) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = k;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
    Sleep(60);
  }
}

// The PRESETS menu, driven by keys from a second thread while this one sits in the menu's
// loop: Save > Preset... names a preset, which goes into the library file beside the INI file
// after the built-in set; Reset to flat (the menu's last item) flattens the sliders.
TEST_F(Equaliser, ThePresetsMenuSavesANamedPresetAndResetsToFlat) {
  const std::wstring ini = IniPath();
  const std::wstring library = ini.substr(0, ini.find_last_of(L"\\/") + 1) + L"equaliser.q1";
  DeleteFileW(library.c_str());
  CreateAndLoad(L"");
  CallInt("open_and_close_list", 0);
  AltG(MainWindow());
  const POINT thumb = OnScreen(EqWindow(), {84, 68});
  DragFromTo(thumb, {thumb.x, thumb.y - 90});  // 60 Hz at +12 dB
  const POINT presets = OnScreen(EqWindow(), {239, 24});

  std::atomic<bool> named{false};
  std::thread hand([&] {
    if (!WaitForOwnWindow(L"#32768")) return;
    Keys({VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});  // Save > Preset...
    if (!WaitForOwnWindow(L"#32770")) return;
    INPUT in[2]{};
    for (wchar_t c : std::wstring(L"Mine")) {
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki = {0, static_cast<WORD>(c), KEYEVENTF_UNICODE, 0, 0};
      in[1].ki = {0, static_cast<WORD>(c), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP, 0, 0};
      SendInput(2, in, sizeof in[0]);
      Sleep(30);
    }
    Keys({VK_RETURN});
    named = true;
  });
  ClickAt(presets);
  hand.join();
  Pump();
  ASSERT_TRUE(named);
  std::string bytes;
  {
    HANDLE f = CreateFileW(library.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    char buffer[16384];
    DWORD got = 0;
    ReadFile(f, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(f);
    bytes.assign(buffer, got);
  }
  // 31 header bytes, the 18 built-in presets and the new one, 268 bytes each.
  ASSERT_EQ(bytes.size(), 31u + 19u * 268u);
  EXPECT_EQ(bytes.substr(0, 31), std::string("Winamp EQ library file v1.1") + '\x1A' + "!--");
  const std::string last = bytes.substr(31 + 18 * 268);
  EXPECT_EQ(last.substr(0, 5), std::string("Mine\0", 5));
  EXPECT_EQ(last[257], '\x00');  // 60 Hz: the top
  EXPECT_EQ(last[258], '\x20');  // 170 Hz: the middle
  EXPECT_EQ(last[267], '\x20');  // preamp

  std::thread reset([] {
    if (!WaitForOwnWindow(L"#32768")) return;
    Keys({VK_UP, VK_RETURN});
  });
  ClickAt(presets);
  reset.join();
  Pump();
  EXPECT_EQ(Gains(), std::vector<int32_t>(11, 0));
  lib().Free();
  DeleteFileW(library.c_str());
}

void Save(const wt::Picture& picture, const wchar_t* name) {
  ASSERT_FALSE(picture.Empty());
  if (ShotsFolder().empty()) return;
  EXPECT_TRUE(wt::SaveBmp24(picture, ShotsFolder() + name));
}

class EqualiserPictures : public Equaliser {};

TEST_F(EqualiserPictures, TheEqualiserWindowWithTheBuiltInAndAMadeSkin) {
  CreateAndLoad(L"");
  AltG(MainWindow());
  ASSERT_TRUE(EqShown());
  temp().Write(L"shape.eqf",
               EqfFile({0x08, 0x0C, 0x18, 0x24, 0x28, 0x22, 0x18, 0x10, 0x0C, 0x0A}, 0x24));
  SendDrop(EqWindow(), {temp().Path(L"shape.eqf")});
  ClickAt(OnScreen(EqWindow(), {27, 24}));  // ON
  Pump(100);
  RECT main = Bounds(MainWindow()), eq = Bounds(EqWindow()), list = Bounds(ListWindow());
  Save(wt::CaptureScreen({std::min({main.left, eq.left, list.left}), main.top,
                          std::max({main.right, eq.right, list.right}),
                          std::max({eq.bottom, list.bottom})}),
       L"equaliser-builtin.bmp");
  lib().Free();
  Pump();
  DeleteFileW(IniPath().c_str());  // the made skin's picture starts from the first place
  LoadMadeSkin();
  AltG(MainWindow());
  main = Bounds(MainWindow());
  eq = Bounds(EqWindow());
  Save(wt::CaptureScreen({std::min(main.left, eq.left), std::min(main.top, eq.top),
                          std::max(main.right, eq.right), std::max(main.bottom, eq.bottom)}),
       L"equaliser-made-skin.bmp");
}

}  // namespace
}  // namespace vt
