// The main window's read-outs under the shell's calls: time digits, position knob, play-state
// indicator, stereo lamp, pause blink, the scrolling title, volume and balance.
#include <algorithm>
#include <optional>

#include "tests/wine/vexillo/main_window_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;

constexpr layout::Size kDigit{9, 9};  // the made skins' nums_ex.bmp is 108 x 9
constexpr int kBarLeft = 16, kKnobTravel = 248 - 28;

// The digits show the time text's five digits, the hundreds one cut a pixel further left.
void ExpectDigits(const wt::Picture& window, const MadeSkin& made, const int (&digits)[5],
                  bool first_shown) {
  const SheetPicture& numbers = made.Sheet(layout::SHEET_NUMBERS);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const ElementState e = Element(DigitElement(i));
    if (i == 0 && !first_shown) {
      EXPECT_FALSE(e.visible);
      continue;
    }
    EXPECT_TRUE(e.visible);
    const layout::Rect source = i == 0 ? layout::numbers::FirstDigitRect(digits[i], kDigit)
                                       : layout::numbers::DigitRect(digits[i], kDigit);
    std::string where;
    EXPECT_EQ(DifferingPixels(window, e.place, numbers, source, &where), 0) << where;
  }
}

uint32_t Piece(const MadeSkin& made, layout::SheetId sheet, const layout::Rect& r) {
  return made.Sheet(sheet).Middle(r);
}

TEST_F(MainWindowTest, SetPositionDrivesDigitsKnobIndicatorAndLamp) {
  const MadeSkin made = MakeSkin(1);
  CreateAndLoad(SkinFolder(made, L"play"));
  EXPECT_EQ(PlayerState(), 3);
  host().Clear();

  // A track starts: play image, stereo lamp lit, volume and balance told, digits and knob.
  SetPosition("103:07", "200:00", 50, 200);
  wt::Picture window = CaptureMain();
  ExpectDigits(window, made, {1, 0, 3, 0, 7}, true);
  const ElementState knob = Element(pro_button);
  ASSERT_TRUE(knob.visible);
  EXPECT_EQ(knob.place.left, kBarLeft + kKnobTravel * 50 / 200);
  std::string where;
  EXPECT_EQ(DifferingPixels(window, knob.place, made.Sheet(layout::SHEET_POSBAR),
                            layout::posbar::RectOf(layout::posbar::KNOB_NORMAL), &where),
            0)
      << where;
  EXPECT_EQ(MiddleOf(window, zt_img), Piece(made, layout::SHEET_PLAYPAUS,
                                            layout::playpaus::RectOf(layout::playpaus::PLAY, 9)));
  EXPECT_EQ(
      MiddleOf(window, mono_right_img),
      Piece(made, layout::SHEET_MONOSTER, layout::monoster::RectOf(layout::monoster::STEREO_LIT)));
  EXPECT_EQ(PlayerState(), 1);
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_VOLUME, host::HM_VOLUME, host::HM_BAL_MID}));
  EXPECT_EQ(Last(host::HM_VOLUME)->lparam, 100);

  // The same position again: only the volume report.
  host().Clear();
  SetPosition("103:07", "200:00", 50, 200);
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_VOLUME}));

  // Minutes under 100 hide the hundreds digit; the knob moves on.
  SetPosition("000:45", "200:00", 150, 200);
  window = CaptureMain();
  ExpectDigits(window, made, {0, 0, 0, 4, 5}, false);
  EXPECT_EQ(Element(pro_button).place.left, kBarLeft + kKnobTravel * 150 / 200);

  // Two units before the end the song still plays: its last units are heard.
  SetPosition("199:58", "200:00", 198, 200);
  EXPECT_TRUE(Element(pro_button).visible);
  EXPECT_EQ(PlayerState(), 1);

  // At the length the track display ends: stop image, lamp dark, digits and bar hidden.
  // Repeat is on, so Next runs - with an empty list nothing is asked to play.
  host().Clear();
  SetPosition("200:00", "200:00", 200, 200);
  window = CaptureMain();
  EXPECT_EQ(MiddleOf(window, zt_img), Piece(made, layout::SHEET_PLAYPAUS,
                                            layout::playpaus::RectOf(layout::playpaus::STOP, 9)));
  EXPECT_EQ(
      MiddleOf(window, mono_right_img),
      Piece(made, layout::SHEET_MONOSTER, layout::monoster::RectOf(layout::monoster::STEREO_DARK)));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Element(DigitElement(i)).visible);
  EXPECT_FALSE(Element(pro_button).visible);
  EXPECT_FALSE(Element(pro).visible);
  EXPECT_EQ(PlayerState(), 3);
  EXPECT_EQ(host().Count(host::HM_PLAY_PATH), 0u);
  EXPECT_GE(host().Count(host::HM_VOLUME), 3u) << "set_position, then Next before and after";
}

