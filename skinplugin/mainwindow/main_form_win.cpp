#include "skinplugin/mainwindow/main_form_win.h"

#include <algorithm>
#include <utility>

#include "common/host_protocol.h"
#include "skinplugin/base/plugin_config.h"
#include "skinplugin/base/host_link_win.h"
#include "skinplugin/mainwindow/classic_keys.h"
#include "skinplugin/mainwindow/mainform_config.h"
#include "skinplugin/mainwindow/time_mode.h"

namespace main_ui {
namespace {

namespace layout = skin::layout;
namespace lm = skin::layout::mainwin;
using main_logic::Button;

constexpr int kNormalHeight = layout::mainwin::kNormalSize.height;

constexpr std::array<layout::mainwin::Id, 6> kTransportSpots = {lm::PREV, lm::PLAY, lm::PAUSE,
                                                                lm::STOP, lm::NEXT, lm::OPEN};

COLORREF ColourOr(skin::ColourValue sampled, COLORREF fallback) {
  return sampled == skin::kInvalidColour ? fallback : static_cast<COLORREF>(sampled);
}

bool SameRect(const layout::Rect& a, const layout::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Contains(const layout::Rect& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Intersects(const layout::Rect& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The part of `source` inside the sheet, with the matching part of `dest`, so that a piece
// reaching past a small skin sheet is drawn as far as the sheet goes and no further.
bool ClipPiece(const layout::Rect& source, const layout::Rect& dest, int sheet_w, int sheet_h,
               layout::Rect& src_out, layout::Rect& dst_out) {
  if (source.Empty() || dest.Empty()) return false;
  src_out = layout::ClipToSheet(source, {sheet_w, sheet_h});
  if (src_out.Empty()) return false;
  auto map = [](int v, int from0, int from_len, int to0, int to_len) {
    return to0 + static_cast<int>(static_cast<long long>(v - from0) * to_len / from_len);
  };
  dst_out = {map(src_out.left, source.left, source.Width(), dest.left, dest.Width()),
             map(src_out.top, source.top, source.Height(), dest.top, dest.Height()),
             map(src_out.right, source.left, source.Width(), dest.left, dest.Width()),
             map(src_out.bottom, source.top, source.Height(), dest.top, dest.Height())};
  return !dst_out.Empty();
}

// Where the labels' text starts inside the 12-row panel: one row down as designed when the
// font's cell fits there; else as high as keeps the descenders (g, j, p, q, y, _) inside the
// panel, but never above the character box (only the accent space above it may be cut).
int LabelTop(HFONT font, int panel_height) {
  const int designed = lm::kStatusLabel.y;
  HDC dc = GetDC(nullptr);
  if (!dc) return designed;
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  const bool measured = GetTextMetricsW(dc, &tm) != FALSE;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (!measured) return designed;
  return std::max(std::min(designed, panel_height - static_cast<int>(tm.tmHeight)),
                  -static_cast<int>(tm.tmInternalLeading));
}

}  // namespace

std::unique_ptr<MainForm> MainForm::Create(HINSTANCE instance, base::IniFile ini) {
  std::unique_ptr<MainForm> form(new MainForm(instance, std::move(ini)));
  // Off screen and zero-sized until a skin gives the window its size and first showing.
  const int x = 2 * GetSystemMetrics(SM_CXSCREEN);
  const int y = 2 * GetSystemMetrics(SM_CYSCREEN);
  // No caption and no border: the skin draws the title bar. The system menu and minimise box
  // let the taskbar button minimise and restore the window.
  const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  if (!form->CreateWindowOfClass(instance, kMainClassName, kMainCaption, style,
                                 WS_EX_ACCEPTFILES | WS_EX_APPWINDOW, nullptr, x, y, 0, 0))
    return nullptr;
  return form;
}

MainForm::MainForm(HINSTANCE instance, base::IniFile ini)
    : instance_(instance), ini_(std::move(ini)), built_in_cursors_(instance) {
  elements().resize(MAIN_ELEMENT_COUNT);
  El(pro_button).visible = false;  // no track is loaded
  for (int i = 0; i < lm::kTimeDigits; ++i)
    El(static_cast<MainElement>(left_time_img1 + i)).visible = false;
  // A held button shows pressed while the pointer is on it and normal once it leaves.
  for (size_t i = 0; i < kButtonElements.size(); ++i) {
    const Button b = static_cast<Button>(i);
    El(kButtonElements[i]).on_mouse_enter = [this, b] {
      if (pressed_) DrawButton(b, true);
    };
    El(kButtonElements[i]).on_mouse_leave = [this, b] { DrawButton(b, false); };
  }
  font_ =
      CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"新宋体");
  if (ini_.PrepareForAccess()) {
    const auto keys =
        ini_.ReadInts(base::kMainSection, {"is_open_pl", "is_open_sj", "time_remaining", "vis_mode"});
    playlist_open_ = main_logic::PlaylistOpenKey(keys[0]);
    shuffle_ = main_logic::ShuffleKey(keys[1]);
    remaining_ = main_logic::RemainingTimeKey(keys[2]);
    vis_.SetMode(vis::ModeKey(keys[3]));
  }
  dock_.docked = true;  // the playlist window starts below the main window
}

MainForm::~MainForm() {
  *alive_ = false;
  try {
    WriteKeys();
  } catch (...) {
  }
  DestroyOwnWindow();  // before the skin, the cursors and the font it shows go
  ReleaseStrip();
  if (font_) DeleteObject(font_);
  if (sheet_dc_) DeleteDC(sheet_dc_);
}

HCURSOR MainForm::CursorFor(int number) const {
  return skin_ ? skin::CursorByNumber(*skin_, built_in_cursors_, number) : nullptr;
}

// ---- elements ----

void MainForm::SetLook(MainElement e, int sheet, const main_logic::Rect& source) {
  base::QzImage& el = El(e);
  if (el.sheet == sheet && SameRect(el.source, source)) return;
  el.Show(sheet, source);
  if (el.visible) InvalidateArea(el.place);
}

void MainForm::SetShown(MainElement e, bool shown) {
  base::QzImage& el = El(e);
  if (el.visible == shown) return;
  el.visible = shown;
  InvalidateArea(el.place);
}

void MainForm::SetPlace(MainElement e, const main_logic::Rect& place) {
  base::QzImage& el = El(e);
  if (SameRect(el.place, place)) return;
  if (el.visible) InvalidateArea(el.place);
  el.place = place;
  if (el.visible) InvalidateArea(el.place);
}

void MainForm::InvalidateArea(const main_logic::Rect& r) const {
  // A hidden window is painted whole when it is shown: the first load's layout would otherwise
  // make a few dozen calls for nothing, each a round trip to the window server under Wine.
  if (!hwnd() || r.Empty() || !IsWindowVisible(hwnd())) return;
  const RECT area{r.left, r.top, r.right, r.bottom};
  InvalidateRect(hwnd(), &area, FALSE);
}

bool MainForm::Tell(UINT message, WPARAM wparam, LPARAM lparam) {
  const std::shared_ptr<bool> alive = alive_;
  host_link::Send(message, wparam, lparam);
  return *alive;
}

bool MainForm::TellPath(UINT message, const std::string& path, LPARAM lparam) {
  const std::shared_ptr<bool> alive = alive_;
  host_link::SendText(message, path, lparam);
  return *alive;
}

// ---- skin loading and layout ----

void MainForm::LoadSkin(skin::SkinSource& source) {
  std::unique_ptr<skin::MainSkin> fresh = skin::LoadMainSkin(source, instance_);
  vis_.LoadColours(source, instance_);
  std::unique_ptr<skin::MainSkin> old = std::move(skin_);
  skin_ = std::move(fresh);
  const bool first_showing = !IsWindowVisible(hwnd());
  LayOut(!first_showing);
  const main_logic::BalanceReading balance =
      main_logic::ClassifyBalance(bal_offset_, BalanceGeometry());
  // The old skin's cursors may be the one on screen: hand the pointer the new one first.
  if (old) {
    POINT p;
    if (GetCursorPos(&p) && WindowFromPoint(p) == hwnd()) {
      SendMessageW(hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    old.reset();
  }
  if (balance.message != 0 && !Tell(balance.message, 0, balance.lparam)) return;
  if (!IsWindowVisible(hwnd())) {
    FirstShow();
    ShowWindow(hwnd(), SW_SHOW);
    UpdateScrollTimer();
  } else if (first_showing) {  // shown by someone else meanwhile: it still needs its size
    const SIZE size = WindowSize();
    SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
  // The shell's volume and playback state of before the first skin, now that there are bars.
  if (const std::optional<int32_t> volume = std::exchange(pending_volume_, std::nullopt)) {
    const std::shared_ptr<bool> alive = alive_;
    SetVolume(*volume);
    if (!*alive) return;
  }
  if (const std::optional<PendingPosition> p = std::exchange(pending_position_, std::nullopt)) {
    SetPosition(p->time_text, p->length_text, p->position, p->length, *p->counters);
  }
}

SIZE MainForm::WindowSize() const {
  return {normal_width_, shade_ ? layout::shade::kSize.height : kNormalHeight};
}

void MainForm::LayOut(bool size_window) {
  const skin::MainSkin& s = *skin_;
  const skin::SkinBitmap& main = s.sheet(layout::SHEET_MAIN);

  // Window and background.
  normal_width_ = main.width();
  normal_height_ = kNormalHeight;
  const SIZE size = WindowSize();
  RECT bounds;
  GetWindowRect(hwnd(), &bounds);
  if (size_window && (bounds.right - bounds.left != size.cx || bounds.bottom - bounds.top != size.cy)) {
    SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // main.bmp's top 116 rows, 1:1: real skins carry taller sheets with padding below.
  El(main_img).place = {0, 0, main.width(), kNormalHeight};
  El(main_img).Show(layout::SHEET_MAIN, {0, 0, main.width(), kNormalHeight});
  El(textpanel).PlaceAt(lm::PlacementOf(lm::TEXT_PANEL));
  panel_colour_ =
      ColourOr(main.ReadPixel(layout::kPanelColourSampleMain.x, layout::kPanelColourSampleMain.y),
               panel_colour_);

  AssignCursors();
  LayOutTitleBar();

  for (size_t i = 0; i < kTransportSpots.size(); ++i) {
    El(kButtonElements[i]).PlaceAt(lm::PlacementOf(kTransportSpots[i]));
  }
  El(eq_button).PlaceAt(lm::PlacementOf(lm::EQ));
  El(pl_button).PlaceAt(lm::PlacementOf(lm::PL));
  El(xh_button).PlaceAt(lm::PlacementOf(lm::REPEAT));
  El(sj_button).PlaceAt(lm::PlacementOf(lm::SHUFFLE));
  pressed_ = false;
  for (size_t i = 0; i < kButtonElements.size(); ++i) DrawButton(static_cast<Button>(i), false);

  // Position bar; its knob keeps its offset and stays hidden until a track plays.
  const layout::Placement posbar = lm::PlacementOf(lm::POSBAR);
  El(pro).PlaceAt(posbar);
  El(pro).Show(layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::BACKGROUND));
  El(pro_button)
      .PlaceAt({posbar.left + pos_offset_, posbar.top, lm::kPosKnob.width, lm::kPosKnob.height});
  El(pro_button).Show(layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::KNOB_NORMAL));

  // Volume: the bar is as wide as the sheet.
  const skin::SkinBitmap& volume = s.sheet(layout::SHEET_VOLUME);
  layout::Placement vol = lm::PlacementOf(lm::VOLUME);
  vol.width = volume.width();
  El(vol_pro).PlaceAt(vol);
  const int vol_travel = std::max(0, vol.width - lm::kSliderKnob.width);
  if (vol_offset_ < 0) vol_offset_ = vol_travel;  // a first start plays at full volume
  vol_offset_ = std::clamp(vol_offset_, 0, vol_travel);
  El(vol_pro_button)
      .Show(layout::SHEET_VOLUME, layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect);
  El(vol_pro_button).visible = s.volume_knob;
  PlaceVolumeKnob();
  DrawVolumeRow();

  // Balance.
  const layout::Placement bal = lm::PlacementOf(lm::BALANCE);
  El(bal_pro).PlaceAt(bal);
  if (bal_offset_ < 0) {
    bal_offset_ = bal.width / 2 - lm::kSliderKnob.width / 2;
    // A balance the shell set before this first skin: the load's report sends its class.
    if (const auto set = main_logic::SetBalance(pending_balance_.value_or(0),
                                                {bal.width, lm::kSliderKnob.width})) {
      bal_offset_ = set->offset;
    }
    pending_balance_.reset();
  }
  El(bal_pro_button)
      .PlaceAt({bal.left + bal_offset_, bal.top + lm::kSliderKnobDrop, lm::kSliderKnob.width,
                lm::kSliderKnob.height});
  El(bal_pro_button)
      .Show(s.balance_sheet, layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect);
  El(bal_pro_button).visible = s.balance_knob;
  ReportBalance(false, true);

  // Time digits: placed for this skin's digit size, hidden until a track plays.
  digit_ = s.digit;
  numbers_width_ = s.sheet(layout::SHEET_NUMBERS).width();
  for (int i = 0; i < lm::kTimeDigits; ++i) {
    El(static_cast<MainElement>(left_time_img1 + i)).PlaceAt(lm::TimeDigit(i, digit_));
  }

  const skin::SkinBitmap& playpaus = s.sheet(layout::SHEET_PLAYPAUS);
  layout::Placement state = lm::PlacementOf(lm::STATE);
  state.height = playpaus.height();
  El(zt_img).PlaceAt(state);
  El(zt_img).Show(layout::SHEET_PLAYPAUS,
                  layout::playpaus::RectOf(layout::playpaus::STOP, playpaus.height()));

  El(mono_left_img).PlaceAt(lm::PlacementOf(lm::MONO));
  El(mono_left_img)
      .Show(layout::SHEET_MONOSTER, layout::monoster::RectOf(layout::monoster::MONO_DARK));
  El(mono_right_img).PlaceAt(lm::PlacementOf(lm::STEREO));
  El(mono_right_img)
      .Show(layout::SHEET_MONOSTER, layout::monoster::RectOf(layout::monoster::STEREO_DARK));

  font_colour_ =
      ColourOr(s.sheet(layout::SHEET_TEXT)
                   .ReadPixel(layout::text::kFontColourSample.x, layout::text::kFontColourSample.y),
               font_colour_);
  // The built-in numbers sheet is only 9 rows high, so this sample misses it and the colour of
  // main.bmp stays; the playlist skin sets the panel's final colour after this loader.
  panel_colour_ = ColourOr(
      s.sheet(layout::SHEET_NUMBERS)
          .ReadPixel(layout::kPanelColourSampleNumbers.x, layout::kPanelColourSampleNumbers.y),
      panel_colour_);

  // A switch in shade mode keeps the strip; a playing track keeps its digits, now cut from the
  // new sheets.
  if (shade_) ApplyModeLayout();
  DrawDigits(false);
  strip_stale_ = true;  // the colours may be new
}

void MainForm::LayOutTitleBar() {
  El(skins_caption_img).PlaceAt(lm::PlacementOf(lm::CAPTION));
  El(caption_button1).PlaceAt(lm::PlacementOf(lm::MENU_BUTTON));
  El(caption_button2).PlaceAt(lm::PlacementOf(lm::MIN_BUTTON));
  El(caption_button3).PlaceAt(lm::PlacementOf(lm::SHADE_BUTTON));
  El(caption_button4).PlaceAt(lm::PlacementOf(lm::CLOSE_BUTTON));
  DrawTitle();
}

void MainForm::DrawTitle() {
  namespace tb = layout::titlebar;
  const tb::Id piece = shade_ ? (active_ ? tb::SHADED_TITLE_ACTIVE : tb::SHADED_TITLE_INACTIVE)
                              : (active_ ? tb::TITLE_ACTIVE : tb::TITLE_INACTIVE);
  SetLook(skins_caption_img, layout::SHEET_TITLEBAR, tb::RectOf(piece));
  // The inactive title has no buttons: they show only while the window is active.
  for (MainElement b : {caption_button1, caption_button2, caption_button3, caption_button4}) {
    SetShown(b, active_);
  }
}

void MainForm::DrawToggles() {
  for (Button b : {Button::Eq, Button::Playlist, Button::Repeat, Button::Shuffle}) {
    DrawButton(b, false);
  }
}

void MainForm::AssignCursors() {
  const auto number = [](layout::CursorId id) { return layout::kCursors[id].number; };
  const int normal = number(layout::CUR_NORMAL);
  for (MainElement e :
       {main_img, prev_button, play_button, pause_button, stop_button, next_button, open_button,
        eq_button, pl_button, mono_right_img, mono_left_img, sj_button, xh_button, left_time_img1,
        left_time_img2, left_time_img3, right_time_img1, right_time_img2, zt_img}) {
    El(e).cursor = normal;
  }
  El(caption_button4).cursor = number(layout::CUR_CLOSE);
  El(caption_button1).cursor = number(layout::CUR_MAINMENU);
  El(caption_button2).cursor = number(layout::CUR_MIN);
  El(caption_button3).cursor = number(layout::CUR_WINBUT);
  El(pro).cursor = El(pro_button).cursor = number(layout::CUR_POSBAR);
  El(textpanel).cursor = number(layout::CUR_SONGNAME);
  El(skins_caption_img).cursor = number(shade_ ? layout::CUR_WSNORMAL : layout::CUR_TITLEBAR);
  El(bal_pro).cursor = El(bal_pro_button).cursor = number(layout::CUR_VOLBAL);
  El(vol_pro).cursor = El(vol_pro_button).cursor = number(layout::CUR_VOLBAR);
}

// ---- first showing and keys ----

void MainForm::FirstShow() {
  shown_once_ = true;
  main_logic::FirstShowInput in;
  in.file_exists = ini_.PrepareForAccess();
  if (in.file_exists) {
    const auto main = ini_.ReadInts(base::kMainSection, {"top", "left", "vol", "is_min_bar"});
    in.main = {main[0], main[1], main[2], main[3]};
    const auto winmap = ini_.ReadInts(base::kMoveSection, {"wz_id", "wz", "is_wz"});
    in.winmap = {winmap[0], winmap[1], winmap[2]};
  }
  in.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The size the layout chose; the window takes it with its place below.
  RECT main_rect;
  GetWindowRect(hwnd(), &main_rect);
  const SIZE size = WindowSize();
  in.main_bounds = {main_rect.left, main_rect.top, main_rect.left + size.cx, main_rect.top + size.cy};
  RECT list_rect{};
  if (playlist_) GetWindowRect(playlist_, &list_rect);
  in.playlist = {list_rect.left, list_rect.top};
  in.volume = VolumeGeometry();
  in.dock = dock_;

  const main_logic::FirstShowResult r = main_logic::FirstShowing(in);
  SetWindowPos(hwnd(), nullptr, r.main.x, r.main.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (playlist_) {
    SetWindowPos(playlist_, nullptr, r.playlist.x, r.playlist.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (r.volume_offset) {
    vol_offset_ = *r.volume_offset;
    PlaceVolumeKnob();
    DrawVolumeRow();
  }
  dock_ = r.dock;
  if (r.shade && !shade_) ToggleShade(false);
}

void MainForm::WriteKeys() const {
  ini_.PrepareForAccess();
  // Place, volume, shade and docking were only read if the window was ever shown; before
  // that the stored values are still the user's and must not be replaced by the parked place.
  if (shown_once_) {
    const RECT r = RestoredBounds();
    ini_.WriteInt(base::kMainSection, "top", r.top);
    ini_.WriteInt(base::kMainSection, "left", r.left);
    ini_.WriteInt(base::kMainSection, "vol", vol_offset_);
    ini_.WriteInt(base::kMainSection, "is_min_bar", shade_ ? 1 : 0);
  }
  ini_.WriteInt(base::kMainSection, "is_open_pl", playlist_open_ ? 1 : 0);
  ini_.WriteInt(base::kMainSection, "is_open_sj", shuffle_ ? 1 : 0);
  ini_.WriteInt(base::kMainSection, "time_remaining", remaining_ ? 1 : 0);
  ini_.WriteInt(base::kMainSection, "vis_mode", vis::ModeValue(vis_.mode()));
  if (shown_once_) {
    ini_.WriteInt(base::kMoveSection, "wz_id", dock_.side);
    ini_.WriteInt(base::kMoveSection, "wz", dock_.offset);
    ini_.WriteInt(base::kMoveSection, "is_wz", dock_.docked ? 1 : 0);
  }
}

// A minimised window sits at the system's parking place (off screen on Windows): the user's
// place is the one it is restored to.
RECT MainForm::RestoredBounds() const {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  if (!IsIconic(hwnd())) return r;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(hwnd(), &placement)) return r;
  r = placement.rcNormalPosition;
  // The normal place is kept in work-area coordinates (not for tool windows).
  if (!(GetWindowLongW(hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
      OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left,
                 monitor.rcWork.top - monitor.rcMonitor.top);
    }
  }
  return r;
}

// ---- messages ----

void MainForm::OnActivate(bool active) {
  if (active == active_) return;
  active_ = active;
  if (skin_) DrawTitle();
}

LRESULT MainForm::OnQueryElement(WPARAM which, LPARAM rect) const {
  if (which >= MAIN_ELEMENT_COUNT) return -1;
  const base::QzImage& e = elements()[which];
  if (auto* out = reinterpret_cast<RECT*>(rect)) {
    *out = {e.place.left, e.place.top, e.place.right, e.place.bottom};
  }
  return e.visible ? 1 : 0;
}

LRESULT MainForm::OnQueryTitle(WPARAM buffer, LPARAM size) const {
  if (auto* out = reinterpret_cast<wchar_t*>(buffer); out && size > 0) {
    lstrcpynW(out, move_text_.c_str(), static_cast<int>(size));
  }
  if (!LabelsVisible()) return -1;
  return MAKELONG(static_cast<WORD>(scroll_.first), static_cast<WORD>(scroll_.second));
}

LRESULT MainForm::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const int x = static_cast<short>(LOWORD(lparam));
  const int y = static_cast<short>(HIWORD(lparam));
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      // The default handling gives the window the keyboard focus, and with it the wheel.
      return SkinnedWindow::OnMessage(message, wparam, lparam);
    case WM_MOUSEACTIVATE:
      // The click that activates the window also acts (a caption button works at once).
      return MA_ACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(message, x, y, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnButtonDown(WM_LBUTTONDOWN, x, y, true);
      return 0;
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      OnButtonDown(message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN : WM_MBUTTONDOWN, x, y, false);
      return 0;
    case WM_MOUSEMOVE:
      OnDragMove(x, y);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButtonUp(message, x, y);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lparam) != hwnd()) OnCaptureLost();
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    case WM_KEYDOWN:
      RunClassicKey(main_logic::ClassicKey(static_cast<uint32_t>(wparam),
                                           GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0));
      return 0;
    case WM_SYSKEYDOWN:
      if (EqualiserKey(wparam)) return 0;
      break;
    case kMsgEqShownChanged:
      DrawButton(main_logic::Button::Eq, false);
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_TIMER:
      if (wparam == kBlinkTimer) OnBlinkTimer();
      if (wparam == kScrollTimer) OnScrollTimer();
      return 0;
    case WM_SIZE:  // minimised or restored
      UpdateScrollTimer();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = SkinnedWindow::OnMessage(message, wparam, lparam);
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      if (pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) UpdateScrollTimer();
      return result;
    }
    case kMsgQueryElement:
      return OnQueryElement(wparam, lparam);
    case kMsgQueryTitle:
      return OnQueryTitle(wparam, lparam);
    case kMsgQueryTimers:
      return (paused_ ? 1 : 0) | (scroll_running_ ? 2 : 0);
    case WM_CLOSE: {
      // Closing belongs to the shell: it frees the plug-in, which destroys this window.
      const main_logic::HostRequest close = main_logic::SystemCloseRequest();
      host_link::Send(close.message, close.wparam, close.lparam);
      return 0;
    }
    default:
      return SkinnedWindow::OnMessage(message, wparam, lparam);
  }
}

// ---- painting ----

void MainForm::Paint(HDC dc, const RECT& area) {
  if (!skin_) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  // Whatever lies under the text panel is hidden by it: a title tick paints the panel alone.
  const base::QzImage& panel = El(textpanel);
  const int first = panel.visible && Contains(panel.place, area) ? textpanel : 0;
  if (!sheet_dc_) sheet_dc_ = CreateCompatibleDC(dc);
  HDC sheet_dc = sheet_dc_;
  if (!sheet_dc) return;
  SetStretchBltMode(dc, COLORONCOLOR);
  for (int i = first; i < MAIN_ELEMENT_COUNT; ++i) {
    const base::QzImage& e = elements()[i];
    if (!e.visible || !Intersects(e.place, area)) continue;
    if (i == textpanel) {
      const RECT r{e.place.left, e.place.top, e.place.right, e.place.bottom};
      SetDCBrushColor(dc, panel_colour_);
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      PaintLabels(dc);
      continue;
    }
    if (e.sheet < 0 || e.sheet >= layout::SHEET_COUNT) continue;
    const skin::SkinBitmap& sheet = skin_->sheets[e.sheet];
    layout::Rect drawn = e.place;
    if (i == vol_pro || i == bal_pro) {
      // A level row is 13 rows copied 1:1 into the 14-row bar; its last row shows main.bmp.
      drawn.right = std::min(drawn.right, drawn.left + e.source.Width());
      drawn.bottom = std::min(drawn.bottom, drawn.top + e.source.Height());
    }
    if (i == main_img && sheet.height() < e.source.Height()) {
      // A main.bmp shorter than the window leaves the rest of it black.
      const RECT r{e.place.left, e.place.top, e.place.right, e.place.bottom};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    layout::Rect src, dst;
    if (!sheet.valid() || !ClipPiece(e.source, drawn, sheet.width(), sheet.height(), src, dst))
      continue;
    const HGDIOBJ previous = SelectObject(sheet_dc, sheet.handle());
    if (!sheet_original_) sheet_original_ = previous;
    if (src.Width() == dst.Width() && src.Height() == dst.Height()) {
      // Unstretched (most pieces, and main.bmp under everything): copy only what the area
      // needs; a title tick then copies a strip, not the whole background.
      const int left = std::max<int>(dst.left, area.left), top = std::max<int>(dst.top, area.top);
      const int right = std::min<int>(dst.right, area.right);
      const int bottom = std::min<int>(dst.bottom, area.bottom);
      BitBlt(dc, left, top, right - left, bottom - top, sheet_dc, src.left + left - dst.left,
             src.top + top - dst.top, SRCCOPY);
    } else {
      StretchBlt(dc, dst.left, dst.top, dst.Width(), dst.Height(), sheet_dc, src.left, src.top,
                 src.Width(), src.Height(), SRCCOPY);
    }
  }
  if (!shade_) vis_.Paint(dc, sheet_dc, skin_->sheet(layout::SHEET_TEXT), area);
  // The sheet DC lets go of the sheet: a skin switch may free it.
  SelectObject(sheet_dc, sheet_original_);
}

int MainForm::LabelTopNow() {
  // Measured when text is first drawn: measuring loads the font's file (a few megabytes for a
  // CJK face), which a start without a title never needs.
  if (!label_top_) label_top_ = LabelTop(font_, lm::PlacementOf(lm::TEXT_PANEL).height);
  return *label_top_;
}

void MainForm::PaintLabels(HDC dc) {
  strip_shown_ = -1;  // this picture may go anywhere (the back buffer, a print)
  const bool labels = LabelsVisible();
  if (!labels && !status_visible_) return;
  const layout::Rect& panel = El(textpanel).place;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, panel.left, panel.top, panel.right, panel.bottom);
  const int top = panel.top + LabelTopNow();
  if (labels) {
    if (strip_stale_) RenderStrip(dc);
    const std::optional<int> offset =
        main_logic::StripOffset(scroll_, move_width_, panel.Width());
    if (strip_dc_ && offset) {
      BitBlt(dc, panel.left, panel.top, panel.Width(), panel.Height(), strip_dc_, *offset, 0,
             SRCCOPY);
    } else if (strip_dc_) {
      // The strip's first copy, placed wherever each label stands.
      for (const int left : {scroll_.first, scroll_.second}) {
        if (left < panel.Width() && left + move_width_ > 0) {
          BitBlt(dc, panel.left + left, panel.top, move_width_, panel.Height(), strip_dc_, 1, 0,
                 SRCCOPY);
        }
      }
    }
  }
  if (status_visible_) {
    SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, font_colour_);
    TextOutW(dc, panel.left + lm::kStatusLabel.x, top, status_text_.c_str(),
             static_cast<int>(status_text_.size()));
  }
  RestoreDC(dc, saved);
}

// The label is drawn once on the panel's own colour (it is transparent on a panel of one
// colour, so the copy looks the same), as a band of its own width that the strip then holds
// twice: a glyph overhanging the text's width is cut there, as each copy was cut before.
void MainForm::RenderStrip(HDC like) {
  ReleaseStrip();
  strip_stale_ = false;
  const int panel_width = El(textpanel).place.Width();
  const int height = El(textpanel).place.Height();
  const int top = LabelTopNow();
  const int band_width = std::max(move_width_, 1), band_height = height - top;
  const main_logic::TitleStrip shape = main_logic::StripFor(move_width_, panel_width);
  HDC band_dc = CreateCompatibleDC(like);
  HBITMAP band = CreateCompatibleBitmap(like, band_width, band_height);
  strip_dc_ = CreateCompatibleDC(like);
  strip_ = CreateCompatibleBitmap(like, shape.width, height);
  if (band_dc && band && strip_dc_ && strip_) {
    const HGDIOBJ band_original = SelectObject(band_dc, band);
    const RECT band_all{0, 0, band_width, band_height};
    SetDCBrushColor(band_dc, panel_colour_);
    FillRect(band_dc, &band_all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SelectObject(band_dc, font_);
    SetBkMode(band_dc, TRANSPARENT);
    SetTextColor(band_dc, font_colour_);
    TextOutW(band_dc, 0, 0, move_text_.c_str(), static_cast<int>(move_text_.size()));

    strip_original_ = SelectObject(strip_dc_, strip_);
    const RECT all{0, 0, shape.width, height};
    SetDCBrushColor(strip_dc_, panel_colour_);
    FillRect(strip_dc_, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    for (const int left : {1, shape.second}) {
      BitBlt(strip_dc_, left, top, move_width_, band_height, band_dc, 0, 0, SRCCOPY);
    }
    SelectObject(band_dc, band_original);
  } else {
    ReleaseStrip();
  }
  if (band_dc) DeleteDC(band_dc);
  if (band) DeleteObject(band);
}

void MainForm::ReleaseStrip() {
  if (strip_dc_) {
    SelectObject(strip_dc_, strip_original_);
    DeleteDC(strip_dc_);
  }
  if (strip_) DeleteObject(strip_);
  strip_dc_ = nullptr;
  strip_ = nullptr;
  strip_stale_ = true;
  strip_shown_ = -1;
}

bool MainForm::PanelCovered() const {
  const layout::Rect& p = El(textpanel).place;
  const RECT panel{p.left, p.top, p.right, p.bottom};
  for (int i = textpanel + 1; i < MAIN_ELEMENT_COUNT; ++i) {
    const base::QzImage& e = elements()[i];
    if (e.visible && Intersects(e.place, panel)) return true;
  }
  return false;
}

}  // namespace main_ui
