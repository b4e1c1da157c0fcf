// Every piece of the main window at the place, and from the source rectangle, that the classic
// skin format gives - the numbers typed here from the format's tables, not read from the tables
// the library cuts with - over a skin whose every pixel tells its sheet and its own coordinates,
// so a piece moved, cut or stretched by one pixel shows at once.
#include "tests/wine/vexillo/main_window_fixture_win.h"
#include "tests/wine/vexillo/real_input_win.h"

#include <cstdio>

namespace vt {
namespace {

using namespace main_ui;

struct CodedSheet {
  const char* file;
  int width, height;
  uint32_t code;  // 1..11
};

// Classic sizes; volume.bmp and balance.bmp tall enough to carry their knobs; the playlist's
// pledit.bmp as well.
constexpr CodedSheet kCoded[] = {
    {"main.bmp", 275, 116, 1},   {"titlebar.bmp", 344, 87, 2}, {"cbuttons.bmp", 136, 36, 3},
    {"shufrep.bmp", 92, 85, 4},  {"posbar.bmp", 307, 10, 5},   {"volume.bmp", 68, 433, 6},
    {"balance.bmp", 47, 433, 7}, {"nums_ex.bmp", 108, 9, 8},   {"playpaus.bmp", 42, 9, 9},
    {"monoster.bmp", 58, 24, 10}, {"text.bmp", 155, 18, 11},  {"pledit.bmp", 280, 190, 12},
};

// The pixel (x, y) of a sheet: x and y in red and green, their high bits and the sheet in blue.
uint32_t Code(uint32_t sheet, int x, int y) {
  return static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
         sheet << 4 | static_cast<uint32_t>(x >> 8) << 2 | static_cast<uint32_t>(y >> 8);
}

const CodedSheet& SheetNamed(const char* file) {
  for (const CodedSheet& s : kCoded) {
    if (std::string(s.file) == file) return s;
  }
  throw std::runtime_error(file);
}

MadeSkin CodedSkin(int main_height = 116) {
  MadeSkin made;
  for (const CodedSheet& s : kCoded) {
    const int height = std::string(s.file) == "main.bmp" ? main_height : s.height;
    SheetPicture p{s.width, height, std::vector<uint32_t>(static_cast<size_t>(s.width) * height)};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < s.width; ++x) p.pixels[static_cast<size_t>(y) * s.width + x] = Code(s.code, x, y);
    made.files[s.file] = BmpFile(p);
    made.sheets[s.file] = std::move(p);
  }
  return made;
}

// One piece: its place in the window (left, top, width x height) and the rectangle of its sheet
// (left, top, right, bottom), copied 1:1. A null sheet marks a place something else covers
// (not compared). Pixels of a row that a later row's place covers are left to that row.
struct Piece {
  const char* what;
  int left, top, width, height;
  const char* sheet;
  int src_left, src_top, src_right, src_bottom;
};

void ExpectPieces(const wt::Picture& window, const std::vector<Piece>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (!p.sheet) continue;
    SCOPED_TRACE(p.what);
    ASSERT_EQ(p.src_right - p.src_left, p.width) << "the table copies 1:1";
    ASSERT_EQ(p.src_bottom - p.src_top, p.height) << "the table copies 1:1";
    const uint32_t code = SheetNamed(p.sheet).code;
    int differing = 0;
    std::string first;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const int wx = p.left + x, wy = p.top + y;
        bool covered = false;
        for (size_t j = i + 1; j < pieces.size() && !covered; ++j) {
          const Piece& q = pieces[j];
          covered = wx >= q.left && wx < q.left + q.width && wy >= q.top && wy < q.top + q.height;
        }
        if (covered) continue;
        const uint32_t expected = Code(code, p.src_left + x, p.src_top + y);
        const uint32_t shown = wx < window.width && wy < window.height ? window.At(wx, wy) : 0;
        if (shown != expected && differing++ == 0) {
          char text[128];
          snprintf(text, sizeof text, "(%d,%d) shows %06x, expected %s (%d,%d) = %06x", wx, wy,
                   shown, p.sheet, p.src_left + x, p.src_top + y, expected);
          first = text;
        }
      }
    }
    EXPECT_EQ(differing, 0) << first;
  }
}

