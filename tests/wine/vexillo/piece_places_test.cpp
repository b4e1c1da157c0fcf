// Every piece of the main window at the place, and from the source rectangle, that the classic
// skin format gives - the numbers typed here from the format's tables, not read from the tables
// the library cuts with - over a skin whose every pixel tells its sheet and its own coordinates,
// so a piece moved, cut or stretched by one pixel shows at once.
#include "tests/wine/vexillo/main_window_fixture_win.h"

#include <cstdio>

namespace vt {
namespace {

using namespace main_ui;

struct CodedSheet {
  const char* file;
  int width, height;
  uint32_t code;  // 1..11
};

// Classic sizes; volume.bmp and balance.bmp tall enough to carry their knobs.
constexpr CodedSheet kCoded[] = {
    {"main.bmp", 275, 116, 1},   {"titlebar.bmp", 344, 87, 2}, {"cbuttons.bmp", 136, 36, 3},
    {"shufrep.bmp", 92, 85, 4},  {"posbar.bmp", 307, 10, 5},   {"volume.bmp", 68, 433, 6},
    {"balance.bmp", 47, 433, 7}, {"nums_ex.bmp", 108, 9, 8},   {"playpaus.bmp", 42, 9, 9},
    {"monoster.bmp", 58, 24, 10}, {"text.bmp", 155, 18, 11},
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
      {"menu button", 6, 3, 8, 8, "titlebar.bmp", 0, 0, 8, 8},
      {"minimise button", 244, 3, 8, 8, "titlebar.bmp", 9, 0, 17, 8},
      {"shade button", 254, 3, 8, 8, "titlebar.bmp", 0, 18, 8, 26},
      {"close button", 264, 3, 8, 8, "titlebar.bmp", 18, 0, 26, 8},
      {"position bar", 16, 72, 248, 9, "posbar.bmp", 0, 0, 248, 9},
      {"volume row 28, top 13 rows", 107, 57, 68, 13, "volume.bmp", 0, 405, 68, 418},
      {"volume bar's 14th row is main.bmp", 107, 70, 68, 1, "main.bmp", 107, 70, 175, 71},
      {"volume knob", 162, 58, 13, 10, "volume.bmp", 15, 422, 28, 432},
      {"balance row 1, top 13 rows", 177, 57, 37, 13, "balance.bmp", 9, 0, 46, 13},
      {"balance bar's 14th row is main.bmp", 177, 70, 37, 1, "main.bmp", 177, 70, 214, 71},
      {"balance knob", 189, 58, 13, 10, "balance.bmp", 15, 422, 28, 432},
      {"previous", 16, 88, 22, 18, "cbuttons.bmp", 0, 0, 22, 18},
      {"play", 39, 88, 22, 18, "cbuttons.bmp", 23, 0, 45, 18},
      {"pause", 62, 88, 22, 18, "cbuttons.bmp", 46, 0, 68, 18},
      {"stop", 85, 88, 22, 18, "cbuttons.bmp", 69, 0, 91, 18},
      {"next", 108, 88, 21, 18, "cbuttons.bmp", 92, 0, 113, 18},
      {"open (eject), 16 rows", 136, 89, 21, 16, "cbuttons.bmp", 114, 0, 135, 16},
      {"playlist on", 242, 58, 22, 11, "shufrep.bmp", 23, 73, 45, 84},
      {"repeat on", 210, 89, 27, 14, "shufrep.bmp", 0, 30, 27, 44},
      {"shuffle off", 164, 89, 46, 14, "shufrep.bmp", 28, 0, 74, 14},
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

  // Shade mode: the 275 x 13 strip, the small time from text.bmp (5 x 6 cells in row 6), the
  // knob at (17 - 3) * 50 / 100 = 7 = half the travel: the middle piece.
  Click(caption_button3);
  Pump();
  const wt::Picture strip = CaptureMain();
  ASSERT_EQ(strip.height, 13);
  ExpectPieces(strip, {
      {"shaded title, active", 0, 0, 275, 13, "titlebar.bmp", 27, 29, 302, 42},
      {"menu button", 6, 3, 8, 8, "titlebar.bmp", 0, 0, 8, 8},
      {"minimise button", 244, 3, 8, 8, "titlebar.bmp", 9, 0, 17, 8},
      {"shade button", 254, 3, 8, 8, "titlebar.bmp", 0, 18, 8, 26},
      {"close button", 264, 3, 8, 8, "titlebar.bmp", 18, 0, 26, 8},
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

}  // namespace
}  // namespace vt
