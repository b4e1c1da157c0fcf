#include "skinplugin/mainwindow/main_form_win.h"

#include <algorithm>

#include "common/host_protocol.h"
#include "skinplugin/frame/frame_config.h"
#include "skinplugin/frame/host_link_win.h"
#include "skinplugin/mainwindow/mainform_config.h"
#include "skinplugin/mainwindow/volume_balance.h"

namespace mainwindow {
namespace {

namespace layout = skin::layout;
namespace lm = skin::layout::mainwin;

constexpr int kNormalHeight = layout::mainwin::kNormalSize.height;

constexpr std::array<layout::mainwin::Id, 6> kTransportSpots = {lm::PREV, lm::PLAY, lm::PAUSE,
                                                                lm::STOP, lm::NEXT, lm::OPEN};
constexpr std::array<MainElement, 6> kTransportElements = {
    prev_button, play_button, pause_button, stop_button, next_button, open_button};
constexpr std::array<layout::cbuttons::Id, 6> kTransportPieces = {
    layout::cbuttons::PREV_NORMAL, layout::cbuttons::PLAY_NORMAL, layout::cbuttons::PAUSE_NORMAL,
    layout::cbuttons::STOP_NORMAL, layout::cbuttons::NEXT_NORMAL, layout::cbuttons::OPEN_NORMAL};

constexpr std::array<MainElement, 5> kDigitElements = {left_time_img1, left_time_img2,
                                                       left_time_img3, right_time_img1,
                                                       right_time_img2};

COLORREF ColourOr(skin::ColourValue sampled, COLORREF fallback) {
  return sampled == skin::kInvalidColour ? fallback : static_cast<COLORREF>(sampled);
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

}  // namespace

std::unique_ptr<MainForm> MainForm::Create(HINSTANCE instance, frame::IniFile ini) {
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

MainForm::MainForm(HINSTANCE instance, frame::IniFile ini)
    : instance_(instance), ini_(std::move(ini)), built_in_cursors_(instance) {
  elements().resize(MAIN_ELEMENT_COUNT);
  El(pro_button).visible = false;  // no track is loaded
  El(eq_button).visible = false;   // the window has no equaliser
  for (MainElement d : kDigitElements) El(d).visible = false;
  ini_.PrepareForAccess();
  if (ini_.Exists()) {
    playlist_open_ =
        ::mainwin::PlaylistOpenKey(ini_.ReadInt(frame::kMainSection, "is_open_pl"));
    shuffle_ = ::mainwin::ShuffleKey(ini_.ReadInt(frame::kMainSection, "is_open_sj"));
  }
  dock_.docked = true;  // the playlist window starts below the main window
}

MainForm::~MainForm() {
  *alive_ = false;
  try {
    WriteKeys();
  } catch (...) {
  }
  DestroyOwnWindow();  // before the skin and cursors it shows go
}

HCURSOR MainForm::CursorFor(int number) const {
  return skin_ ? skin::CursorByNumber(*skin_, built_in_cursors_, number) : nullptr;
}

void MainForm::LoadSkin(const std::wstring& folder, const skin::FileCache* just_written) {
  std::unique_ptr<skin::MainSkin> fresh = skin::LoadMainSkin(folder, instance_, just_written);
  std::unique_ptr<skin::MainSkin> old = std::move(skin_);
  skin_ = std::move(fresh);
  LayOut();
  const ::mainwin::BalanceReading balance = DrawBalanceRow();
  // The old skin's cursors may be the one on screen: hand the pointer the new one first.
  if (old) {
    POINT p;
    if (GetCursorPos(&p) && WindowFromPoint(p) == hwnd()) {
      SendMessageW(hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    old.reset();
  }
  if (balance.message != 0) {
    const std::shared_ptr<bool> alive = alive_;
    host_link::Send(balance.message, 0, balance.lparam);
    if (!*alive) return;
  }
  if (!IsWindowVisible(hwnd())) {
    FirstShow();
    ShowWindow(hwnd(), SW_SHOW);
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
}

void MainForm::LayOut() {
  const skin::MainSkin& s = *skin_;
  const skin::SkinBitmap& main = s.sheet(layout::SHEET_MAIN);

  // Window and background.
  normal_width_ = main.width();
  normal_height_ = kNormalHeight;
  const int height = shade_ ? layout::shade::kSize.height : kNormalHeight;
  RECT bounds;
  GetWindowRect(hwnd(), &bounds);
  if (bounds.right - bounds.left != normal_width_ || bounds.bottom - bounds.top != height) {
    SetWindowPos(hwnd(), nullptr, 0, 0, normal_width_, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  El(main_img).place = {0, 0, main.width(), kNormalHeight};
  El(main_img).Show(layout::SHEET_MAIN, {0, 0, main.width(), main.height()});
  El(textpanel).PlaceAt(lm::PlacementOf(lm::TEXT_PANEL));
  panel_colour_ = ColourOr(main.ReadPixel(layout::kPanelColourSampleMain.x,
                                          layout::kPanelColourSampleMain.y),
                           panel_colour_);

  AssignCursors();
  LayOutTitleBar();

  for (size_t i = 0; i < kTransportElements.size(); ++i) {
    El(kTransportElements[i]).PlaceAt(lm::PlacementOf(kTransportSpots[i]));
    El(kTransportElements[i]).Show(layout::SHEET_CBUTTONS,
                                   layout::cbuttons::RectOf(kTransportPieces[i]));
  }

  El(eq_button).PlaceAt(lm::PlacementOf(lm::EQ));
  El(pl_button).PlaceAt(lm::PlacementOf(lm::PL));
  El(xh_button).PlaceAt(lm::PlacementOf(lm::REPEAT));
  El(sj_button).PlaceAt(lm::PlacementOf(lm::SHUFFLE));
  DrawToggles();

  // Position bar; its knob keeps its left and stays hidden until a track plays.
  const layout::Placement posbar = lm::PlacementOf(lm::POSBAR);
  El(pro).PlaceAt(posbar);
  El(pro).Show(layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::BACKGROUND));
  El(pro_button).PlaceAt({posbar.left + pos_offset_, posbar.top, lm::kPosKnob.width,
                          lm::kPosKnob.height});
  El(pro_button).Show(layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::KNOB_NORMAL));

  // Volume: the bar is as wide as the sheet.
  const skin::SkinBitmap& volume = s.sheet(layout::SHEET_VOLUME);
  layout::Placement vol = lm::PlacementOf(lm::VOLUME);
  vol.width = volume.width();
  El(vol_pro).PlaceAt(vol);
  const int vol_travel = std::max(0, vol.width - lm::kSliderKnob.width);
  if (vol_offset_ < 0) vol_offset_ = vol_travel;  // a first start plays at full volume
  vol_offset_ = std::max(vol_offset_, 0);         // a knob left of the bar comes back to it
  El(vol_pro_button).PlaceAt({vol.left + vol_offset_, vol.top + lm::kSliderKnobDrop,
                              lm::kSliderKnob.width, lm::kSliderKnob.height});
  El(vol_pro_button).Show(layout::SHEET_VOLUME,
                          layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect);
  El(vol_pro_button).visible = s.volume_knob;
  DrawVolumeRow();

  // Balance.
  const layout::Placement bal = lm::PlacementOf(lm::BALANCE);
  El(bal_pro).PlaceAt(bal);
  if (bal_offset_ < 0) bal_offset_ = bal.width / 2 - lm::kSliderKnob.width / 2;
  El(bal_pro_button).PlaceAt({bal.left + bal_offset_, bal.top + lm::kSliderKnobDrop,
                              lm::kSliderKnob.width, lm::kSliderKnob.height});
  El(bal_pro_button).Show(layout::SHEET_BALANCE,
                          layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect);
  El(bal_pro_button).visible = s.balance_knob;

  // Time digits: placed for this skin's digit size, hidden until a track plays.
  for (int i = 0; i < lm::kTimeDigits; ++i) {
    El(kDigitElements[i]).PlaceAt(lm::TimeDigit(i, s.digit));
  }

  const skin::SkinBitmap& playpaus = s.sheet(layout::SHEET_PLAYPAUS);
  layout::Placement state = lm::PlacementOf(lm::STATE);
  state.height = playpaus.height();
  El(zt_img).PlaceAt(state);
  El(zt_img).Show(layout::SHEET_PLAYPAUS,
                  layout::playpaus::RectOf(layout::playpaus::STOP, playpaus.height()));

  El(mono_left_img).PlaceAt(lm::PlacementOf(lm::MONO));
  El(mono_left_img).Show(layout::SHEET_MONOSTER,
                         layout::monoster::RectOf(layout::monoster::MONO_DARK));
  El(mono_right_img).PlaceAt(lm::PlacementOf(lm::STEREO));
  El(mono_right_img).Show(layout::SHEET_MONOSTER,
                          layout::monoster::RectOf(layout::monoster::STEREO_DARK));

  font_colour_ = ColourOr(s.sheet(layout::SHEET_TEXT).ReadPixel(layout::text::kFontColourSample.x,
                                                                layout::text::kFontColourSample.y),
                          font_colour_);
  // The built-in numbers sheet is only 9 rows high, so this sample misses it and the colour of
  // main.bmp stays; the playlist skin sets the panel's final colour after this loader.
  panel_colour_ = ColourOr(s.sheet(layout::SHEET_NUMBERS)
                               .ReadPixel(layout::kPanelColourSampleNumbers.x,
                                          layout::kPanelColourSampleNumbers.y),
                           panel_colour_);
}

void MainForm::LayOutTitleBar() {
  El(skins_caption_img).PlaceAt(lm::PlacementOf(lm::CAPTION));
  const struct {
    MainElement element;
    layout::mainwin::Id spot;
    layout::titlebar::Id normal;
  } buttons[] = {
      {caption_button1, lm::MENU_BUTTON, layout::titlebar::MENU_NORMAL},
      {caption_button2, lm::MIN_BUTTON, layout::titlebar::MIN_NORMAL},
      {caption_button3, lm::SHADE_BUTTON, layout::titlebar::SHADE_NORMAL},
      {caption_button4, lm::CLOSE_BUTTON, layout::titlebar::CLOSE_NORMAL},
  };
  for (const auto& b : buttons) {
    El(b.element).PlaceAt(lm::PlacementOf(b.spot));
    El(b.element).Show(layout::SHEET_TITLEBAR, layout::titlebar::RectOf(b.normal));
  }
  DrawTitle();
}

void MainForm::DrawTitle() {
  El(skins_caption_img).Show(layout::SHEET_TITLEBAR,
                             layout::titlebar::RectOf(active_ ? layout::titlebar::TITLE_ACTIVE
                                                              : layout::titlebar::TITLE_INACTIVE));
  // The inactive title has no buttons: they show only while the window is active.
  for (MainElement b : {caption_button1, caption_button2, caption_button3, caption_button4}) {
    El(b).visible = active_;
  }
}

void MainForm::DrawToggles() {
  namespace sr = layout::shufrep;
  El(eq_button).Show(layout::SHEET_SHUFREP, sr::RectOf(sr::Look(sr::EQ_ON, false, false)));
  El(pl_button).Show(layout::SHEET_SHUFREP,
                     sr::RectOf(sr::Look(sr::PL_ON, playlist_open_, false)));
  El(xh_button).Show(layout::SHEET_SHUFREP, sr::RectOf(sr::Look(sr::REPEAT_ON, loop_, false)));
  El(sj_button).Show(layout::SHEET_SHUFREP,
                     sr::RectOf(sr::Look(sr::SHUFFLE_ON, shuffle_, false)));
}

void MainForm::DrawVolumeRow() {
  const int width = El(vol_pro).place.Width();
  const int row = ::mainwin::VolumeRow(vol_offset_, {width, lm::kSliderKnob.width});
  El(vol_pro).Show(layout::SHEET_VOLUME, layout::slider::VolumeRow(row, width));
}

::mainwin::BalanceReading MainForm::DrawBalanceRow() {
  const ::mainwin::BalanceReading reading =
      ::mainwin::ClassifyBalance(bal_offset_, {El(bal_pro).place.Width(), lm::kSliderKnob.width});
  El(bal_pro).Show(layout::SHEET_BALANCE, layout::slider::BalanceRow(reading.row));
  return reading;
}

void MainForm::AssignCursors() {
  const auto number = [](layout::CursorId id) { return layout::kCursors[id].number; };
  const int normal = number(layout::CUR_NORMAL);
  for (MainElement e : {main_img, prev_button, play_button, pause_button, stop_button,
                        next_button, open_button, eq_button, pl_button, mono_right_img,
                        mono_left_img, sj_button, xh_button, left_time_img1, left_time_img2,
                        left_time_img3, right_time_img1, right_time_img2, zt_img}) {
    El(e).cursor = normal;
  }
  El(caption_button4).cursor = number(layout::CUR_CLOSE);
  El(caption_button1).cursor = number(layout::CUR_MAINMENU);
  El(caption_button2).cursor = number(layout::CUR_MIN);
  El(caption_button3).cursor = number(layout::CUR_WINBUT);
  El(pro).cursor = El(pro_button).cursor = number(layout::CUR_POSBAR);
  El(textpanel).cursor = number(layout::CUR_SONGNAME);
  El(skins_caption_img).cursor =
      number(shade_ ? layout::CUR_WSNORMAL : layout::CUR_TITLEBAR);
  El(bal_pro).cursor = El(bal_pro_button).cursor = number(layout::CUR_VOLBAL);
  El(vol_pro).cursor = El(vol_pro_button).cursor = number(layout::CUR_VOLBAR);
}

void MainForm::FirstShow() {
  shown_once_ = true;
  ini_.PrepareForAccess();
  ::mainwin::FirstShowInput in;
  in.file_exists = ini_.Exists();
  if (in.file_exists) {
    in.main = {ini_.ReadInt(frame::kMainSection, "top"), ini_.ReadInt(frame::kMainSection, "left"),
               ini_.ReadInt(frame::kMainSection, "vol"),
               ini_.ReadInt(frame::kMainSection, "is_min_bar")};
    in.winmap = {ini_.ReadInt(frame::kMoveSection, "wz_id"),
                 ini_.ReadInt(frame::kMoveSection, "wz"),
                 ini_.ReadInt(frame::kMoveSection, "is_wz")};
  }
  in.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT main_rect;
  GetWindowRect(hwnd(), &main_rect);
  in.main_bounds = {main_rect.left, main_rect.top, main_rect.right, main_rect.bottom};
  RECT list_rect{};
  if (playlist_) GetWindowRect(playlist_, &list_rect);
  in.playlist = {list_rect.left, list_rect.top};
  in.volume = {El(vol_pro).place.Width(), lm::kSliderKnob.width};
  in.dock = dock_;

  const ::mainwin::FirstShowResult r = ::mainwin::FirstShowing(in);
  SetWindowPos(hwnd(), nullptr, r.main.x, r.main.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (playlist_) {
    SetWindowPos(playlist_, nullptr, r.playlist.x, r.playlist.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (r.volume_offset) {
    vol_offset_ = *r.volume_offset;
    El(vol_pro_button).place.left = El(vol_pro).place.left + vol_offset_;
    El(vol_pro_button).place.right = El(vol_pro_button).place.left + lm::kSliderKnob.width;
    DrawVolumeRow();
  }
  shade_key_ = r.shade;
  dock_ = r.dock;
}

void MainForm::WriteKeys() const {
  ini_.PrepareForAccess();
  // Place, volume, shade and docking were only read if the window was ever shown; before
  // that the stored values are still the user's and must not be replaced by the parked place.
  if (shown_once_) {
    RECT r;
    GetWindowRect(hwnd(), &r);
    ini_.WriteInt(frame::kMainSection, "top", r.top);
    ini_.WriteInt(frame::kMainSection, "left", r.left);
    ini_.WriteInt(frame::kMainSection, "vol", vol_offset_);
    ini_.WriteInt(frame::kMainSection, "is_min_bar", shade_ || shade_key_ ? 1 : 0);
  }
  ini_.WriteInt(frame::kMainSection, "is_open_pl", playlist_open_ ? 1 : 0);
  ini_.WriteInt(frame::kMainSection, "is_open_sj", shuffle_ ? 1 : 0);
  if (shown_once_) {
    ini_.WriteInt(frame::kMoveSection, "wz_id", dock_.side);
    ini_.WriteInt(frame::kMoveSection, "wz", dock_.offset);
    ini_.WriteInt(frame::kMoveSection, "is_wz", dock_.docked ? 1 : 0);
  }
}

void MainForm::OnActivate(bool active) {
  if (active == active_) return;
  active_ = active;
  if (!skin_) return;
  DrawTitle();
  Invalidate();
}

LRESULT MainForm::OnQueryElement(WPARAM which, LPARAM rect) const {
  if (which >= MAIN_ELEMENT_COUNT) return -1;
  const frame::QzImage& e = elements()[which];
  if (auto* out = reinterpret_cast<RECT*>(rect)) {
    *out = {e.place.left, e.place.top, e.place.right, e.place.bottom};
  }
  return e.visible ? 1 : 0;
}

LRESULT MainForm::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case kMsgQueryElement:
      return OnQueryElement(wparam, lparam);
    case WM_CLOSE:
      // Closing belongs to the shell: it frees the plug-in, which destroys this window.
      host_link::Send(host::HM_CLOSE);
      return 0;
    default:
      return SkinnedWindow::OnMessage(message, wparam, lparam);
  }
}

void MainForm::Paint(HDC dc, const RECT& client) {
  if (!skin_) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  HDC sheet_dc = CreateCompatibleDC(dc);
  const HGDIOBJ original = SelectObject(sheet_dc, skin_->sheet(layout::SHEET_MAIN).handle());
  SetStretchBltMode(dc, COLORONCOLOR);
  for (int i = 0; i < MAIN_ELEMENT_COUNT; ++i) {
    const frame::QzImage& e = elements()[i];
    if (!e.visible) continue;
    if (i == textpanel) {
      HBRUSH brush = CreateSolidBrush(panel_colour_);
      const RECT r{e.place.left, e.place.top, e.place.right, e.place.bottom};
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      continue;
    }
    if (e.sheet < 0 || e.sheet >= layout::SHEET_COUNT) continue;
    const skin::SkinBitmap& sheet = skin_->sheets[e.sheet];
    layout::Rect src, dst;
    if (!sheet.valid() ||
        !ClipPiece(e.source, e.place, sheet.width(), sheet.height(), src, dst))
      continue;
    SelectObject(sheet_dc, sheet.handle());
    StretchBlt(dc, dst.left, dst.top, dst.Width(), dst.Height(), sheet_dc, src.left, src.top,
               src.Width(), src.Height(), SRCCOPY);
  }
  SelectObject(sheet_dc, original);
  DeleteDC(sheet_dc);
}

}  // namespace mainwindow