TEST_F(MainWindowTest, EveryPieceSitsWhereTheFormatPutsIt) {
  CreateAndLoad(SkinFolder(CodedSkin(), L"coded"));
  ASSERT_EQ(GetActiveWindow(), MainWindow());

  // At rest after a first load without INI file: repeat on, shuffle off, playlist open, volume
  // full (knob at 68 - 13 = 55, level row 28), balance centred (knob at 37/2 - 13/2 = 12, row 1).
  ExpectPieces(CaptureMain(), {
      {"main.bmp between title and read-outs", 0, 13, 275, 11, "main.bmp", 0, 13, 275, 24},
      {"main.bmp below the buttons", 0, 107, 275, 9, "main.bmp", 0, 107, 275, 116},
      {"title, active", 0, 0, 274, 13, "titlebar.bmp", 27, 0, 301, 13},
      {"menu button", 6, 3, 9, 9, "titlebar.bmp", 0, 0, 9, 9},
      {"minimise button", 244, 3, 9, 9, "titlebar.bmp", 9, 0, 18, 9},
      {"shade button", 254, 3, 9, 9, "titlebar.bmp", 0, 18, 9, 27},
      {"close button", 264, 3, 9, 9, "titlebar.bmp", 18, 0, 27, 9},
      {"position bar", 16, 72, 248, 9, "posbar.bmp", 0, 0, 248, 9},
      {"volume row 28, top 13 rows", 107, 57, 68, 13, "volume.bmp", 0, 405, 68, 418},
      {"volume bar's 14th row is main.bmp", 107, 70, 68, 1, "main.bmp", 107, 70, 175, 71},
      {"volume knob", 162, 58, 13, 10, "volume.bmp", 15, 422, 28, 432},
      {"balance row 1, top 13 rows", 177, 57, 37, 13, "balance.bmp", 9, 0, 46, 13},
      {"balance bar's 14th row is main.bmp", 177, 70, 37, 1, "main.bmp", 177, 70, 214, 71},
      {"balance knob", 189, 58, 13, 10, "balance.bmp", 15, 422, 28, 432},
      {"previous", 16, 88, 23, 18, "cbuttons.bmp", 0, 0, 23, 18},
      {"play", 39, 88, 23, 18, "cbuttons.bmp", 23, 0, 46, 18},
      {"pause", 62, 88, 23, 18, "cbuttons.bmp", 46, 0, 69, 18},
      {"stop", 85, 88, 23, 18, "cbuttons.bmp", 69, 0, 92, 18},
      {"next", 108, 88, 22, 18, "cbuttons.bmp", 92, 0, 114, 18},
      {"open (eject), 16 rows", 136, 89, 22, 16, "cbuttons.bmp", 114, 0, 136, 16},
      {"playlist on", 242, 58, 23, 12, "shufrep.bmp", 23, 73, 46, 85},
      {"shuffle off", 164, 89, 47, 15, "shufrep.bmp", 28, 0, 75, 15},
      // The two share column 210; repeat lies on top, as in the format's own order.
      {"repeat on", 210, 89, 28, 15, "shufrep.bmp", 0, 30, 28, 45},
      {"mono lamp, dark", 212, 41, 26, 11, "monoster.bmp", 29, 12, 55, 23},
      {"stereo lamp, dark", 239, 41, 28, 11, "monoster.bmp", 0, 12, 28, 23},
  });

  // Playing at 50 of 100, time 512:34: knob at (248 - 28) * 50 / 100 = 110; digits W = 108 / 12
  // = 9, the first cut one pixel further left; play image, stereo lamp lit.
  SetPosition("512:34", "999:59", 50, 100);
  Pump();
  ExpectPieces(CaptureMain(), {
      {"position bar", 16, 72, 248, 9, "posbar.bmp", 0, 0, 248, 9},
      {"position knob", 126, 72, 28, 9, "posbar.bmp", 248, 0, 276, 9},
      {"minutes hundreds: 5", 36, 26, 9, 9, "nums_ex.bmp", 44, 0, 53, 9},
      {"minutes tens: 1", 48, 26, 9, 9, "nums_ex.bmp", 9, 0, 18, 9},
      {"minutes units: 2", 60, 26, 9, 9, "nums_ex.bmp", 18, 0, 27, 9},
      {"seconds tens: 3", 78, 26, 9, 9, "nums_ex.bmp", 27, 0, 36, 9},
      {"seconds units: 4", 90, 26, 9, 9, "nums_ex.bmp", 36, 0, 45, 9},
      {"playing", 26, 28, 9, 9, "playpaus.bmp", 0, 0, 9, 9},
      {"stereo lamp, lit", 239, 41, 28, 11, "monoster.bmp", 0, 0, 28, 11},
  });

  // Another window active: the inactive title, without the caption buttons.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  SetActiveWindow(other);
  Pump();
  ExpectPieces(CaptureMain(), {{"title, inactive", 0, 0, 274, 13, "titlebar.bmp", 27, 15, 301, 28}});
  DestroyWindow(other);
  SetActiveWindow(MainWindow());
  Pump();

  // Shade mode: the 275 x 14 strip, the small time from text.bmp (5 x 6 cells in row 6), the
  // knob at (17 - 3) * 50 / 100 = 7 = half the travel: the middle piece.
  Click(caption_button3);
  Pump();
  const wt::Picture strip = CaptureMain();
  ASSERT_EQ(strip.height, 14);
  ExpectPieces(strip, {
      {"shaded title, active", 0, 0, 275, 14, "titlebar.bmp", 27, 29, 302, 43},
      {"menu button", 6, 3, 9, 9, "titlebar.bmp", 0, 0, 9, 9},
      {"minimise button", 244, 3, 9, 9, "titlebar.bmp", 9, 0, 18, 9},
      {"shade button", 254, 3, 9, 9, "titlebar.bmp", 0, 18, 9, 27},
      {"close button", 264, 3, 9, 9, "titlebar.bmp", 18, 0, 27, 9},
      {"shaded position bar (6 rows drawn into 7)", 226, 4, 17, 7, nullptr, 0, 0, 0, 0},
      {"shaded knob, middle", 233, 4, 3, 7, "titlebar.bmp", 20, 36, 23, 43},
      {"small 5", 129, 4, 5, 6, "text.bmp", 25, 6, 30, 12},
      {"small 1", 134, 4, 5, 6, "text.bmp", 5, 6, 10, 12},
      {"small 2", 139, 4, 5, 6, "text.bmp", 10, 6, 15, 12},
      {"small 3", 147, 4, 5, 6, "text.bmp", 15, 6, 20, 12},
      {"small 4", 152, 4, 5, 6, "text.bmp", 20, 6, 25, 12},
  });
}

