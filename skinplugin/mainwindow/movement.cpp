/*
 * Computes window positions for a drag and the piece placement and hit areas of shade mode. Each
 * move tries the playlist window's edges first, then the work area's, and records the outcome in
 * the DockState it returns. That state must be carried into the next move and into EndDrag, which
 * turns a snap into docking. While docked, the stored side and offset place the playlist window
 * from the main window's new position.
 */
#include "skinplugin/mainwindow/movement.h"

#include <cstdlib>
#include <utility>

namespace main_logic {

namespace {

bool Near(int a, int b) { return std::abs(a - b) <= kSnapDistance; }

// Stick one axis to a pair of edges: the near edge first, then the far one.
int StickTo(int start, int size, int low_edge, int high_edge) {
  // The low edge wins when both are within reach. On edges 0 and 1920 with size 275, a start of
  // 1640 ends at 1915 and becomes 1645.
  if (Near(start, low_edge)) return low_edge;
  if (Near(start + size, high_edge)) return high_edge - size;
  return start;
}

namespace layout = skin::layout;
namespace lm = skin::layout::mainwin;
namespace ls = skin::layout::shade;

constexpr std::array<Button, ls::HIT_COUNT> kShadeHitButtons = {
    Button::Prev, Button::Play, Button::Pause, Button::Stop, Button::Next, Button::Open};
static_assert(ls::HIT_PREV == 0 && ls::HIT_OPEN == 5, "hit areas in transport order");

int CursorNumber(layout::CursorId id) { return layout::kCursors[id].number; }

}  // namespace

MoveResult MoveWithSnap(const MoveInput& in, const DockState& dock) {
  const int w = in.main.Width();
  const int h = in.main.Height();
  // Pointer and grab are window-relative, so their difference is the distance still to move: left
  // 100, grab 30, pointer 42 gives 112.
  const int nl = in.main.left + in.pointer.x - in.grab.x;
  const int nt = in.main.top + in.pointer.y - in.grab.y;
  MoveResult r{{nl, nt}, dock, std::nullopt};

  // A docked playlist window moves along, so it is no snap target. Near a corner the side tests
  // win over above and below, because they run first.
  if (in.playlist_visible && !dock.docked) {
    const Rect& pl = in.playlist;
    const bool v_overlap = nt + h >= pl.top && nt <= pl.bottom;
    const bool h_overlap = nl + w >= pl.left && nl <= pl.right;
    int side = 0;
    if (Near(nl + w, pl.left) && v_overlap) {
      side = kDockRight;
      r.main = {pl.left - w, StickTo(nt, h, pl.top, pl.bottom)};
    } else if (Near(nl, pl.right) && v_overlap) {
      side = kDockLeft;
      r.main = {pl.right, StickTo(nt, h, pl.top, pl.bottom)};
    } else if (Near(nt + h, pl.top) && h_overlap) {
      side = kDockBelow;
      r.main = {StickTo(nl, w, pl.left, pl.right), pl.top - h};
    } else if (Near(nt, pl.bottom) && h_overlap) {
      side = kDockAbove;
      r.main = {StickTo(nl, w, pl.left, pl.right), pl.bottom};
    }
    if (side != 0) {
      r.dock.side = side;
      // Measured after sticking, so DockedPlaylistPosition can invert it: main top 120 and
      // playlist top 100 store 20, and 120 - 20 gives 100 back.
      r.dock.offset = side <= kDockLeft ? r.main.y - pl.top : r.main.x - pl.left;
      r.dock.snapped = true;
      return r;
    }
  }

  // Pulling away clears the snap, or the release would still dock.
  r.dock.snapped = false;
  const Rect& wa = in.work_area;
  r.main = {StickTo(nl, w, wa.left, wa.right), StickTo(nt, h, wa.top, wa.bottom)};
  if (r.dock.docked) {
    r.playlist = DockedPlaylistPosition(r.dock, RectAt(r.main.x, r.main.y, w, h),
                                        {in.playlist.Width(), in.playlist.Height()});
  }
  return r;
}

DockState EndDrag(DockState dock) {
  // MoveWithSnap clears snapped while docked, so copying it unconditionally would undock on every
  // release.
  if (!dock.docked) dock.docked = dock.snapped;
  return dock;
}

std::optional<Point> DockedPlaylistPosition(const DockState& dock, const Rect& main,
                                            Size playlist) {
  switch (dock.side) {
    case kDockRight: return Point{main.right, main.top - dock.offset};
    case kDockLeft: return Point{main.left - playlist.width, main.top - dock.offset};
    case kDockBelow: return Point{main.left - dock.offset, main.bottom};
    case kDockAbove: return Point{main.left - dock.offset, main.top - playlist.height};
    default: return std::nullopt;
  }
}

MainLayout LayoutFor(bool shade, int normal_width, int digit_w, int digit_h) {
  MainLayout l;
  if (shade) {
    l.window = ls::kSize;
    for (int i = 0; i < lm::kTimeDigits; ++i) {
      // Relies on the digit ids following MIN1 consecutively.
      l.digits[i] = ls::PlacementOf(static_cast<ls::Id>(ls::MIN1 + i)).AsRect();
    }
    l.caption = ls::PlacementOf(ls::TITLE).AsRect();
    l.position_bar = ls::PlacementOf(ls::POSBAR).AsRect();
    l.position_knob = {ls::kKnobWidth, l.position_bar.Height()};
    l.caption_cursor = CursorNumber(layout::CUR_WSNORMAL);
  } else {
    l.window = {normal_width, lm::kNormalSize.height};
    for (int i = 0; i < lm::kTimeDigits; ++i) {
      l.digits[i] = lm::TimeDigit(i, {digit_w, digit_h}).AsRect();
    }
    l.caption = lm::PlacementOf(lm::CAPTION).AsRect();
    l.position_bar = lm::PlacementOf(lm::POSBAR).AsRect();
    l.position_knob = lm::kPosKnob;
    l.caption_cursor = CursorNumber(layout::CUR_TITLEBAR);
  }
  return l;
}

std::optional<Button> ShadeHitArea(Point p) {
  const ls::HitId hit = ls::HitAt(p);
  // HIT_COUNT means no area was hit and would index one past the table's end.
  if (hit == ls::HIT_COUNT) return std::nullopt;
  return kShadeHitButtons[hit];
}

}  // namespace main_logic
