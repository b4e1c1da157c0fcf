// Skin folders turned into the main window's look: every piece at its place, the built-in skin
// for whatever a folder lacks or spoils, the sizes that change the layout.
#include "tests/unit/skin/bmp_fixture.h"
#include "tests/unit/skin/zip_fixture.h"
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;  // element names

// One expectation about the look: the place of the element shows the rectangle `source` of the
// sheet. Tests use a row in two ways, by the colour in the middle of the place or pixel by pixel,
// and `whole` rules out only the second. It is the last member and has a default, so most rows of
// a table can leave it out.
struct PieceAt {
  MainElement element;
  layout::SheetId sheet;
  layout::Rect source;
  const char* note;
  bool whole = true;  // false: other elements lie on parts of it (the title's buttons)
};

// Whether the whole place can be compared pixel by pixel with its piece: nothing lies on it
// and it is drawn without stretching.
bool Comparable(const PieceAt& p, const RECT& place) {
  // A piece that fails this is skipped by the exact comparison without a word, so a changed
  // element size makes a test weaker, not red. The middle check still covers such a piece where a
  // test also calls ExpectMiddles.
  return p.whole && place.right - place.left == p.source.Width() &&
         place.bottom - place.top == p.source.Height();
}

// The resting look: what each element shows right after a first load with no INI file
// (repeat on, shuffle off, playlist open, volume full, balance centred, nothing playing).
std::vector<PieceAt> RestingPieces(int playpaus_height = 9, int volume_width = 68) {
  namespace tb = layout::titlebar;
  namespace cb = layout::cbuttons;
  namespace sr = layout::shufrep;
  // The rows hold for a skin whose playpaus.bmp is 9 high and whose volume.bmp is 68 wide; other
  // sizes have to be passed in, because the source rectangles of the indicator and the volume bar
  // are worked out from them. The title and its buttons are listed as active, so the main window
  // must be the active one when the picture is taken.
  return {
      {skins_caption_img, layout::SHEET_TITLEBAR, tb::RectOf(tb::TITLE_ACTIVE), "title", false},
      {caption_button1, layout::SHEET_TITLEBAR, tb::RectOf(tb::MENU_NORMAL), "menu"},
      {caption_button2, layout::SHEET_TITLEBAR, tb::RectOf(tb::MIN_NORMAL), "minimise"},
      {caption_button3, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADE_NORMAL), "shade"},
      {caption_button4, layout::SHEET_TITLEBAR, tb::RectOf(tb::CLOSE_NORMAL), "close"},
      {prev_button, layout::SHEET_CBUTTONS, cb::RectOf(cb::PREV_NORMAL), "previous"},
      {play_button, layout::SHEET_CBUTTONS, cb::RectOf(cb::PLAY_NORMAL), "play"},
      {pause_button, layout::SHEET_CBUTTONS, cb::RectOf(cb::PAUSE_NORMAL), "pause"},
      {stop_button, layout::SHEET_CBUTTONS, cb::RectOf(cb::STOP_NORMAL), "stop"},
      {next_button, layout::SHEET_CBUTTONS, cb::RectOf(cb::NEXT_NORMAL), "next, 21 wide"},
      {open_button, layout::SHEET_CBUTTONS, cb::RectOf(cb::OPEN_NORMAL), "open, 16 rows"},
      {pl_button, layout::SHEET_SHUFREP, sr::RectOf(sr::PL_ON), "playlist on"},
      {xh_button, layout::SHEET_SHUFREP, sr::RectOf(sr::REPEAT_ON), "repeat on"},
      // Its last column lies under repeat.
      {sj_button, layout::SHEET_SHUFREP, sr::RectOf(sr::SHUFFLE_OFF), "shuffle off", false},
      {pro, layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::BACKGROUND), "bar"},
      {vol_pro, layout::SHEET_VOLUME, layout::slider::VolumeRow(28, volume_width), "full"},
      {bal_pro, layout::SHEET_BALANCE, layout::slider::BalanceRow(1), "centred"},
      {zt_img, layout::SHEET_PLAYPAUS,
       layout::playpaus::RectOf(layout::playpaus::STOP, playpaus_height), "stopped"},
      {mono_left_img, layout::SHEET_MONOSTER, layout::monoster::RectOf(layout::monoster::MONO_DARK),
       "mono dark"},
      {mono_right_img, layout::SHEET_MONOSTER,
       layout::monoster::RectOf(layout::monoster::STEREO_DARK), "stereo dark"},
  };
}

