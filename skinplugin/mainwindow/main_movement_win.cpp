// Moving the main window: the drag with its snapping and docking, the docked playlist window
// following, and the two layouts of shade mode.
#include <algorithm>

#include "skinplugin/mainwindow/main_form_win.h"

namespace main_ui {
namespace {

namespace layout = skin::layout;

main_logic::Rect BoundsOf(HWND window) {
  RECT r{};
  if (window) GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

main_logic::Rect WorkArea() {
  RECT r{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) {
    r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return {r.left, r.top, r.right, r.bottom};
}

constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

void MainForm::DragWindow(POINT pointer) {
  main_logic::MoveInput in;
  in.main = BoundsOf(hwnd());
  in.playlist = BoundsOf(playlist_);
  in.playlist_visible = playlist_ && IsWindowVisible(playlist_);
  in.grab = {grab_.x, grab_.y};
  in.pointer = {pointer.x, pointer.y};
  in.work_area = WorkArea();
  const main_logic::MoveResult r = main_logic::MoveWithSnap(in, dock_);
  dock_ = r.dock;
  if (r.main.x != in.main.left || r.main.y != in.main.top) {
    SetWindowPos(hwnd(), nullptr, r.main.x, r.main.y, 0, 0, kMoveOnly);
  }
  if (r.playlist && playlist_) {
    SetWindowPos(playlist_, nullptr, r.playlist->x, r.playlist->y, 0, 0, kMoveOnly);
  }
  if (eq_) eq_->FollowDocked();
}

void MainForm::ToggleShade(bool resnap) {
  shade_ = !shade_;
  ApplyModeLayout();
  if (!resnap) return;
  // The shade button re-snaps the new size once, as a drag that does not move: the work area
  // and the playlist window pull it in, and a docked playlist window follows.
  POINT p;
  if (!GetCursorPos(&p) || !ScreenToClient(hwnd(), &p)) p = {0, 0};
  const bool was_moving = moving_;
  moving_ = true;
  grab_ = p;
  DragWindow(p);
  moving_ = was_moving;
}

void MainForm::ApplyModeLayout() {
  const main_logic::MainLayout l =
      main_logic::LayoutFor(shade_, normal_width_, digit_.width, digit_.height);
  SetWindowPos(hwnd(), nullptr, 0, 0, l.window.width, l.window.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < layout::mainwin::kTimeDigits; ++i) {
    El(static_cast<MainElement>(left_time_img1 + i)).place = l.digits[i];
  }
  El(skins_caption_img).place = l.caption;
  El(skins_caption_img).cursor = l.caption_cursor;
  DrawTitle();

  El(pro).place = l.position_bar;
  if (shade_) {
    El(pro).Show(layout::SHEET_TITLEBAR, layout::titlebar::RectOf(layout::titlebar::SHADED_POSBAR));
  } else {
    El(pro).Show(layout::SHEET_POSBAR, layout::posbar::RectOf(layout::posbar::BACKGROUND));
  }
  El(pro_button).place = main_logic::RectAt(l.position_bar.left, l.position_bar.top,
                                           l.position_knob.width, l.position_knob.height);
  const main_logic::SliderGeometry bar = PositionGeometry();
  PlaceKnob(TrackLoaded()
                ? main_logic::PositionKnobOffset(display_.last_position, display_.last_length,
                                                bar.bar_width, bar.knob_width)
                : std::clamp(pos_offset_, 0, bar.Travel()));
  DrawKnob(false);
  // The digits keep which of them show; their pictures come from the new mode's font.
  DrawDigits(false);
  UpdateScrollTimer();
  Invalidate();
}

}  // namespace main_ui