TEST_F(MainWindowTest, EndOfTrackWithRepeatOnAsksForTheNextEntry) {
  CreateAndLoad(temp().Path(L"empty"));
  InsertEntries(3);
  SetPosition("000:10", "003:00", 10, 180);
  host().Clear();
  SetPosition("003:00", "003:00", 180, 180);
  ASSERT_EQ(host().Count(host::HM_PLAY_PATH), 1u);
  EXPECT_EQ(Last(host::HM_PLAY_PATH)->text, "C:\\music\\b.mp3");
  EXPECT_FALSE(Element(pro_button).visible);

  // Repeat off: the display ends and nothing more is asked.
  Click(xh_button);
  SetPosition("000:10", "003:00", 10, 180);
  host().Clear();
  SetPosition("003:00", "003:00", 180, 180);
  EXPECT_EQ(host().Count(host::HM_PLAY_PATH), 0u);
}

// Waits, pumping, for a digit's visibility.
bool WaitForDigit(int i, bool visible, DWORD ms) {
  return wt::WaitUntil(
      [&] {
        Pump(20);
        return Element(DigitElement(i)).visible == visible;
      },
      ms, 1);
}

TEST_F(MainWindowTest, PauseBlinksTheDigitsAndPlayResumes) {
  const MadeSkin made = MakeSkin(2);
  CreateAndLoad(SkinFolder(made, L"pause"));
  SetPosition("001:02", "003:00", 62, 180);
  host().Clear();
  Call("pause");
  EXPECT_EQ(Sent(), (std::vector<UINT>{host::HM_PAUSE}));
  EXPECT_EQ(PlayerState(), 2);
  EXPECT_EQ(
      MiddleOf(CaptureMain(), zt_img),
      Piece(made, layout::SHEET_PLAYPAUS, layout::playpaus::RectOf(layout::playpaus::PAUSE, 9)));
  // Once a second the four digits go and come back; the hundreds digit (0) stays hidden.
  EXPECT_TRUE(WaitForDigit(4, false, 3000));
  EXPECT_FALSE(Element(left_time_img1).visible);
  EXPECT_TRUE(WaitForDigit(4, true, 1500));
  EXPECT_FALSE(Element(left_time_img1).visible);

  // Pause again while paused: sent again, still paused.
  Call("pause");
  EXPECT_EQ(host().Count(host::HM_PAUSE), 2u);
  EXPECT_EQ(PlayerState(), 2);

  // Play while paused only resumes; the next report shows the track playing.
  host().Clear();
  Call("play");
  EXPECT_EQ(host().Count(host::HM_PLAY), 1u);
  EXPECT_EQ(host().Count(host::HM_PLAY_PATH), 0u);
  SetPosition("001:03", "003:00", 63, 180);
  EXPECT_EQ(PlayerState(), 1);
  EXPECT_EQ(
      MiddleOf(CaptureMain(), zt_img),
      Piece(made, layout::SHEET_PLAYPAUS, layout::playpaus::RectOf(layout::playpaus::PLAY, 9)));
  EXPECT_TRUE(Element(right_time_img2).visible);
}

TEST_F(MainWindowTest, PauseWithNothingLoadedSendsNothing) {
  CreateAndLoad(temp().Path(L"empty"));
  host().Clear();
  Call("pause");
  Click(pause_button);
  EXPECT_TRUE(host().received().empty());
  EXPECT_EQ(PlayerState(), 3);
}