// With solid pieces, the middle of each place tells which piece is drawn there.
void ExpectMiddles(const wt::Picture& window, const MadeSkin& made,
                   const std::vector<PieceAt>& pieces) {
  for (const PieceAt& p : pieces) {
    // The expected colour comes from the pictures kept in `made`, not from the files written to
    // disk. A sheet whose file was spoilt must therefore be left out of `pieces`, or the check
    // would ask for a colour the window cannot show.
    const ElementState e = Element(p.element);
    EXPECT_TRUE(e.visible) << p.note;
    EXPECT_EQ(MiddleOf(window, p.element), made.Sheet(p.sheet).Middle(p.source)) << p.note;
  }
}

TEST_F(VexilloTest, SkinFolderPiecesAppearAtTheirPlaces) {
  const MadeSkin made = MakeSkin(1);
  CreateAndLoad(SkinFolder(made, L"blue"));
  // RestingPieces expects the active title and visible caption buttons. Stopping here tells a lost
  // activation apart from a wrongly drawn skin.
  ASSERT_EQ(GetActiveWindow(), MainWindow());
  const wt::Picture window = CaptureMain();
  ASSERT_EQ(window.width, 275);
  ASSERT_EQ(window.height, 116);
  ExpectMiddles(window, made, RestingPieces());
  // Pieces of the same size as their place are copied pixel for pixel, edges included.
  for (const PieceAt& p : RestingPieces()) {
    const ElementState e = Element(p.element);
    if (!Comparable(p, e.place)) continue;
    std::string where;
    // `where` is filled for the failure message, so it is made afresh for each piece. Unlike the
    // middle check, this also catches a piece that is shifted by one pixel or has a wrong edge.
    EXPECT_EQ(DifferingPixels(window, e.place, made.Sheet(p.sheet), p.source, &where), 0)
        << p.note << ": " << where;
  }
  // main.bmp shows wherever no element covers it, also where the hidden digits sit.
  const SheetPicture& main = made.Sheet(layout::SHEET_MAIN);
  EXPECT_EQ(window.At(3, 50), main.At(3, 50));
  for (MainElement digit : {left_time_img1, left_time_img2, left_time_img3, right_time_img1,
                            right_time_img2}) {
    EXPECT_FALSE(Element(digit).visible);
    // One pixel of main.bmp stands for the background under all five digits. That works only while
    // the made sheet has the same colour in the middle of those places as at (40, 30).
    EXPECT_EQ(MiddleOf(window, digit), main.At(40, 30));
  }
  EXPECT_FALSE(Element(pro_button).visible) << "no track: no position knob";
  // The equaliser window is closed: the eq button shows shufrep.bmp's "off" piece (0, 61).
  EXPECT_TRUE(Element(eq_button).visible);
  // The numbers are left, top, right and bottom, with the last two outside the piece: 23 wide and
  // 73 - 61 = 12 high.
  EXPECT_EQ(MiddleOf(window, eq_button), made.Sheet(layout::SHEET_SHUFREP).Middle({0, 61, 23, 73}));
}