// A main.bmp taller than the window shows its top 116 rows 1:1; a shorter one shows 1:1 from
// the top and nothing of it is stretched.
TEST_F(MainWindowTest, MainBitmapIsCopiedOneToOneWhateverItsHeight) {
  struct Case {
    int main_height;
    int rows_shown;
  };
  for (const Case c : {Case{160, 116}, Case{100, 100}}) {
    SCOPED_TRACE(c.main_height);
    CreateAndLoad(SkinFolder(CodedSkin(c.main_height), L"main" + std::to_wstring(c.main_height)));
    const wt::Picture window = CaptureMain();
    ASSERT_EQ(window.height, 116) << "only main.bmp's width changes the layout";
    ExpectPieces(window, {
        {"main.bmp under the title", 0, 13, 275, 11, "main.bmp", 0, 13, 275, 24},
        {"main.bmp's lowest rows shown", 0, c.rows_shown - 8, 16, 8, "main.bmp", 0,
         c.rows_shown - 8, 16, c.rows_shown},
    });
    if (c.rows_shown < 116) {
      EXPECT_EQ(window.At(3, c.rows_shown), 0u) << "the rest of the window stays black";
    }
    if (c.main_height == 160 && !ShotsFolder().empty()) {
      // For the eye: a 160-row main.bmp framed at its top 116 rows, red padding below; the
      // frame shows whole and no red.
      MadeSkin tall = MakeSkin(3, {{"main.bmp", {275, 160}}});
      SheetPicture& main = tall.sheets["main.bmp"];
      for (int y = 0; y < main.height; ++y) {
        for (int x = 0; x < main.width; ++x) {
          uint32_t& px = main.pixels[static_cast<size_t>(y) * main.width + x];
          if (y >= 116) px = 0xE02020;
          else if (x < 2 || x >= main.width - 2 || y < 2 || y >= 114) px = 0xF0F0F0;
          else if ((x / 8 + y / 8) % 2) px = 0x305070;
        }
      }
      tall.files["main.bmp"] = BmpFile(main);
      lib().Free();
      CreateAndLoad(SkinFolder(tall, L"tall-generated"));
      EXPECT_TRUE(wt::SaveBmp24(CaptureMain(), ShotsFolder() + L"vexillo-tall-main.bmp"));
    }
    lib().Free();
    Pump(0);
  }
}