TEST_F(MainWindowTest, NewTrackTitleCarriesItsLengthAndRunsAsABand) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  EXPECT_FALSE(TitleNow().shown) << "no title yet";
  // The shell's text is ANSI (code page 936 here).
  Insert("C:\\music\\a.mp3", wt::WideToAnsi(wt::Utf8ToWide("短歌")), true, 0);
  SetPosition("000:00", "003:45", 0, 225);
  Call("play");  // 2075, then the shell asks for the title (get_dis_name)
  Title t = TitleNow();
  ASSERT_TRUE(t.shown);
  EXPECT_EQ(t.text, wt::Utf8ToWide("短歌（03:45）"));
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.second, 154 + 1) << "the copy waits one panel width behind";
  // A short title runs too: both copies move together, a pixel per 50 ms tick.
  Pump(400);
  const Title later = TitleNow();
  EXPECT_LT(later.first, 1);
  EXPECT_EQ(later.second - later.first, 154);
}

TEST_F(MainWindowTest, NewTrackWithoutAPlayingEntryChangesNothing) {
  CreateAndLoad(temp().Path(L"empty"));
  // Added without clearing and never played from: no list holds the playing entry.
  Insert("C:\\music\\a.mp3", "A", false, 0);
  Insert("C:\\music\\b.mp3", "B", false, 1);
  const char* name = "untouched";
  const char* other = "untouched";
  lib().Export<get_dis_name_fn>("get_dis_name")("C:\\x.mp3", &name, &other);
  EXPECT_FALSE(TitleNow().shown);
  EXPECT_STREQ(name, "untouched") << "the outputs are not written";
  EXPECT_EQ(PlayerState(), 3);
}

// A station's entry keeps its name in the list, but the title shows what the decoder names it
// as the station's titles change (the shell passes the decoder's name for an address); a file's
// title stays the entry's name whatever the outputs hold.
TEST_F(MainWindowTest, StationTitleFollowsTheDecoderForAddressesOnly) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  struct Row { const char* path; const char* decoder_name; const wchar_t* title; } rows[] = {
      {"http://127.0.0.1:8000/live.mp3", "Radio - First Song", L"Radio - First Song（00:00）"},
      {"http://127.0.0.1:8000/live.mp3", "", L"live.mp3（00:00）"},
      {"C:\\music\\a.mp3", "Not The Entry", L"a.mp3（03:45）"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    const bool address = std::string(r.path).find("://") != std::string::npos;
    Insert(r.path, address ? "live.mp3" : "a.mp3", true, 0);
    SetPosition("000:00", address ? "000:00" : "003:45", 0, address ? 0 : 225);
    Call("play");  // 2075: the shell double asks for the title with empty outputs
    const char* name = r.decoder_name;
    const char* other = "";
    lib().Export<get_dis_name_fn>("get_dis_name")(r.path, &name, &other);
    EXPECT_EQ(TitleNow().text, r.title);
    EXPECT_STREQ(name, r.decoder_name) << "the outputs are not written";
  }
}

// Idle means idle: a timer runs only while it has something to show.
TEST_F(MainWindowTest, TimersRunOnlyWhileThereIsSomethingToShow) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  auto timers = [] { return SendMessageW(MainWindow(), kMsgQueryTimers, 0, 0); };
  constexpr LRESULT kBlink = 1, kScroll = 2;
  EXPECT_EQ(timers(), 0) << "at rest, no title";
  InsertEntries(1);
  SetPosition("000:00", "003:00", 0, 180);
  Call("play");
  SetPosition("000:05", "003:00", 5, 180);
  EXPECT_EQ(timers(), kScroll) << "a title runs";
  Call("pause");
  EXPECT_EQ(timers(), kBlink | kScroll);
  Click(caption_button3);
  EXPECT_EQ(timers(), kBlink) << "shade mode: the panel is out of sight";
  Click(caption_button3);
  EXPECT_EQ(timers(), kBlink | kScroll);
  Call("stop");
  EXPECT_EQ(timers(), kScroll);
  // Dragging the volume puts its read-out where the title runs.
  Down(Centre(vol_pro));
  EXPECT_EQ(timers(), 0);
  Up(Centre(vol_pro));
  EXPECT_EQ(timers(), kScroll);
  Call("min_run");
  EXPECT_EQ(timers(), 0) << "minimised";
  ShowWindow(MainWindow(), SW_RESTORE);
  EXPECT_EQ(timers(), kScroll);
}