TEST_F(VexilloTest, TitleBarFollowsActivation) {
  const MadeSkin made = MakeSkin(1);
  CreateAndLoad(SkinFolder(made, L"blue"));
  const SheetPicture& titlebar = made.Sheet(layout::SHEET_TITLEBAR);
  namespace tb = layout::titlebar;
  ASSERT_EQ(GetActiveWindow(), MainWindow());
  EXPECT_EQ(MiddleOf(CaptureMain(), skins_caption_img), titlebar.Middle(tb::RectOf(tb::TITLE_ACTIVE)));

  // Another window of the thread takes the activation: the inactive title, no buttons.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  // SetActiveWindow works only on windows that belong to the calling thread's message queue, which
  // is why the second window is created here and not in another process. The pump after it lets
  // the main window handle its messages before the picture is taken.
  SetActiveWindow(other);
  Pump();
  wt::Picture window = CaptureMain();
  EXPECT_EQ(MiddleOf(window, skins_caption_img), titlebar.Middle(tb::RectOf(tb::TITLE_INACTIVE)));
  for (MainElement b : {caption_button1, caption_button2, caption_button3, caption_button4}) {
    EXPECT_FALSE(Element(b).visible);
  }
  DestroyWindow(other);
  // After the destroy, the activation is asked for explicitly and not left to the system's choice
  // of the next window.
  SetActiveWindow(MainWindow());
  Pump();
  window = CaptureMain();
  EXPECT_EQ(MiddleOf(window, skins_caption_img), titlebar.Middle(tb::RectOf(tb::TITLE_ACTIVE)));
  EXPECT_TRUE(Element(caption_button4).visible);
}

TEST_F(VexilloTest, EmptyFolderGivesTheBuiltInSkin) {
  CreateAndLoad(temp().Path(L"empty"));
  RECT r;
  GetWindowRect(MainWindow(), &r);
  EXPECT_EQ(r.right - r.left, 275);
  EXPECT_EQ(r.bottom - r.top, 116);
  // Digits are 9 x 9 (nums_ex, 108 x 9, cut in 12); the slider sheets are too short for knobs.
  const RECT digit = Element(left_time_img1).place;
  EXPECT_EQ(digit.right - digit.left, 9);
  EXPECT_EQ(digit.bottom - digit.top, 9);
  // The sum is 90, and its 9 is the digit width checked just above.
  EXPECT_EQ(Element(right_time_img2).place.left, 78 + 9 + 3);
  EXPECT_FALSE(Element(vol_pro_button).visible);
  EXPECT_FALSE(Element(bal_pro_button).visible);

  const wt::Picture window = CaptureMain();
  for (const PieceAt& p : RestingPieces()) {
    const std::optional<SheetPicture> sheet = BuiltInSheet(p.sheet);
    // An assertion that ends the test, since the sheet is dereferenced below and an empty optional
    // must not be. Pieces that are not Comparable get no check at all in this loop, not even of
    // their middle.
    ASSERT_TRUE(sheet.has_value()) << "the library carries no built-in skin resources";
    const ElementState e = Element(p.element);
    if (!Comparable(p, e.place)) continue;
    std::string where;
    EXPECT_EQ(DifferingPixels(window, e.place, *sheet, p.source, &where), 0)
        << p.note << ": " << where;
  }
  const std::optional<SheetPicture> main = BuiltInSheet(layout::SHEET_MAIN);
  ASSERT_TRUE(main);
  std::string where;
  // A strip of bare background at the left edge, 16 wide and 100 high, compared with the same area
  // of the sheet. It must match exactly, so no element may be drawn over it.
  EXPECT_EQ(DifferingPixels(window, {0, 16, 16, 116}, *main, {0, 16, 16, 116}, &where), 0)
      << where;
}

// A bitmap the decoder refuses gives that one sheet from the built-in skin; the rest of the
// skin still comes from the folder.
struct SpoiltCase {
  // One way to damage a bitmap file. `spoil` gets its own copy of the good bytes and returns the
  // damaged ones; it is a plain function pointer, so the lambdas in the table cannot capture
  // anything.
  const char* note;
  std::vector<uint8_t> (*spoil)(std::vector<uint8_t> good);
};