// A skin without balance.bmp draws its balance bar and knob from its own volume.bmp, at the
// balance's rectangles; only a skin with neither falls back to the built-in balance.
TEST_F(MainWindowTest, MissingBalanceBitmapIsDrawnFromTheSkinsVolumeBitmap) {
  MadeSkin made = CodedSkin();
  made.files.erase("balance.bmp");
  CreateAndLoad(SkinFolder(made, L"no-balance"));
  ExpectPieces(CaptureMain(), {
      {"balance row 1 from volume.bmp", 177, 57, 37, 13, "volume.bmp", 9, 0, 46, 13},
      {"balance knob from volume.bmp", 189, 58, 13, 10, "volume.bmp", 15, 422, 28, 432},
  });
  EXPECT_TRUE(Element(bal_pro_button).visible) << "volume.bmp is tall enough for a knob";
  lib().Free();
  Pump(0);

  made.files.erase("volume.bmp");
  CreateAndLoad(SkinFolder(made, L"neither"));
  const std::optional<SheetPicture> built_in = BuiltInSheet(skin::layout::SHEET_BALANCE);
  ASSERT_TRUE(built_in.has_value());
  std::string where;
  EXPECT_EQ(DifferingPixels(CaptureMain(), {177, 57, 214, 70}, *built_in, {9, 0, 46, 13}, &where),
            0)
      << where;
  EXPECT_FALSE(Element(bal_pro_button).visible) << "the built-in balance has no knob";
}

// Shade-mode hit areas (window pixels, right and bottom edges excluded): a press at each
// area's first and last pixel runs that button; a pixel outside all of them runs nothing.
TEST_F(MainWindowTest, ShadeHitAreasLieWhereTheFormatPutsThem) {
  CreateAndLoad(temp().Path(L"empty"));
  Click(caption_button3);
  Pump();
  // While a track plays each action tells itself apart: by its first message, and by whether
  // the position knob stays (play and stop hide it). The empty list makes previous, play and
  // next send only the volume.
  struct Area {
    const char* what;
    int left, top, right, bottom;
    UINT first;
    bool knob_stays;
  };
  const Area areas[] = {
      {"previous", 167, 2, 176, 11, host::HM_VOLUME, true},
      {"play", 176, 2, 185, 11, host::HM_VOLUME, false},
      {"pause", 185, 2, 195, 11, host::HM_PAUSE, true},
      {"stop", 195, 2, 205, 11, host::HM_STOP, false},
      {"next", 205, 2, 214, 11, host::HM_VOLUME, true},
      {"open", 214, 2, 224, 11, host::HM_OPEN_FILES, true},
  };
  int position = 0;
  const auto press = [&](int x, int y) {
    position += 10;  // a new position each time, so the track shows again
    SetPosition("000:10", "003:00", position, 1800);
    EXPECT_TRUE(Element(pro_button).visible);
    host().Clear();
    Down({x, y}, WM_RBUTTONDOWN);  // any button runs the area; the right one drags nothing
    const std::vector<UINT> sent = Sent();
    Up({x, y}, WM_RBUTTONUP);
    return sent;
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(a.what);
    for (const POINT p : {POINT{a.left, a.top}, POINT{a.right - 1, a.bottom - 1}}) {
      const std::vector<UINT> sent = press(p.x, p.y);
      ASSERT_FALSE(sent.empty()) << p.x << "," << p.y;
      EXPECT_EQ(sent.front(), a.first) << p.x << "," << p.y;
      EXPECT_EQ(Element(pro_button).visible, a.knob_stays) << p.x << "," << p.y;
      Call("play");  // out of pause, if the area paused
    }
  }
  for (const POINT p : {POINT{224, 5}, POINT{190, 11}, POINT{166, 5}, POINT{190, 1}}) {
    EXPECT_TRUE(press(p.x, p.y).empty()) << "outside every area: " << p.x << "," << p.y;
  }
}


