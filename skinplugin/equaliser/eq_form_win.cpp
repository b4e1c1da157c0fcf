/*
 * Runs the skinned equaliser window from its INI settings to its painting and input. Mouse input
 * sets a press state that painting shows and the button release acts on, while sliders change
 * their value during the drag. Value changes go through the setters, which clamp, skip what is
 * already set, repaint and tell the host window. Creation only makes a hidden window: the first
 * skin places it, and a wish to show it made before then is merely remembered. The kept dock
 * record moves it along with the main or playlist window, and the destructor saves the settings.
 */
#include "skinplugin/equaliser/eq_form_win.h"

#include <windowsx.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>

#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "skinplugin/equaliser/eq_sprites.h"
#include "skinplugin/playlist/list_files_win.h"
#include "skinplugin/skin/skin_files_win.h"

namespace equaliser_ui {
namespace {

namespace sp = equaliser::sprites;
using equaliser::Gains;
using equaliser::kGainCount;

// Keeps size, stacking order and activation, so callers pass zeros for width and height.
constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
// Height of a thumb in pixels, used to tell a press on the thumb from one on the bar around it.
constexpr int kThumbSize = 11;

// A null handle gives an all-zero rectangle.
main_logic::Rect BoundsOf(HWND w) {
  RECT r{};
  if (w) GetWindowRect(w, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// Empty for a missing or hidden window, so that a playlist window that does not show is neither
// snapped to nor followed.
std::optional<main_logic::Rect> ShownBounds(HWND w) {
  if (!w || !IsWindowVisible(w)) return std::nullopt;
  return BoundsOf(w);
}

// The primary monitor's area without the taskbar, or its whole screen when the system call fails.
main_logic::Rect WorkArea() {
  RECT r{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
    r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {r.left, r.top, r.right, r.bottom};
}

// Copies one piece unscaled. The caller must have selected the right sheet into the source DC
// first.
void Blit(HDC dc, HDC sheet, const skin::layout::Rect& from, int x, int y) {
  BitBlt(dc, x, y, from.Width(), from.Height(), sheet, from.left, from.top, SRCCOPY);
}

// A sheet of the skin, cut to the part the pieces use; the built-in copy when the skin has
// none that decodes.
skin::SkinBitmap LoadSheet(skin::SkinSource& source, HMODULE module, skin::layout::ExtraId id,
                           sp::Size size) {
  const skin::layout::Extra& extra = skin::layout::kExtras[id];
  const skin::SheetLimit limit{1, size.width * 4, size.height, true, true};
  skin::SkinBitmap sheet = source.DecodeWithin(limit, extra.file);
  if (!sheet.valid()) sheet = skin::SkinBitmap::Decode(skin::SkinResource(module, extra.resource));
  // Last resort when the built-in copy does not decode either: a plain fill of the size the pieces
  // expect.
  if (!sheet.valid()) sheet = skin::SkinBitmap::Filled(size.width, size.height, 0x303438);
  return sheet;
}

// The order is that of Gains, preamp at index 0 and the bands at 1 to 10. Reading and writing both
// index this table, so a renamed key loses the value users have stored under it.
const char* const kBandKeys[kGainCount] = {"preamp", "band1", "band2", "band3", "band4", "band5",
                                           "band6", "band7", "band8", "band9", "band10"};

}  // namespace

// ---- lifecycle ----

EqForm::EqForm(HINSTANCE instance, const base::IniFile& ini, HWND main, HWND playlist)
    : instance_(instance), ini_(ini), main_(main), playlist_(playlist) {}

std::unique_ptr<EqForm> EqForm::Create(HINSTANCE instance, const base::IniFile& ini, HWND owner,
                                       HWND main, HWND playlist) {
  // The settings must be read before the size is asked for, since the shade flag picks between the
  // full window and the strip.
  std::unique_ptr<EqForm> form(new EqForm(instance, ini, main, playlist));
  form->ReadSettings();
  form->LoadLibrary();
  const SIZE s = form->WindowSize();
  // Made off screen and hidden; the first skin puts it in its place.
  if (!form->CreateWindowOfClass(instance, kEqClassName, L"Equaliser", WS_POPUP,
                                 WS_EX_ACCEPTFILES, owner, -GetSystemMetrics(SM_CXSCREEN),
                                 -GetSystemMetrics(SM_CYSCREEN), s.cx, s.cy))
    return nullptr;
  return form;
}

EqForm::~EqForm() {
  // Saving comes before the window is destroyed because it reads the window's live position. An
  // exception leaving a destructor would end the program, so a failed save is dropped.
  try {
    WriteSettings();
  } catch (...) {
  }
  DestroyOwnWindow();
  if (sheet_dc_) {
    // The members holding the sheets free their bitmaps after this body has run, and GDI does not
    // delete a bitmap while it is selected into a DC; hence the original goes back first.
    SelectObject(sheet_dc_, sheet_original_);
    DeleteDC(sheet_dc_);
  }
}

SIZE EqForm::WindowSize() const {
  return shade_ ? SIZE{sp::kShadeWindow.width, sp::kShadeWindow.height}
                : SIZE{sp::kWindow.width, sp::kWindow.height};
}

void EqForm::ReadSettings() {
  if (!ini_.PrepareForAccess()) return;
  const auto v = ini_.ReadInts(kEqSection, {"left", "top", "visible", "shade", "on", "auto",
                                            "docked", "dock_to", "dock_side", "dock_offset"});
  // A place counts only when both coordinates are there; otherwise the window is placed when it
  // first shows.
  if (v[0] && v[1]) {
    at_ = {*v[0], *v[1]};
    at_known_ = true;
  }
  // Just the number 1 means yes in these switches; a missing key or another number reads as off.
  shown_ = v[2].value_or(0) == 1;
  shade_ = v[3].value_or(0) == 1;
  state_.on = v[4].value_or(0) == 1;
  state_.auto_load = v[5].value_or(0) == 1;
  // The docking is taken as a whole or not at all. With one key missing, or a target outside 0 to
  // 2 or a side outside 1 to 4, the default docking below the main window stays. An offset out of
  // range is not refused but clamped: 25000 becomes 10000.
  if (v[6] && v[7] && v[8] && v[9] && *v[7] >= 0 && *v[7] <= 2 && *v[8] >= 1 && *v[8] <= 4) {
    dock_.state.docked = *v[6] == 1;
    dock_.target = static_cast<equaliser::DockTarget>(*v[7]);
    dock_.state.side = *v[8];
    dock_.state.offset = std::clamp(*v[9], -10000, 10000);
  }
  const auto g = ini_.ReadInts(kEqSection, {kBandKeys[0], kBandKeys[1], kBandKeys[2], kBandKeys[3],
                                            kBandKeys[4], kBandKeys[5], kBandKeys[6], kBandKeys[7],
                                            kBandKeys[8], kBandKeys[9], kBandKeys[10]});
  for (int i = 0; i < kGainCount; ++i) state_.gains[i] = equaliser::ClampGain(g[i].value_or(0));
  // One stored key is enough to mark the section as in use, so that it is written again at exit.
  for (const auto& value : v) touched_ = touched_ || value.has_value();
  for (const auto& value : g) touched_ = touched_ || value.has_value();
}

void EqForm::WriteSettings() const {
  // A player whose equaliser was never used keeps its INI file as it was.
  if (!hwnd() || !touched_) return;
  ini_.PrepareForAccess();
  // A window never shown is still where it was made, off screen: no place of the user's.
  if (placed_ && at_known_) {
    // The live position is saved and not at_, which dragging and following do not update.
    RECT r{};
    GetWindowRect(hwnd(), &r);
    ini_.WriteInt(kEqSection, "left", r.left);
    ini_.WriteInt(kEqSection, "top", r.top);
  }
  ini_.WriteInt(kEqSection, "visible", shown_ ? 1 : 0);
  ini_.WriteInt(kEqSection, "shade", shade_ ? 1 : 0);
  ini_.WriteInt(kEqSection, "on", state_.on ? 1 : 0);
  ini_.WriteInt(kEqSection, "auto", state_.auto_load ? 1 : 0);
  ini_.WriteInt(kEqSection, "docked", dock_.state.docked ? 1 : 0);
  ini_.WriteInt(kEqSection, "dock_to", static_cast<int32_t>(dock_.target));
  ini_.WriteInt(kEqSection, "dock_side", dock_.state.side);
  ini_.WriteInt(kEqSection, "dock_offset", dock_.state.offset);
  for (int i = 0; i < kGainCount; ++i) ini_.WriteInt(kEqSection, kBandKeys[i], state_.gains[i]);
}

// For an INI at C:\Player\skins.ini, the name a.txt gives C:\Player\a.txt. An INI path without a
// separator gives the bare name, which is relative to the current directory.
std::wstring EqForm::FileBesideIni(const wchar_t* name) const {
  const std::wstring& ini = ini_.path();
  const size_t slash = ini.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : ini.substr(0, slash + 1)) + name;
}

// ---- skin ----

void EqForm::ApplySkin(skin::SkinSource& source) {
  main_sheet_ = LoadSheet(source, instance_, skin::layout::EXTRA_EQMAIN, sp::kMainSheet);
  ex_sheet_ = LoadSheet(source, instance_, skin::layout::EXTRA_EQ_EX, sp::kExSheet);
  // The DC is made once and serves both sheets; its first bitmap is remembered for the destructor.
  if (!sheet_dc_) {
    sheet_dc_ = CreateCompatibleDC(nullptr);
    sheet_original_ = GetCurrentObject(sheet_dc_, OBJ_BITMAP);
  }
  // Only the first skin places the window; a later one leaves it where the user has it. Without a
  // kept place it stays off screen until it is first shown.
  if (!placed_) {
    placed_ = true;
    const SIZE s = WindowSize();
    if (at_known_) {
      SetWindowPos(hwnd(), nullptr, at_.x, at_.y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  Invalidate();
  // Carries out a show that ShowEqualiser could only note while placed_ was false, including one
  // read from the INI.
  if (shown_ && !IsWindowVisible(hwnd())) ShowEqualiser(true);
}

// Chooses just the dock record; the move itself is done by the FollowDocked call that comes after
// it in ShowEqualiser.
void EqForm::PlaceFirstTime() {
  if (at_known_) return;
  at_known_ = true;
  // Below the main window; when the playlist window already sits there, below that one, so
  // that neither covers the other.
  const main_logic::Rect m = BoundsOf(main_);
  const std::optional<main_logic::Rect> list = ShownBounds(playlist_);
  dock_ = {};
  // With the main window spanning 100 to 375 across and ending at 216, a playlist window whose top
  // is 216 and whose left is 100 takes the place below. A top of 217, or a left of 375, does not
  // count as sitting there.
  if (list && list->top == m.bottom && list->left < m.right && list->right > m.left) {
    dock_.target = equaliser::DockTarget::Playlist;
  }
}

// ---- link ----

bool EqForm::EqualiserShown() const { return shown_; }

void EqForm::ShowEqualiser(bool show) {
  shown_ = show;
  touched_ = true;
  // Before the first skin there is nothing to draw, so only the wish is kept.
  if (!placed_) return;
  if (show) {
    // Placing and following come before showing, so the window appears where it belongs and not at
    // its off-screen or outdated position.
    PlaceFirstTime();
    FollowDocked();
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  } else {
    ShowWindow(hwnd(), SW_HIDE);
  }
  // The main window's eq button shows the new state.
  if (main_) SendMessageW(main_, main_ui::kMsgEqShownChanged, 0, 0);
}

void EqForm::FollowDocked() {
  if (!hwnd()) return;
  const SIZE s = WindowSize();
  const auto at = equaliser::FollowPosition(dock_, BoundsOf(main_), ShownBounds(playlist_),
                                            {s.cx, s.cy});
  // An undocked window, or one docked to a hidden playlist window, stays where it is.
  if (!at) return;
  RECT r{};
  GetWindowRect(hwnd(), &r);
  if (r.left != at->x || r.top != at->y) SetWindowPos(hwnd(), nullptr, at->x, at->y, 0, 0, kMoveOnly);
}

void EqForm::TrackStarted(const std::string& ansi_path) {
  // The path is noted even with AUTO off. A file without stored settings leaves the current gains
  // alone, so those of the file before it go on.
  playing_ = ansi_path;
  if (!state_.auto_load) return;
  if (const auto gains = auto_store_.Find(ansi_path)) SetGains(*gains);
}

// ---- values ----

void EqForm::SetGain(int slider, int32_t tenths) {
  // Clamping comes before the comparison: a drag that goes on past the end of the bar yields the
  // same value again and posts nothing more.
  tenths = equaliser::ClampGain(tenths);
  if (slider < 0 || slider >= kGainCount || state_.gains[slider] == tenths) return;
  state_.gains[slider] = tenths;
  Invalidate();
  Changed();
}

// Takes over all gains in one step, so the host gets a single message for the set instead of one
// per slider.
void EqForm::SetGains(const Gains& gains) {
  Gains g;
  for (int i = 0; i < kGainCount; ++i) g[i] = equaliser::ClampGain(gains[i]);
  if (g == state_.gains) return;
  state_.gains = g;
  Invalidate();
  Changed();
}

void EqForm::SetOn(bool on) {
  if (state_.on == on) return;
  state_.on = on;
  Invalidate();
  Changed();
}

// The host window is looked up each time, and posting does not wait for it to react. When no host
// window is found, the change still counts as use and gets saved.
void EqForm::Changed() {
  touched_ = true;
  if (const HWND host_window = FindWindowA(host::kHostClassName, nullptr))
    PostMessageA(host_window, changed_message_, 0, 0);
}

void EqForm::ToggleShade() {
  // The flag is flipped first because WindowSize reads it. The top left corner stays put during
  // the resize; FollowDocked then works out the docked position from the new size.
  shade_ = !shade_;
  const SIZE s = WindowSize();
  SetWindowPos(hwnd(), nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FollowDocked();
  Invalidate();
}

// ---- painting ----

void EqForm::Paint(HDC dc, const RECT&) {
  if (!sheet_dc_ || !main_sheet_.valid()) {
    RECT all{0, 0, sp::kWindow.width, sp::kWindow.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  // The strip picture holds the whole shaded look, so only a held button is drawn over it.
  if (shade_) {
    SelectObject(sheet_dc_, ex_sheet_.handle());
    Blit(dc, sheet_dc_, sp::RectOf(active_ ? sp::SHADE_ACTIVE : sp::SHADE_INACTIVE), 0, 0);
    const auto shade_at = sp::PlaceOf(sp::SHADE_BUTTON), close_at = sp::PlaceOf(sp::CLOSE_BUTTON);
    if (press_ == Press::Shade && press_inside_)
      Blit(dc, sheet_dc_, sp::RectOf(sp::UNSHADE_PRESSED), shade_at.left, shade_at.top);
    if (press_ == Press::Close && press_inside_)
      Blit(dc, sheet_dc_, sp::RectOf(sp::SHADE_CLOSE_PRESSED), close_at.left, close_at.top);
    return;
  }
  SelectObject(sheet_dc_, main_sheet_.handle());
  Blit(dc, sheet_dc_, sp::RectOf(sp::BACKGROUND), 0, 0);
  Blit(dc, sheet_dc_, sp::RectOf(active_ ? sp::TITLE_ACTIVE : sp::TITLE_INACTIVE), 0, 0);
  // A button looks pressed only while the pointer that pressed it is still over it.
  auto held = [&](Press p) { return press_ == p && press_inside_; };
  const auto on_at = sp::PlaceOf(sp::ON_BUTTON);
  const sp::MainId on_piece = state_.on ? (held(Press::On) ? sp::ON_ON_PRESSED : sp::ON_ON)
                                        : (held(Press::On) ? sp::ON_OFF_PRESSED : sp::ON_OFF);
  Blit(dc, sheet_dc_, sp::RectOf(on_piece), on_at.left, on_at.top);
  const auto auto_at = sp::PlaceOf(sp::AUTO_BUTTON);
  const sp::MainId auto_piece =
      state_.auto_load ? (held(Press::Auto) ? sp::AUTO_ON_PRESSED : sp::AUTO_ON)
                       : (held(Press::Auto) ? sp::AUTO_OFF_PRESSED : sp::AUTO_OFF);
  Blit(dc, sheet_dc_, sp::RectOf(auto_piece), auto_at.left, auto_at.top);
  const auto presets_at = sp::PlaceOf(sp::PRESETS_BUTTON);
  Blit(dc, sheet_dc_, sp::RectOf(held(Press::Presets) ? sp::PRESETS_PRESSED : sp::PRESETS),
       presets_at.left, presets_at.top);
  if (held(Press::Close)) {
    const auto at = sp::PlaceOf(sp::CLOSE_BUTTON);
    Blit(dc, sheet_dc_, sp::RectOf(sp::CLOSE_PRESSED), at.left, at.top);
  }

  for (int i = 0; i < kGainCount; ++i) {
    const auto place = sp::SliderPlace(i);
    const int32_t g = state_.gains[i];
    // The bar goes first, as the thumb lies on top of it.
    Blit(dc, sheet_dc_, sp::BarPicture(equaliser::BarPicture(g)), place.left, place.top);
    // Unlike a button, a dragged slider keeps its pressed look wherever the pointer goes.
    const bool pressed = press_ == Press::Slider && slider_ == i;
    Blit(dc, sheet_dc_, sp::RectOf(pressed ? sp::THUMB_PRESSED : sp::THUMB),
         place.left + sp::kThumbInset, place.top + equaliser::ThumbTop(g));
  }

  // The graph: its background, the preamp's line, then the curve in the colour the sheet's
  // colour column gives each row, each column joined to the one before.
  const auto graph = sp::PlaceOf(sp::GRAPH_AREA);
  Blit(dc, sheet_dc_, sp::RectOf(sp::GRAPH), graph.left, graph.top);
  Blit(dc, sheet_dc_, sp::RectOf(sp::PREAMP_LINE), graph.left,
       graph.top + equaliser::GainRow(state_.gains[0]));
  const auto rows = equaliser::GraphRows(state_.gains);
  const auto colours = sp::RectOf(sp::GRAPH_COLOURS);
  COLORREF row_colour[equaliser::kGraphHeight];
  for (int r = 0; r < equaliser::kGraphHeight; ++r) {
    const skin::ColourValue c = main_sheet_.ReadPixel(colours.left, colours.top + r);
    // A pixel that cannot be read gives a white row, so the curve stays drawn there.
    row_colour[r] = c == skin::kInvalidColour ? RGB(255, 255, 255) : static_cast<COLORREF>(c);
  }
  // If the curve goes from row 5 to row 9, the second column fills rows 5 to 9 and leaves no gap.
  // The first column has no neighbour before it and compares with itself, giving one pixel.
  for (int x = 0; x < equaliser::kGraphWidth; ++x) {
    const int prev = x == 0 ? rows[0] : rows[x - 1];
    const int lo = std::min(prev, rows[x]), hi = std::max(prev, rows[x]);
    for (int r = lo; r <= hi; ++r) SetPixelV(dc, graph.left + x, graph.top + r, row_colour[r]);
  }
}

// ---- input ----

EqForm::Press EqForm::ButtonAt(int x, int y) const {
  const skin::layout::Point p{x, y};
  if (sp::PlaceOf(sp::CLOSE_BUTTON).Contains(p)) return Press::Close;
  if (sp::PlaceOf(sp::SHADE_BUTTON).Contains(p)) return Press::Shade;
  // Close and shade exist in both looks; the buttons below belong to the full window alone.
  if (shade_) return Press::None;
  if (sp::PlaceOf(sp::ON_BUTTON).Contains(p)) return Press::On;
  if (sp::PlaceOf(sp::AUTO_BUTTON).Contains(p)) return Press::Auto;
  if (sp::PlaceOf(sp::PRESETS_BUTTON).Contains(p)) return Press::Presets;
  return Press::None;
}

int EqForm::SliderAt(int x, int y) const {
  if (shade_) return -1;
  for (int i = 0; i < kGainCount; ++i) {
    if (sp::SliderPlace(i).Contains({x, y})) return i;
  }
  return -1;
}

void EqForm::OnButtonDown(int x, int y) {
  // With the mouse captured, moves and the release still arrive when the pointer leaves the
  // window.
  SetCapture(hwnd());
  const Press button = ButtonAt(x, y);
  // A button is only marked here; it acts on release, so sliding off it first cancels the click.
  if (button != Press::None) {
    press_ = button;
    press_inside_ = true;
    Invalidate();
    return;
  }
  const int slider = SliderAt(x, y);
  if (slider >= 0) {
    press_ = Press::Slider;
    slider_ = slider;
    const int top = sp::SliderPlace(slider).top;
    const int thumb = equaliser::ThumbTop(state_.gains[slider]);
    // A press on the bar off the thumb jumps there; then the drag goes on from it.
    if (y - top < thumb || y - top >= thumb + kThumbSize)
      SetGain(slider, equaliser::GainAtPointer(y - top));
    // Read after a possible jump, so that the drag starts from where the thumb is now.
    slider_start_top_ = equaliser::ThumbTop(state_.gains[slider]);
    grab_y_ = y;
    Invalidate();
    return;
  }
  // Whatever is neither a button nor a slider moves the window.
  press_ = Press::Move;
  grab_ = {x, y};
}

void EqForm::OnDoubleClick(int x, int y) {
  // Only the free part of the title strip toggles the shade. Elsewhere the double click stands in
  // for the second button-down message, so it is treated as a press and fast clicking on a button
  // loses none.
  if (y < sp::kShadeWindow.height && ButtonAt(x, y) == Press::None) {
    ToggleShade();
    return;
  }
  OnButtonDown(x, y);
}

void EqForm::OnMouseMove(int x, int y) {
  switch (press_) {
    case Press::Move:
      DragTo({x, y});
      break;
    case Press::Slider:
      // The distance is measured from the press and not from the last move, so rounding does not
      // add up.
      SetGain(slider_, equaliser::GainAfterDrag(slider_start_top_, y - grab_y_));
      break;
    case Press::None:
      break;
    default: {
      const bool inside = ButtonAt(x, y) == press_;
      if (inside != press_inside_) {
        press_inside_ = inside;
        Invalidate();
      }
      break;
    }
  }
}

void EqForm::DragTo(POINT pointer) {
  const main_logic::Rect r = BoundsOf(hwnd());
  // Pointer and grab point are in client coordinates, so their difference is the way still to go:
  // grabbed at 50 with the pointer now at 57, a left edge at 200 goes to 207. While a snap holds
  // the window back the difference grows, until the drag pulls it free.
  const int left = r.left + pointer.x - grab_.x, top = r.top + pointer.y - grab_.y;
  const equaliser::EqMove m =
      equaliser::MoveEqualiser({left, top, left + r.Width(), top + r.Height()}, BoundsOf(main_),
                               ShownBounds(playlist_), WorkArea());
  // Replaced on each move, so dragging away undocks the window and dragging near docks it again.
  dock_ = m.dock;
  if (m.at.x != r.left || m.at.y != r.top) SetWindowPos(hwnd(), nullptr, m.at.x, m.at.y, 0, 0, kMoveOnly);
}

void EqForm::OnButtonUp(int x, int y) {
  // The press is copied and cleared before the capture is released, because ReleaseCapture sends
  // WM_CAPTURECHANGED at once and its handler must find nothing left to cancel.
  const Press press = press_;
  const bool inside = press_inside_ && ButtonAt(x, y) == press;
  press_ = Press::None;
  press_inside_ = false;
  slider_ = -1;
  if (GetCapture() == hwnd()) ReleaseCapture();
  Invalidate();
  // Slider and window drags end here too, as ButtonAt does not return either kind.
  if (!inside) return;
  switch (press) {
    case Press::On:
      SetOn(!state_.on);
      break;
    case Press::Auto:
      // Turning AUTO on does not look up the file already playing; the next TrackStarted does.
      state_.auto_load = !state_.auto_load;
      touched_ = true;
      Invalidate();
      break;
    case Press::Presets:
      OpenPresetsMenu();
      break;
    case Press::Shade:
      ToggleShade();
      break;
    case Press::Close:
      ShowEqualiser(false);
      break;
    default:
      break;
  }
}

void EqForm::OnWheel(int x, int y, int delta) {
  POINT p{x, y};
  // Wheel messages carry screen coordinates, unlike the other mouse messages handled here.
  ScreenToClient(hwnd(), &p);
  const int slider = SliderAt(p.x, p.y);
  if (slider >= 0) SetGain(slider, equaliser::GainAfterWheel(state_.gains[slider], delta));
}

void EqForm::OnActivate(bool active) {
  active_ = active;
  Invalidate();
}

void EqForm::OnDropFiles(HDROP drop) {
  wchar_t path[MAX_PATH * 2];
  // Only the first dropped file is loaded. The drop handle is released whether or not that works.
  if (DragQueryFileW(drop, 0, path, static_cast<UINT>(std::size(path)))) LoadEqfFile(path);
  DragFinish(drop);
}

bool EqForm::OnSysKey(WPARAM key) {
  // Alt+G toggles the window; with Ctrl also down the key is left to the base class.
  if (key != 'G' || GetKeyState(VK_CONTROL) < 0) return false;
  ShowEqualiser(!shown_);
  return true;
}

LRESULT EqForm::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // These macros keep the sign, which matters under capture: left of or above the window the
      // coordinates are negative.
      OnButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press ends without its action. Slider values
      // already set by the drag remain.
      if (press_ != Press::None && reinterpret_cast<HWND>(lparam) != hwnd()) {
        press_ = Press::None;
        slider_ = -1;
        Invalidate();
      }
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_KEYDOWN:
      // The player's keys work here as in the main window.
      if (main_) SendMessageW(main_, WM_KEYDOWN, wparam, lparam);
      return 0;
    case WM_SYSKEYDOWN:
      if (OnSysKey(wparam)) return 0;
      break;
    case kMsgQueryEq:
      // Shown, docked to the main window and ON gives 1 + 4 + 8 = 13 in the low word and 1 in the
      // high word, 0x1000D.
      return (shown_ ? 1 : 0) | (shade_ ? 2 : 0) | (dock_.state.docked ? 4 : 0) |
             (state_.on ? 8 : 0) | (state_.auto_load ? 16 : 0) |
             (static_cast<LRESULT>(dock_.target) << 16);
    default:
      break;
  }
  return SkinnedWindow::OnMessage(message, wparam, lparam);
}

}  // namespace equaliser_ui