const SpoiltCase kSpoilt[] = {
    {"not a bitmap", [](std::vector<uint8_t>) { return fixture::Bytes("not a bitmap at all"); }},
    {"cut after the headers",
     [](std::vector<uint8_t> f) {
       // With the common BMP headers of 14 + 40 = 54 bytes, a length of 60 leaves six bytes after
       // them: the headers can be read, but the picture they promise is not there.
       f.resize(60);
       return f;
     }},
    {"size beyond its bytes",
     [](std::vector<uint8_t> f) {
       // Only the height field changes and the file keeps its length, so the headers now claim far
       // more rows than there are bytes.
       fixture::Poke32(f, fixture::bmp_at::kHeight, 30000);
       return f;
     }},
    {"absurd width",
     [](std::vector<uint8_t> f) {
       // The largest positive 32-bit signed number. At three bytes a pixel one row would take
       // 6442450941 bytes, more than 32 bits can hold, so a size computed in 32 bits would wrap
       // round.
       fixture::Poke32(f, fixture::bmp_at::kWidth, 0x7FFFFFFF);
       return f;
     }},
    {"empty file", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }},
};

// VexilloTest already brings in the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class SpoiltCbuttons : public VexilloTest, public ::testing::WithParamInterface<SpoiltCase> {};

TEST_P(SpoiltCbuttons, GiveTheBuiltInTransportButtonsAndTheRestFromTheFolder) {
  MadeSkin made = MakeSkin(2);
  // Only the file's bytes are replaced. The picture of the sheet in `made` stays good, and the
  // test relies on that below to know which colour must not appear.
  made.files["cbuttons.bmp"] = GetParam().spoil(made.files["cbuttons.bmp"]);
  CreateAndLoad(SkinFolder(made, L"spoilt"));
  const wt::Picture window = CaptureMain();
  const std::optional<SheetPicture> builtin = BuiltInSheet(layout::SHEET_CBUTTONS);
  std::vector<PieceAt> from_folder;
  for (const PieceAt& p : RestingPieces()) {
    if (p.sheet != layout::SHEET_CBUTTONS) {
      from_folder.push_back(p);
      continue;
    }
    // Two checks for each transport button: its middle must not have the folder skin's colour, and
    // where the built-in sheet can be read and the sizes agree, every pixel must come from that
    // sheet. Without the built-in sheet only the first check is made.
    const uint32_t made_colour = made.Sheet(layout::SHEET_CBUTTONS).Middle(p.source);
    EXPECT_NE(MiddleOf(window, p.element), made_colour) << p.note;
    if (builtin && Comparable(p, Element(p.element).place)) {
      EXPECT_EQ(DifferingPixels(window, Element(p.element).place, *builtin, p.source), 0)
          << p.note;
    }
  }
  ExpectMiddles(window, made, from_folder);
}

INSTANTIATE_TEST_SUITE_P(Vexillo, SpoiltCbuttons, ::testing::ValuesIn(kSpoilt));

TEST_F(VexilloTest, FileNamesMatchInAnyLetterCase) {
  MadeSkin made = MakeSkin(3);
  // `from` must name an existing file and differ from `to`. An unknown name would add an empty
  // file under the new name, and equal names would erase the file altogether.
  auto rename = [&](const char* from, const char* to) {
    made.files[to] = made.files[from];
    made.files.erase(from);
  };
  rename("main.bmp", "MAIN.BMP");
  rename("cbuttons.bmp", "CButtons.Bmp");
  rename("titlebar.bmp", "TitleBar.bmp");
  CreateAndLoad(SkinFolder(made, L"cases"));
  ExpectMiddles(CaptureMain(), made, RestingPieces());
}