TEST_F(MainWindowTest, WideTitleGetsAGapAndItsCopyWaitsUntilTheEndIsInside) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  Insert("C:\\music\\long.mp3",
         "A title far too long for the little panel of the main window to hold", true, 0);
  SetPosition("000:00", "123:45", 0, 7425);
  Call("play");
  const Title t = TitleNow();
  ASSERT_TRUE(t.shown);
  EXPECT_EQ(t.text,
            L"A title far too long for the little panel of the main window to hold"
            L"（123:45）  *** ");
  Pump(400);
  const Title later = TitleNow();
  EXPECT_LT(later.first, 1);
  EXPECT_EQ(later.second, 155) << "the copy has not started";
}

// What the window itself holds at client pixels `r`, read from its own DC: a scroll step draws
// there directly, which a print of the window (WM_PRINTCLIENT) would not show.
wt::Picture ShownArea(HWND window, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  wt::Picture p;
  if (mem && dib && bits) {
    const HGDIOBJ old = SelectObject(mem, dib);
    HDC dc = GetDC(window);
    const bool copied = BitBlt(mem, 0, 0, w, h, dc, r.left, r.top, SRCCOPY) != 0;
    ReleaseDC(window, dc);
    GdiFlush();
    if (copied) {
      const auto* px = static_cast<const uint32_t*>(bits);
      p = {w, h, std::vector<uint32_t>(px, px + static_cast<size_t>(w) * h)};
      for (uint32_t& c : p.pixels) c &= 0x00FFFFFF;
    }
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  if (mem) DeleteDC(mem);
  return p;
}

COLORREF AsColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The title panel as the labels should show it: the text in the title font (新宋体, 12 pixels)
// and text.bmp's colour, at each copy's left and cut at the text's width, on the panel's colour,
// drawn here by GDI itself.
class TitlePanelPainter {
 public:
  TitlePanelPainter(uint32_t panel_rgb, uint32_t text_rgb) : panel_(panel_rgb), ink_(text_rgb) {
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"新宋体");
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    // One row down where the font's cell fits the 12 rows, else as high as keeps the
    // descenders in, but not above the character box.
    top_ = std::max(std::min(1, 12 - static_cast<int>(tm.tmHeight)),
                    -static_cast<int>(tm.tmInternalLeading));
  }
  ~TitlePanelPainter() {
    DeleteDC(dc_);
    DeleteObject(font_);
  }
  int Width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  wt::Picture Panel(const std::wstring& text, int first, int second) const {
    constexpr int kW = 154, kH = 12;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, kW, -kH, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc_, dib);
    const RECT all{0, 0, kW, kH};
    HBRUSH brush = CreateSolidBrush(AsColorRef(panel_));
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, AsColorRef(ink_));
    const int width = Width(text);
    for (const int left : {first, second}) {
      const RECT cut{left, top_, left + width, kH};
      ExtTextOutW(dc_, left, top_, ETO_CLIPPED, &cut, text.c_str(),
                  static_cast<UINT>(text.size()), nullptr);
    }
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    wt::Picture p{kW, kH, std::vector<uint32_t>(px, px + kW * kH)};
    for (uint32_t& c : p.pixels) c &= 0x00FFFFFF;
    SelectObject(dc_, old);
    DeleteObject(dib);
    return p;
  }

 private:
  uint32_t panel_, ink_;
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
  int top_ = 1;
};

int Differing(const wt::Picture& a, const wt::Picture& b, std::string* where) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      if (n++ == 0 && where) {
        char text[96];
        snprintf(text, sizeof text, "first at (%d, %d): %06X, expected %06X", x, y, a.At(x, y),
                 b.At(x, y));
        *where = text;
      }
    }
  }
  return n;
}

