// skin_preview SKIN_DIR OUT_DIR: composes the generated sheets the way the skin windows cut and
// place them, so a person can judge the built-in skin: main-window.bmp (playing and active;
// stopped and inactive with pressed looks; both shaded strips) and playlist.bmp.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/painter/fonts.h"
#include "resources/painter/formats.h"
#include "skinplugin/skin/skin_layout.h"

namespace L = skin::layout;
using painter::Image;
using painter::Rgba;

namespace {

// A file that can't be read or decoded gives an image of width 0 and a message, not an exit; main
// decides which sheets it can't do without.
Image Load(const std::string& dir, const char* file) {
  std::ifstream in(dir + "/" + file, std::ios::binary);
  painter::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image img = painter::DecodeBmp24(bytes);
  if (img.width() == 0) std::fprintf(stderr, "skin_preview: cannot read %s\n", file);
  return img;
}

// A stretched rectangle copy, nearest pixel, as the window's picture controls do.
void Stretch(Image& dst, const Image& src, L::Rect from, L::Rect to) {
  // Clipping comes before scaling, so when a sheet is smaller than the layout expects, what is
  // left of the source is spread over the full target. If nothing is left, nothing is drawn.
  from = L::ClipToSheet(from, {src.width(), src.height()});
  if (from.Empty()) return;
  for (int y = to.top; y < to.bottom; ++y) {
    for (int x = to.left; x < to.right; ++x) {
      // Multiplying before dividing keeps the fraction: 10 source pixels over 20 target pixels
      // give offsets 0, 0, 1, 1 and so on up to 9. With equal sizes this is a plain copy.
      const int sx = from.left + (x - to.left) * from.Width() / to.Width();
      const int sy = from.top + (y - to.top) * from.Height() / to.Height();
      dst.Set(x, y, src.At(sx, sy));
    }
  }
}

void Piece(Image& dst, const Image& src, L::Rect from, L::Placement at) {
  Stretch(dst, src, from, at.AsRect());
}

// Filled by position in main, so the field order must match the list of Load calls there.
struct Sheets {
  Image main, titlebar, cbuttons, shufrep, posbar, volume, balance, numbers, playpaus, monoster,
      text, pledit;
};

struct MainState {
  bool active, playing, shuffle, repeat, pressed;
  // Must hold three digits, a separator and two digits, since the digits are read at fixed offsets
  // 0, 1, 2, 4 and 5.
  const char* time;  // such as 003:45
  int position_percent, volume_percent;
};

// Starts from a copy of main.bmp and lays pieces over it. Later pieces cover earlier ones, so the
// title bar goes down before its buttons. When stopped, no digits or position bar are laid and
// main.bmp shows there.
Image MainWindow(const Sheets& s, const MainState& st) {
  using namespace L::mainwin;
  Image w = s.main.Crop({0, 0, kNormalSize.width, kNormalSize.height});
  Piece(w, s.titlebar, L::titlebar::RectOf(st.active ? L::titlebar::TITLE_ACTIVE
                                                     : L::titlebar::TITLE_INACTIVE),
        PlacementOf(CAPTION));
  if (st.active) {
    using namespace L::titlebar;
    Piece(w, s.titlebar, RectOf(MENU_NORMAL), PlacementOf(MENU_BUTTON));
    Piece(w, s.titlebar, RectOf(MIN_NORMAL), PlacementOf(MIN_BUTTON));
    Piece(w, s.titlebar, RectOf(st.pressed ? SHADE_PRESSED : SHADE_NORMAL),
          PlacementOf(SHADE_BUTTON));
    Piece(w, s.titlebar, RectOf(CLOSE_NORMAL), PlacementOf(CLOSE_BUTTON));
  }
  {
    namespace C = L::cbuttons;
    const struct {
      C::Id normal;
      L::mainwin::Id at;
    } buttons[] = {{C::PREV_NORMAL, PREV}, {C::PLAY_NORMAL, PLAY}, {C::PAUSE_NORMAL, PAUSE},
                   {C::STOP_NORMAL, STOP}, {C::NEXT_NORMAL, NEXT}, {C::OPEN_NORMAL, OPEN}};
    for (const auto& b : buttons) {
      // Relies on each pressed look having the id right after its normal one.
      Piece(w, s.cbuttons, C::RectOf(static_cast<C::Id>(b.normal + (st.pressed ? 1 : 0))),
            PlacementOf(b.at));
    }
  }
  {
    using namespace L::shufrep;
    Piece(w, s.shufrep, RectOf(Look(SHUFFLE_ON, st.shuffle, st.pressed)), PlacementOf(SHUFFLE));
    Piece(w, s.shufrep, RectOf(Look(REPEAT_ON, st.repeat, false)), PlacementOf(REPEAT));
    Piece(w, s.shufrep, RectOf(Look(PL_ON, true, false)), PlacementOf(PL));
  }
  const auto vol = PlacementOf(VOLUME);
  // Rows count from 1: 0 percent gives row 1 and 100 percent gives row kVolumeRows, rounding down
  // in between.
  const int vol_row = 1 + st.volume_percent * (L::slider::kVolumeRows - 1) / 100;
  // Level rows are copied 1:1 into the bars' top rows; the bars' last row stays main.bmp.
  const L::Rect vol_row_rect = L::slider::VolumeRow(vol_row, s.volume.width());
  Piece(w, s.volume, vol_row_rect,
        {vol.left, vol.top, vol_row_rect.Width(), vol_row_rect.Height()});
  const auto bal = PlacementOf(BALANCE);
  const L::Rect bal_row_rect = L::slider::BalanceRow(1);
  Piece(w, s.balance, bal_row_rect,
        {bal.left, bal.top, bal_row_rect.Width(), bal_row_rect.Height()});
  const L::Size digit = L::numbers::DigitSize({s.numbers.width(), s.numbers.height()});
  const auto state = PlacementOf(STATE);
  Piece(w, s.playpaus,
        L::playpaus::RectOf(st.playing ? L::playpaus::PLAY : L::playpaus::STOP,
                            s.playpaus.height()),
        {state.left, state.top, state.width, s.playpaus.height()});
  Piece(w, s.monoster, L::monoster::RectOf(L::monoster::MONO_DARK), PlacementOf(MONO));
  Piece(w, s.monoster,
        L::monoster::RectOf(st.playing ? L::monoster::STEREO_LIT : L::monoster::STEREO_DARK),
        PlacementOf(STEREO));
  if (st.playing) {
    const int chars[kTimeDigits] = {0, 1, 2, 4, 5};
    for (int i = 0; i < kTimeDigits; ++i) {
      const int n = st.time[chars[i]] - '0';
      // A leading zero stays blank, so "003:45" draws only 0, 3, 4 and 5. The first digit also has
      // a source rectangle of its own.
      if (i == 0 && n == 0) continue;
      Piece(w, s.numbers,
            i == 0 ? L::numbers::FirstDigitRect(n, digit) : L::numbers::DigitRect(n, digit),
            TimeDigit(i, digit));
    }
    const auto bar = PlacementOf(POSBAR);
    Piece(w, s.posbar, L::posbar::RectOf(L::posbar::BACKGROUND), bar);
    // The travel is the bar less the knob's own width, so at 100 percent their right edges meet.
    const int knob_left = bar.left + (bar.width - kPosKnob.width) * st.position_percent / 100;
    Piece(w, s.posbar, L::posbar::RectOf(L::posbar::KNOB_NORMAL),
          {knob_left, bar.top, kPosKnob.width, kPosKnob.height});
  }
  // The scrolling title is drawn by the window in its own font; stand in with the skin font.
  const auto panel = PlacementOf(TEXT_PANEL);
  // The text sheet itself supplies the colour, so text.bmp must have loaded; main checks that
  // before calling.
  const Rgba colour = s.text.At(L::text::kFontColourSample.x, L::text::kFontColourSample.y);
  painter::DrawTextString(w, st.playing ? "DEMO ARTIST - NIGHT DRIVE  (03:45)" : "",
                          panel.left + 3, panel.top + 3, colour);
  return w;
}

// Begins with a blank image and draws from the title bar and text sheets alone. The button
// placements are the main window's, so the buttons keep their coordinates when the window is
// shaded.
Image ShadedWindow(const Sheets& s, bool active, const char* time, int position_percent) {
  using namespace L::shade;
  Image w(kSize.width, kSize.height);
  Piece(w, s.titlebar, L::titlebar::RectOf(active ? L::titlebar::SHADED_TITLE_ACTIVE
                                                  : L::titlebar::SHADED_TITLE_INACTIVE),
        PlacementOf(TITLE));
  if (active) {
    using namespace L::titlebar;
    Piece(w, s.titlebar, RectOf(MENU_NORMAL), L::mainwin::PlacementOf(L::mainwin::MENU_BUTTON));
    Piece(w, s.titlebar, RectOf(MIN_NORMAL), L::mainwin::PlacementOf(L::mainwin::MIN_BUTTON));
    Piece(w, s.titlebar, RectOf(SHADE_NORMAL), L::mainwin::PlacementOf(L::mainwin::SHADE_BUTTON));
    Piece(w, s.titlebar, RectOf(CLOSE_NORMAL), L::mainwin::PlacementOf(L::mainwin::CLOSE_BUTTON));
  }
  const Id spots[] = {MIN1, MIN2, MIN3, SEC1, SEC2};
  const int chars[] = {0, 1, 2, 4, 5};
  for (int i = 0; i < 5; ++i) {
    const int n = time[chars[i]] - '0';
    if (i == 0 && n == 0) continue;
    Piece(w, s.text, L::text::SmallDigitRect(n), PlacementOf(spots[i]));
  }
  const auto bar = PlacementOf(POSBAR);
  Piece(w, s.titlebar, L::titlebar::RectOf(L::titlebar::SHADED_POSBAR), bar);
  const int d = (bar.width - kKnobWidth) * position_percent / 100;
  const int h = (bar.width - kKnobWidth) / 2;
  // The knob has three looks, chosen by its distance from the middle of its travel. With a travel
  // of 14 pixels h is 7: d from 6 to 8 takes the middle look, 5 or less the left one, 9 or more
  // the right one.
  const auto knob = d >= h - 1 && d <= h + 1 ? L::titlebar::SHADED_KNOB_MIDDLE
                    : d <= h - 2             ? L::titlebar::SHADED_KNOB_LEFT
                                             : L::titlebar::SHADED_KNOB_RIGHT;
  Piece(w, s.titlebar, L::titlebar::RectOf(knob),
        {bar.left + d, bar.top, kKnobWidth, bar.height});
  return w;
}

// The playlist window laid out as its skin loader does, n = 3 and m tiles high.
Image Playlist(const Sheets& s, int m) {
  using namespace L::pledit;
  const int n = 3;
  // Each step of n adds 48 pixels, one 24-pixel filler on each side of the title. With n = 3 and m
  // = 2 the window is 275 x 150.
  const int W = 275 + 48 * (n - 3), H = 94 + 28 * m;
  Image w(W, H);
  auto put = [&](Id id, int x0, int y0, int x1, int y1) {
    Stretch(w, s.pledit, RectOf(id), {x0, y0, x1, y1});
  };
  put(TOP_LEFT, 0, 0, 24, 20);
  // Starting at 14 lets the first filler cover the corner's last 10 columns. For n = 3 the fillers
  // reach 86 and the title 185; the last filler is cut to 17 pixels so the run ends at 250, which
  // is W - 25, where the right corner begins.
  int x = 14;
  for (int j = 0; j < n; ++j, x += 24) put(TOP_FILLER, x, 0, x + 24, 20);
  put(TITLE, x, 0, x + 99, 20);
  x += 99;
  for (int j = 0; j < n; ++j, x += 24) put(TOP_FILLER, x, 0, j == n - 1 ? x + 17 : x + 24, 20);
  put(TOP_RIGHT, W - 25, 0, W, 20);
  for (int k = 1; k <= m; ++k) {
    // Each target is 78 pixels tall but the step is 28, so a tile covers the lower 50 pixels of
    // the one before. The last ends 14 pixels below bar_top, so the bottom bar must be drawn after
    // the sides.
    put(LEFT_SIDE, 0, 20 + 28 * (k - 1), 24, 70 + 28 * k);
    put(RIGHT_SIDE, W - 25, 20 + 28 * (k - 1), W, 70 + 28 * k);
  }
  const int bar_top = 56 + 28 * m;
  put(BOTTOM_LEFT, 0, bar_top, 124, H);
  // Enough fillers to reach the right piece at W - 150, which is drawn last and covers the excess.
  // At W = 275 one filler is laid and only its first column, 124, stays visible; at 323 there are
  // three, ending at 196, past 173.
  const int fillers = W - 274 > 24 ? (W - 274) / 24 + 1 : 1;
  for (int j = 0; j < fillers; ++j) put(BOTTOM_FILLER, 124 + 24 * j, bar_top, 148 + 24 * j, H);
  put(BOTTOM_RIGHT, W - 150, bar_top, W, H);
  // List area in the PLEDIT.TXT colours, three rows standing in for the list view.
  const Rgba normal_bg{0x00, 0x42, 0x5E, 255}, selected_bg{0x00, 0x7B, 0xA8, 255};
  const Rgba normal{0x33, 0xD5, 0xFF, 255}, current{255, 255, 255, 255};
  // The bottom edge works out to H - 38, the same as bar_top, so the list ends where the bottom
  // bar begins.
  const L::Rect list{12, 20, 12 + W - 31, 20 + H - 58};
  for (int y = list.top; y < list.bottom; ++y) {
    for (int xx = list.left; xx < list.right; ++xx) w.Set(xx, y, normal_bg);
  }
  const char* rows[] = {"1. NIGHT DRIVE", "2. MORNING TIDE", "3. SLOW RIVER"};
  const char* times[] = {" 3:45", " 4:12", " 5:03"};
  for (int r = 0; r < 3; ++r) {
    const int top = list.top + 2 + 10 * r;
    if (r == 1) {
      // Rows are 10 pixels apart and their text starts 2 pixels down, so this fills exactly one
      // row's band. It must come before the text, which it would otherwise paint over.
      for (int y = top - 2; y < top + 8; ++y) {
        for (int xx = list.left; xx < list.right; ++xx) w.Set(xx, y, selected_bg);
      }
    }
    painter::DrawTextString(w, rows[r], list.left + 2, top, r == 0 ? current : normal);
    painter::DrawTextString(w, times[r], list.right - 30, top, r == 0 ? current : normal);
  }
  // Small time digits in the bottom bar's read-out.
  const char* time = "003:45";
  const int chars[] = {0, 1, 2, 4, 5};
  for (int i = 0; i < 5; ++i) {
    const int d = time[chars[i]] - '0';
    if (i == 0 && d == 0) continue;
    // The offsets are added to W and H, which ties the digits to the bottom right corner at any
    // window size.
    Stretch(w, s.text, L::text::SmallDigitRect(d),
            {W + kTimeDigitLefts[i], H + kTimeDigitTop, W + kTimeDigitLefts[i] + 5,
             H + kTimeDigitTop + 6});
  }
  // Scroll thumb at the top of its track.
  Stretch(w, s.pledit, RectOf(THUMB), {W - 15, 20, W - 7, 38});
  return w;
}

// Does not create folders: OUT_DIR must exist, or the stream fails to open and the result is
// false.
bool Save(const Image& img, const std::string& path) {
  const auto bytes = painter::EncodeBmp24(img);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skin_preview SKIN_DIR OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1], out = argv[2];
  Sheets s{Load(dir, "main.bmp"),     Load(dir, "titlebar.bmp"), Load(dir, "cbuttons.bmp"),
           Load(dir, "shufrep.bmp"),  Load(dir, "posbar.bmp"),   Load(dir, "volume.bmp"),
           Load(dir, "balance.bmp"),  Load(dir, "nums_ex.bmp"),  Load(dir, "playpaus.bmp"),
           Load(dir, "monoster.bmp"), Load(dir, "text.bmp"),     Load(dir, "pledit.bmp")};
  // Only these three sheets are required. Load has already printed the message for a missing one,
  // so the exit code is enough here.
  if (s.main.width() == 0 || s.pledit.width() == 0 || s.text.width() == 0) return 1;

  const int gap = 6, width = 275;
  // Room for two 116-pixel windows, two 13-pixel strips and the five gaps around them, 288 pixels
  // in all.
  Image sheet(width + 2 * gap, 116 * 2 + 13 * 2 + 5 * gap, {0x80, 0x86, 0x8E, 255});
  const Image playing = MainWindow(s, {true, true, false, true, false, "003:45", 40, 70});
  const Image stopped = MainWindow(s, {false, false, true, false, true, "000:00", 0, 100});
  const Image shade_on = ShadedWindow(s, true, "003:45", 40);
  const Image shade_off = ShadedWindow(s, false, "012:09", 95);
  int y = gap;
  for (const Image* img : {&playing, &stopped, &shade_on, &shade_off}) {
    sheet.Draw(*img, {0, 0, img->width(), img->height()}, gap, y);
    y += img->height() + gap;
  }
  const Image list = Playlist(s, 2);
  Image list_sheet(list.width() + 2 * gap, list.height() + 2 * gap, {0x80, 0x86, 0x8E, 255});
  list_sheet.Draw(list, {0, 0, list.width(), list.height()}, gap, gap);
  return Save(sheet, out + "/main-window.bmp") && Save(list_sheet, out + "/playlist.bmp") ? 0 : 1;
}