// One skin with some sheet sizes changed, and what a single element must then look like. A sheet
// with an empty size is left out of the folder, which is how a row makes the library go on to
// numbers.bmp. Digit widths are whole-number divisions: 106 / 11 gives 9, while a cut in 12 would
// give 8.
struct SizeCase {
  const char* note;
  std::map<std::string, std::vector<int>> sheets;  // file -> width, height ({} : left out)
  MainElement element;
  int width, height;  // expected size of the element
  bool visible;
};

// Only three sizes change the layout: main.bmp's width, the slider sheets' height (knob or
// none) and the numbers sheet (digit size, nums_ex.bmp before numbers.bmp).
const SizeCase kSizes[] = {
    {"numbers.bmp 99 x 13 alone", {{"nums_ex.bmp", {}}, {"numbers.bmp", {99, 13}}},
     left_time_img1, 9, 13, false},
    {"nums_ex.bmp 108 x 13", {{"nums_ex.bmp", {108, 13}}}, left_time_img1, 9, 13, false},
    {"nums_ex.bmp 106 wide is cut in 11", {{"nums_ex.bmp", {106, 9}}}, left_time_img1, 9, 9,
     false},
    {"nums_ex.bmp 120 wide is cut in 12", {{"nums_ex.bmp", {120, 9}}}, left_time_img1, 10, 9,
     false},
    {"nums_ex.bmp before numbers.bmp", {{"nums_ex.bmp", {108, 11}}, {"numbers.bmp", {99, 13}}},
     left_time_img1, 9, 11, false},
    {"volume.bmp 433 high has a knob", {{"volume.bmp", {68, 433}}}, vol_pro_button, 13, 10, true},
    {"volume.bmp 424 high has none", {{"volume.bmp", {68, 424}}}, vol_pro_button, 13, 10, false},
    {"balance.bmp 433 high has a knob", {{"balance.bmp", {47, 433}}}, bal_pro_button, 13, 10,
     true},
    {"volume bar as wide as its sheet", {{"volume.bmp", {60, 420}}}, vol_pro, 60, 14, true},
    {"playpaus.bmp sets the indicator's height", {{"playpaus.bmp", {42, 11}}}, zt_img, 9, 11,
     true},
};