// Undocked, the main window at (40, 40), the playlist window 275 x 178 at (400, 300): nothing
// covers the main window's buttons where the pointer presses them.
void PlaceWindowsApart(int list_width = 275, int list_height = 178) {
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS WINMAP_MOVE", "is_wz", "0"));
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS MAINFORM", "left", "40"));
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS MAINFORM", "top", "40"));
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "left", "400"));
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "top", "300"));
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "width", std::to_string(list_width)));
  ASSERT_TRUE(wt::IniWrite(IniPath(), "SKINS LISTFORM", "height", std::to_string(list_height)));
}

// Every button held down by the real pointer shows its whole pressed sprite at its whole place:
// the skin format's sizes (previous, play, pause, stop 23 x 18, next 22 x 18, eject 22 x 16,
// shuffle 47 x 15, repeat 28 x 15, playlist 23 x 12, caption buttons 9 x 9). The pointer then
// leaves the button before it is let go, so nothing runs.
TEST_F(MainWindowTest, EveryPressedSpriteIsDrawnWholeWhereTheFormatPutsIt) {
  PlaceWindowsApart();
  CreateAndLoad(SkinFolder(CodedSkin(), L"coded"));
  SetActiveWindow(MainWindow());
  Pump();
  // At rest after a first load: repeat on, shuffle off, playlist open.
  const std::vector<Piece> pressed = {
      {"previous pressed", 16, 88, 23, 18, "cbuttons.bmp", 0, 18, 23, 36},
      {"play pressed", 39, 88, 23, 18, "cbuttons.bmp", 23, 18, 46, 36},
      {"pause pressed", 62, 88, 23, 18, "cbuttons.bmp", 46, 18, 69, 36},
      {"stop pressed", 85, 88, 23, 18, "cbuttons.bmp", 69, 18, 92, 36},
      {"next pressed", 108, 88, 22, 18, "cbuttons.bmp", 92, 18, 114, 36},
      {"eject pressed", 136, 89, 22, 16, "cbuttons.bmp", 114, 16, 136, 32},
      {"shuffle off pressed", 164, 89, 47, 15, "shufrep.bmp", 28, 15, 75, 30},
      {"repeat on pressed", 210, 89, 28, 15, "shufrep.bmp", 0, 45, 28, 60},
      {"playlist on pressed", 242, 58, 23, 12, "shufrep.bmp", 69, 73, 92, 85},
      {"menu button pressed", 6, 3, 9, 9, "titlebar.bmp", 0, 9, 9, 18},
      {"minimise button pressed", 244, 3, 9, 9, "titlebar.bmp", 9, 9, 18, 18},
      {"shade button pressed", 254, 3, 9, 9, "titlebar.bmp", 9, 18, 18, 27},
      {"close button pressed", 264, 3, 9, 9, "titlebar.bmp", 18, 9, 27, 18},
  };
  const POINT away = OnScreen(MainWindow(), {140, 50});  // the display, no button
  for (const Piece& p : pressed) {
    SCOPED_TRACE(p.what);
    // A pixel inside the place that no neighbour shares (repeat and shuffle share column 210).
    const POINT at = OnScreen(MainWindow(), {p.left + p.width / 2, p.top + p.height / 2});
    PointerTo(at);
    Press(at);
    Pump(50);
    std::vector<Piece> expected{p};
    if (std::string(p.what) == "shuffle off pressed")
      expected.push_back({"repeat on, at rest, on top", 210, 89, 28, 15, "shufrep.bmp", 0, 30, 28, 45});
    ExpectPieces(CaptureMain(), expected);
    if (std::string(p.what) == "play pressed" && !ShotsFolder().empty())
      EXPECT_TRUE(wt::SaveBmp24(CaptureMain(), ShotsFolder() + L"vexillo-coded-play-pressed.bmp"));
    PointerTo(away);
    Release(away);
    Pump(50);
  }
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
  EXPECT_EQ(Bounds(MainWindow()).bottom - Bounds(MainWindow()).top, 116) << "nothing ran";
}

wt::Picture CaptureListActive() {
  SetActiveWindow(ListWindow());
  Pump();
  return wt::CaptureWindow(ListWindow());
}