// The panel on screen at chosen steps of a whole lap, for a narrow and a wide title, against
// the text drawn at the copies' places: a pixel per 50 ms step to the left, the narrow copy one
// panel behind, the wide one waiting until the end is 10 pixels inside; then the lap starts
// over where it began.
TEST_F(MainWindowTest, ScrollStepsShowTheTitleWhereTheCopiesStand) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  // The built-in skin's colours: main.bmp's panel at (116, 45), text.bmp's ink at (97, 9).
  const std::optional<SheetPicture> main_sheet = BuiltInSheet(layout::SHEET_MAIN);
  const std::optional<SheetPicture> text_sheet = BuiltInSheet(layout::SHEET_TEXT);
  ASSERT_TRUE(main_sheet && text_sheet);
  const TitlePanelPainter painter(main_sheet->At(116, 45), text_sheet->At(97, 9));
  constexpr RECT kPanel{111, 24, 111 + 154, 24 + 12};
  constexpr UINT_PTR kScrollTimer = 3;  // Timer3
  ASSERT_EQ(Element(textpanel).place.left, kPanel.left);

  struct Case {
    const char* name;
    const char* length;
    std::wstring text;  // as the labels show it
  };
  const Case cases[] = {
      {"短歌", "003:45", wt::Utf8ToWide("短歌（03:45）")},
      {"A title far too long for the little panel of the main window to hold", "123:45",
       L"A title far too long for the little panel of the main window to hold（123:45）  *** "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wt::WideToAnsi(c.text));
    Insert("C:\\music\\t.mp3", wt::WideToAnsi(wt::Utf8ToWide(c.name)), true, 0);
    SetPosition("000:00", c.length, 0, 225);
    Call("play");
    // The steps come from this test alone.
    KillTimer(MainWindow(), kScrollTimer);
    UpdateWindow(MainWindow());
    ASSERT_EQ(TitleNow().text, c.text);
    const int width = painter.Width(c.text);
    const bool wide = width > 154;
    // The step on which the wide copy starts to move (its first label 10 pixels past the end).
    const int starts = wide ? width - 154 + 11 : 1;
    const int lap = wide ? starts + 153 : 154;
    std::vector<int> checked = {0, 1, 2, starts - 1, starts, starts + 1, starts + 60, lap - 1};
    std::sort(checked.begin(), checked.end());
    int step = 0;
    auto check = [&](int first, int second) {
      SCOPED_TRACE("step " + std::to_string(step));
      const Title t = TitleNow();
      EXPECT_EQ(t.first, first);
      EXPECT_EQ(t.second, second);
      std::string where;
      const wt::Picture shown = ShownArea(MainWindow(), kPanel);
      EXPECT_EQ(Differing(shown, painter.Panel(c.text, first, second), &where), 0) << where;
      if (wide && step == starts + 60 && !ShotsFolder().empty())
        EXPECT_TRUE(wt::SaveBmp24(shown, ShotsFolder() + L"vexillo-title-step.bmp"));
    };
    for (; step < lap; ++step) {
      if (step > 0) SendMessageW(MainWindow(), WM_TIMER, kScrollTimer, 0);
      if (!std::binary_search(checked.begin(), checked.end(), step)) continue;
      const int moved = wide ? std::max(0, step - starts + 1) : step;
      check(1 - step, 155 - moved);
    }
    SendMessageW(MainWindow(), WM_TIMER, kScrollTimer, 0);
    UpdateWindow(MainWindow());
    step = 0;
    check(1, 155);  // the lap over: back at the start
  }
}