class SheetSizes : public VexilloTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SheetSizes, ChangeOnlyTheirPartOfTheLayout) {
  std::map<std::string, layout::Size> sizes;
  for (const auto& [file, wh] : GetParam().sheets) {
    // Empty sizes are held back here and dealt with after the skin is made, when their files are
    // erased.
    if (wh.size() == 2) sizes[file] = {wh[0], wh[1]};
  }
  MadeSkin made = MakeSkin(4, sizes);
  for (const auto& [file, wh] : GetParam().sheets) {
    if (wh.empty()) {
      made.files.erase(file);
    } else if (!made.files.count(file)) {  // numbers.bmp is not one of the made sheets
      // For the row with numbers.bmp alone, nums_ex.bmp is erased first and this paints a plain 99
      // x 13 sheet, so the digits become 99 / 11 = 9 wide and 13 high. The colour does not matter,
      // as only sizes and visibility are checked.
      SheetPicture p{wh[0], wh[1], std::vector<uint32_t>(wh[0] * wh[1], 0x405060)};
      made.files[file] = BmpFile(p);
    }
  }
  CreateAndLoad(SkinFolder(made, L"sizes"));
  const ElementState e = Element(GetParam().element);
  EXPECT_EQ(e.place.right - e.place.left, GetParam().width);
  EXPECT_EQ(e.place.bottom - e.place.top, GetParam().height);
  EXPECT_EQ(e.visible, GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(Vexillo, SheetSizes, ::testing::ValuesIn(kSizes));

TEST_F(VexilloTest, VisibleVolumeKnobShowsItsPieceAtFullVolume) {
  const MadeSkin made = MakeSkin(5, {{"volume.bmp", {68, 433}}});
  CreateAndLoad(SkinFolder(made, L"knob"));
  const ElementState knob = Element(vol_pro_button);
  ASSERT_TRUE(knob.visible);
  // The knob is 13 wide, so its left edge is expected at 162 and its right edge at 175, which is
  // 107 + 68, the end of the bar.
  EXPECT_EQ(knob.place.left, 107 + 68 - 13);
  EXPECT_EQ(knob.place.top, 58);
  std::string where;
  EXPECT_EQ(DifferingPixels(CaptureMain(), knob.place, made.Sheet(layout::SHEET_VOLUME),
                            layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect, &where),
            0)
      << where;
}

TEST_F(VexilloTest, WindowIsAsWideAsMainBmp) {
  const MadeSkin made = MakeSkin(6, {{"main.bmp", {300, 116}}});
  CreateAndLoad(SkinFolder(made, L"wide"));
  RECT r;
  GetWindowRect(MainWindow(), &r);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 116);
  // Column 290 lies beyond the usual width of 275, so this pixel shows that the added part is
  // really painted and the window is not just wider.
  EXPECT_EQ(CaptureMain().At(290, 50), made.Sheet(layout::SHEET_MAIN).At(290, 50));
}

TEST_F(VexilloTest, TextPanelTakesItsColourFromATallNumbersSheet) {
  const MadeSkin made = MakeSkin(7, {{"nums_ex.bmp", {108, 13}}});
  CreateAndLoad(SkinFolder(made, L"panel"));
  // Row 11 exists only because the sheet is 13 high; a sheet of 9 rows ends at row 8.
  EXPECT_EQ(MiddleOf(CaptureMain(), textpanel), made.Sheet(layout::SHEET_NUMBERS).At(93, 11));
}

TEST_F(VexilloTest, SecondLoadReplacesEveryPieceAndKeepsThePlace) {
  const MadeSkin first = MakeSkin(1), second = MakeSkin(2);
  CreateAndLoad(SkinFolder(first, L"first"));
  // Moves the window away from where the first load put it, so that a second load which placed it
  // again would be noticed. The two flags make the call ignore the zero size and the null window.
  SetWindowPos(MainWindow(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  lib().ChangeSkin(SkinFolder(second, L"second"));
  Pump();
  RECT r;
  GetWindowRect(MainWindow(), &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  ExpectMiddles(CaptureMain(), second, RestingPieces());
}

// Paths cross the export in the system's ANSI code page (936 here), as the shell passes them.
TEST_F(VexilloTest, SkinPathsWithChineseNamesLoad) {
  // The two skins have different seeds, so the play button's colour tells them apart: if the
  // archive failed to load, the folder's colour or the built-in one would be seen instead.
  const MadeSkin folder_skin = MakeSkin(1), archive_skin = MakeSkin(2);
  CreateAndLoad(SkinFolder(folder_skin, wt::Utf8ToWide("蓝色皮肤")));
  EXPECT_EQ(MiddleOf(CaptureMain(), play_button),
            folder_skin.Sheet(layout::SHEET_CBUTTONS)
                .Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  lib().ChangeSkin(Archive(ZipOf(archive_skin), wt::Utf8ToWide("经典.wsz")));
  Pump();
  EXPECT_EQ(MiddleOf(CaptureMain(), play_button),
            archive_skin.Sheet(layout::SHEET_CBUTTONS)
                .Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
}

TEST_F(VexilloTest, ChangeSkinsLoadsAPreparedFolder) {
  const MadeSkin made = MakeSkin(3);
  lib().Create();
  // Calls the export directly, so the library has to be created first. The converted path is a
  // temporary that lives until the call returns; splitting this into two statements would need a
  // named string.
  lib().Export<change_skins_fn>("change_skins")(
      wt::WideToAnsi(SkinFolder(made, L"prepared")).c_str());
  Pump();
  ExpectMiddles(CaptureMain(), made, RestingPieces());
}

}  // namespace
}  // namespace vt