// The playlist frame pixel for pixel in the format's tiles: corners and bottom parts whole, the
// title 100 wide at 37 + (W - 175) / 2, top fillers every 25 columns and side tiles every 29
// rows, each run cut where the next part begins. Window sizes stay in their 48 x 28 steps.
TEST_F(MainWindowTest, ThePlaylistFrameShowsEveryTileWhole) {
  struct Case {
    int width, height;
    std::vector<Piece> frame;
  };
  const char* pl = "pledit.bmp";
  const Case cases[] = {
      {275, 178,
       {{"top left", 0, 0, 25, 20, pl, 0, 0, 25, 20},
        {"top filler 1", 25, 0, 25, 20, pl, 127, 0, 152, 20},
        {"top filler 2", 50, 0, 25, 20, pl, 127, 0, 152, 20},
        {"top filler 3, cut", 75, 0, 12, 20, pl, 127, 0, 139, 20},
        {"title", 87, 0, 100, 20, pl, 26, 0, 126, 20},
        {"top filler 4", 187, 0, 25, 20, pl, 127, 0, 152, 20},
        {"top filler 5", 212, 0, 25, 20, pl, 127, 0, 152, 20},
        {"top filler 6, cut", 237, 0, 13, 20, pl, 127, 0, 140, 20},
        {"top right", 250, 0, 25, 20, pl, 153, 0, 178, 20},
        {"left side 1", 0, 20, 12, 29, pl, 0, 42, 12, 71},
        {"left side 2", 0, 49, 12, 29, pl, 0, 42, 12, 71},
        {"left side 3", 0, 78, 12, 29, pl, 0, 42, 12, 71},
        {"left side 4", 0, 107, 12, 29, pl, 0, 42, 12, 71},
        {"left side 5, cut", 0, 136, 12, 4, pl, 0, 42, 12, 46},
        {"right side 1", 255, 20, 20, 29, pl, 31, 42, 51, 71},
        {"right side 2", 255, 49, 20, 29, pl, 31, 42, 51, 71},
        {"right side 3", 255, 78, 20, 29, pl, 31, 42, 51, 71},
        {"right side 4", 255, 107, 20, 29, pl, 31, 42, 51, 71},
        {"right side 5, cut", 255, 136, 20, 4, pl, 31, 42, 51, 46},
        {"bottom left", 0, 140, 125, 38, pl, 0, 72, 125, 110},
        {"bottom right", 125, 140, 150, 38, pl, 126, 72, 276, 110},
        {"scroll thumb (its own piece)", 260, 20, 8, 18, nullptr, 0, 0, 0, 0}}},
      {323, 206,
       {{"top left", 0, 0, 25, 20, pl, 0, 0, 25, 20},
        {"top filler 4, cut", 100, 0, 11, 20, pl, 127, 0, 138, 20},
        {"title", 111, 0, 100, 20, pl, 26, 0, 126, 20},
        {"top filler 5", 211, 0, 25, 20, pl, 127, 0, 152, 20},
        {"top filler 8, cut", 286, 0, 12, 20, pl, 127, 0, 139, 20},
        {"top right", 298, 0, 25, 20, pl, 153, 0, 178, 20},
        {"left side 2", 0, 49, 12, 29, pl, 0, 42, 12, 71},
        {"left side 6, cut", 0, 165, 12, 3, pl, 0, 42, 12, 45},
        {"right side 2", 303, 49, 20, 29, pl, 31, 42, 51, 71},
        {"right side 6, cut", 303, 165, 20, 3, pl, 31, 42, 51, 45},
        {"bottom left", 0, 168, 125, 38, pl, 0, 72, 125, 110},
        {"bottom filler 1", 125, 168, 25, 38, pl, 179, 0, 204, 38},
        {"bottom filler 2, cut", 150, 168, 23, 38, pl, 179, 0, 202, 38},
        {"bottom right", 173, 168, 150, 38, pl, 126, 72, 276, 110},
        {"scroll thumb (its own piece)", 308, 20, 8, 18, nullptr, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    PlaceWindowsApart(c.width, c.height);
    CreateAndLoad(SkinFolder(CodedSkin(), L"coded-pledit-" + std::to_wstring(c.width)));
    const wt::Picture list = CaptureListActive();
    ASSERT_EQ(list.width, c.width);
    ASSERT_EQ(list.height, c.height);
    ExpectPieces(list, c.frame);
    // The caption buttons held down: 9 x 9 pressed looks at W - 20 and W - 11.
    struct Held {
      const char* what;
      int left, src_left;
    };
    for (const Held h : {Held{"shade button pressed", c.width - 20, 62},
                         Held{"close button pressed", c.width - 11, 52}}) {
      const POINT at = OnScreen(ListWindow(), {h.left + 4, 7});
      const POINT away = OnScreen(ListWindow(), {c.width / 2, c.height / 2});
      PointerTo(at);
      Press(at);
      Pump(50);
      ExpectPieces(wt::CaptureWindow(ListWindow()),
                   {{h.what, h.left, 3, 9, 9, pl, h.src_left, 42, h.src_left + 9, 51}});
      PointerTo(away);
      Release(away);
      Pump(50);
    }
    EXPECT_TRUE(IsWindowVisible(ListWindow())) << "released away: nothing ran";
    lib().Free();
    Pump(0);
  }
}

// The main window shaded: the whole 14-row strip from the sheet, its last row included.
TEST_F(MainWindowTest, TheShadeStripHasAllFourteenRows) {
  PlaceWindowsApart();
  CreateAndLoad(SkinFolder(CodedSkin(), L"coded-shade"));
  SetActiveWindow(MainWindow());
  const POINT shade = OnScreen(MainWindow(), {258, 7});
  ClickAt(shade);
  Pump();
  const RECT r = Bounds(MainWindow());
  ASSERT_EQ(r.bottom - r.top, 14);
  ExpectPieces(CaptureMain(), {
      {"shaded title, last row", 0, 13, 275, 1, "titlebar.bmp", 27, 42, 302, 43},
      {"shaded title, rows above the buttons", 0, 0, 275, 3, "titlebar.bmp", 27, 29, 302, 32},
  });
  if (!ShotsFolder().empty())
    EXPECT_TRUE(wt::SaveBmp24(CaptureMain(), ShotsFolder() + L"vexillo-coded-shade.bmp"));
}

// For the eye: a skin whose playlist sides carry bolts and pillars, so a tile repeated at the
// wrong period or cut wrongly shows as a broken pattern.
SheetPicture PatternedPledit() {
  SheetPicture p{280, 190, std::vector<uint32_t>(280 * 190, 0x303438)};
  auto fill = [&](int l, int t, int r, int b, uint32_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) p.pixels[static_cast<size_t>(y) * 280 + x] = c;
  };
  auto tile = [&](int l, int t, int r, int b, uint32_t base) {
    fill(l, t, r, b, base);
    fill(l, t, r, t + 1, 0xF0F0F0);      // first row light
    fill(l, b - 1, r, b, 0x101010);      // last row dark
    fill(l, t, l + 1, b, 0xE0C040);      // first column gold
    fill(r - 1, t, r, b, 0x802020);      // last column red
  };
  tile(0, 0, 25, 20, 0x4060A0);     // top left
  tile(26, 0, 126, 20, 0x6080C0);   // title
  tile(127, 0, 152, 20, 0x406080);  // top filler
  tile(153, 0, 178, 20, 0x4060A0);  // top right
  tile(0, 21, 178, 41, 0x505050);   // inactive row
  tile(0, 42, 12, 71, 0x507050);    // left side: pillar with a bolt
  fill(4, 54, 8, 58, 0xFFFF80);
  tile(31, 42, 51, 71, 0x507050);   // right side: pillar with a bolt
  fill(44, 54, 48, 58, 0xFFFF80);
  tile(0, 72, 125, 110, 0x705050);    // bottom left
  tile(126, 72, 276, 110, 0x705050);  // bottom right
  tile(179, 0, 204, 38, 0x806060);    // bottom filler
  tile(72, 42, 97, 56, 0x4060A0);     // shade bar left
  tile(72, 57, 97, 71, 0x406080);     // shade bar filler
  tile(99, 42, 149, 56, 0x4060A0);    // shade bar right
  tile(99, 57, 149, 71, 0x505050);
  tile(52, 53, 60, 71, 0xC0C0C0);     // thumb
  tile(61, 53, 69, 71, 0xFFFFFF);
  return p;
}

// Buttons framed by a dark border all round (pressed ones darker inside), and a shade strip
// with a light top and a dark bottom row: a sprite cut by a column or a row shows at once.
void FramedSprites(MadeSkin& made) {
  auto framed = [](SheetPicture& p, int l, int t, int r, int b, uint32_t inside) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        p.pixels[static_cast<size_t>(y) * p.width + x] =
            x == l || y == t || x == r - 1 || y == b - 1 ? 0x101418 : inside;
  };
  SheetPicture c{136, 36, std::vector<uint32_t>(136 * 36, 0xFF00FF)};
  const int lefts[] = {0, 23, 46, 69, 92, 114}, rights[] = {23, 46, 69, 92, 114, 136};
  for (int i = 0; i < 6; ++i) {
    framed(c, lefts[i], 0, rights[i], i == 5 ? 16 : 18, 0x8CA0B8);
    framed(c, lefts[i], i == 5 ? 16 : 18, rights[i], i == 5 ? 32 : 36, 0x3C5068);
  }
  made.files["cbuttons.bmp"] = BmpFile(c);
  SheetPicture t = made.sheets.at("titlebar.bmp");
  framed(t, 27, 29, 302, 43, 0x506070);
  for (int x = 28; x < 301; ++x) t.pixels[static_cast<size_t>(30) * t.width + x] = 0xD0D8E0;
  for (int x = 0; x < 27; x += 9) {  // caption buttons, normal and pressed
    framed(t, x, 0, x + 9, 9, 0x8CA0B8);
    framed(t, x, 9, x + 9, 18, 0x3C5068);
  }
  framed(t, 0, 18, 9, 27, 0x8CA0B8);
  framed(t, 9, 18, 18, 27, 0x3C5068);
  made.files["titlebar.bmp"] = BmpFile(t);
}

TEST_F(MainWindowTest, PatternedSidesForTheEye) {
  if (ShotsFolder().empty()) GTEST_SKIP() << "no screenshot folder";
  PlaceWindowsApart(323, 262);
  MadeSkin made = MakeSkin(8);
  FramedSprites(made);
  const SheetPicture pledit = PatternedPledit();
  made.files["pledit.bmp"] = BmpFile(pledit);
  CreateAndLoad(SkinFolder(made, L"patterned"));
  SetActiveWindow(MainWindow());
  Pump();
  const POINT play = OnScreen(MainWindow(), {50, 97});
  PointerTo(play);
  Press(play);
  Pump(50);
  const wt::Picture pressed = CaptureMain();
  // The pressed play button's right column is its dark border, not the normal look's.
  EXPECT_EQ(pressed.At(61, 97), 0x101418u);
  EXPECT_EQ(pressed.At(60, 97), 0x3C5068u);
  EXPECT_TRUE(wt::SaveBmp24(pressed, ShotsFolder() + L"vexillo-framed-play-pressed.bmp"));
  const POINT away = OnScreen(MainWindow(), {140, 50});
  PointerTo(away);
  Release(away);
  Pump(50);
  SendMessageW(MainWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(258, 7));
  SendMessageW(MainWindow(), WM_LBUTTONUP, 0, MAKELPARAM(258, 7));
  Pump();
  const wt::Picture strip = CaptureMain();
  ASSERT_EQ(strip.height, 14);
  EXPECT_EQ(strip.At(100, 13), 0x101418u) << "the strip's bottom border";
  EXPECT_TRUE(wt::SaveBmp24(strip, ShotsFolder() + L"vexillo-framed-shade.bmp"));
  SendMessageW(MainWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(258, 7));
  SendMessageW(MainWindow(), WM_LBUTTONUP, 0, MAKELPARAM(258, 7));
  Pump();
  const wt::Picture list = CaptureListActive();
  ASSERT_EQ(list.height, 262);
  // Each bolt sits 12 rows into its 29-row tile: rows 32, 61, 90, ... of the window.
  for (int k = 0; 20 + 29 * k + 15 < 262 - 38; ++k) {
    EXPECT_EQ(list.At(5, 20 + 29 * k + 12), 0xFFFF80u) << "left bolt " << k;
    EXPECT_EQ(list.At(323 - 20 + 13, 20 + 29 * k + 12), 0xFFFF80u) << "right bolt " << k;
  }
  EXPECT_TRUE(wt::SaveBmp24(list, ShotsFolder() + L"vexillo-playlist-patterned.bmp"));
  SendMessageW(ListWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 8));
  Pump();
  EXPECT_TRUE(wt::SaveBmp24(wt::CaptureWindow(ListWindow()),
                            ShotsFolder() + L"vexillo-playlist-patterned-shaded.bmp"));
}

}  // namespace
}  // namespace vt