TEST_F(MainWindowTest, ShadeModeDrawsTheSmallDigitsAndTogglingTwiceRestores) {
  const MadeSkin made = MakeSkin(3);
  CreateAndLoad(SkinFolder(made, L"shade"));
  SetPosition("103:07", "200:00", 50, 200);
  Click(caption_button3);
  RECT r = Bounds(MainWindow());
  ASSERT_EQ(r.right - r.left, 275);
  ASSERT_EQ(r.bottom - r.top, 14);
  const wt::Picture strip = CaptureMain();
  const SheetPicture& text = made.Sheet(layout::SHEET_TEXT);
  const int digits[5] = {1, 0, 3, 0, 7};
  const int lefts[5] = {129, 134, 139, 147, 152};
  for (int i = 0; i < 5; ++i) {
    const ElementState e = Element(DigitElement(i));
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.place.left, lefts[i]);
    EXPECT_EQ(e.place.top, 4);
    std::string where;
    EXPECT_EQ(
        DifferingPixels(strip, e.place, text, layout::text::SmallDigitRect(digits[i]), &where), 0)
        << i << ": " << where;
  }
  // The small knob: offset 14 × 50 / 200 = 3 of 14, the left piece.
  const ElementState knob = Element(pro_button);
  EXPECT_EQ(knob.place.left, 226 + 3);
  EXPECT_EQ(knob.place.right - knob.place.left, 3);
  namespace tb = layout::titlebar;
  EXPECT_EQ(MiddleOf(strip, pro_button),
            Piece(made, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADED_KNOB_LEFT)));
  EXPECT_EQ(strip.At(100, 6),
            Piece(made, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADED_TITLE_ACTIVE)));
  SetPosition("103:08", "200:00", 100, 200);
  EXPECT_EQ(MiddleOf(CaptureMain(), pro_button),
            Piece(made, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADED_KNOB_MIDDLE)));

  Click(caption_button3);
  r = Bounds(MainWindow());
  EXPECT_EQ(r.right - r.left, 275);
  EXPECT_EQ(r.bottom - r.top, 116);
  EXPECT_EQ(Element(right_time_img2).place.left, 78 + 9 + 3);
  EXPECT_EQ(Element(left_time_img1).place.top, 26);
  EXPECT_EQ(Element(pro_button).place.left, kBarLeft + kKnobTravel * 100 / 200);
  ExpectDigits(CaptureMain(), made, {1, 0, 3, 0, 8}, true);
}

TEST_F(MainWindowTest, VolumeExportsUseOneScaleAndKeepTheKnobOnTheBar) {
  CreateAndLoad(SkinFolder(MakeSkin(4, {{"volume.bmp", {68, 433}}}), L"volume"));
  struct Row {
    int32_t set;
    int32_t read;
    int knob_offset;
  };
  const Row rows[] = {{100, 100, 55}, {0, 0, 0}, {-5, 0, 0}, {105, 100, 55}, {50, 49, 27}};
  auto set_vol = lib().Export<set_vol_fn>("set_vol");
  auto get_vol = lib().Export<get_vol_fn>("get_vol");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set);
    host().Clear();
    set_vol(r.set);
    EXPECT_EQ(get_vol(), r.read);
    EXPECT_EQ(Element(vol_pro_button).place.left, 107 + r.knob_offset);
    ASSERT_EQ(host().Count(host::HM_VOLUME), 1u) << "the volume is echoed";
    EXPECT_EQ(Last(host::HM_VOLUME)->lparam, r.read);
  }
}

TEST_F(MainWindowTest, BalanceExportMovesTheKnobAndEchoesTheChannel) {
  const MadeSkin made = MakeSkin(5, {{"balance.bmp", {47, 433}}});
  CreateAndLoad(SkinFolder(made, L"balance"));
  struct Row {
    int32_t set;
    UINT message;
    LPARAM lparam;
    int knob_offset;
    int row;
  };
  const Row rows[] = {{-1, host::HM_BAL_LEFT, -1, 0, 27},
                      {0, host::HM_BAL_MID, 0, 12, 1},
                      {1, host::HM_BAL_RIGHT, 1, 24, 27}};
  auto set_bal = lib().Export<set_skins_bal_fn>("set_skins_bal");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set);
    host().Clear();
    set_bal(r.set);
    EXPECT_EQ(Sent(), (std::vector<UINT>{r.message}));
    EXPECT_EQ(host().received().back().lparam, r.lparam);
    EXPECT_EQ(Element(bal_pro_button).place.left, 177 + r.knob_offset);
    // The row shows beside the knob.
    const RECT bar = Element(bal_pro).place;
    const int x = r.knob_offset > 5 ? bar.left + 3 : bar.right - 3;
    EXPECT_EQ(CaptureMain().At(x, (bar.top + bar.bottom) / 2),
              Piece(made, layout::SHEET_BALANCE, layout::slider::BalanceRow(r.row)));
  }
  host().Clear();
  set_bal(5);
  EXPECT_TRUE(host().received().empty());
  EXPECT_EQ(Element(bal_pro_button).place.left, 177 + 24);
}

}  // namespace
}  // namespace vt
