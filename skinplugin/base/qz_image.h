// Tqz_image: the picture element every skinned part of Vexillo's windows is made of.
//
// An element is data kept by its window, not a child window: a place in client pixels, whether
// it shows, the piece of a skin sheet it shows (stretched to its place), the cursor it wants and
// two events, mouse enter and mouse leave. The window paints all of its elements in one pass
// and routes the pointer through HoverTracker, so enter/leave follow the topmost visible element
// under the pointer, as they would with one child control per element.
//
// Ownership: the window owns its elements; callbacks must not outlive it.
// Thread: the window's thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "skinplugin/skin/skin_layout.h"

namespace base {

using skin::layout::Placement;
using skin::layout::Point;
using skin::layout::Rect;

struct QzImage {
  Rect place{};  // client pixels
  bool visible = true;
  int sheet = -1;  // the window's own numbering of its skin sheets; -1 shows nothing
  Rect source{};   // piece of that sheet, stretched to `place`
  int cursor = 0;  // number in the window's cursor table; 0 leaves the window's own
  std::function<void()> on_mouse_enter;
  std::function<void()> on_mouse_leave;

  void Show(int sheet_index, const Rect& piece) {
    sheet = sheet_index;
    source = piece;
  }
  void PlaceAt(const Placement& at) { place = at.AsRect(); }
};

// The topmost (last) visible element under the point, or -1.
inline int HitTest(std::span<const QzImage> elements, int32_t x, int32_t y) {
  for (size_t i = elements.size(); i-- > 0;) {
    if (elements[i].visible && elements[i].place.Contains({x, y})) return static_cast<int>(i);
  }
  return -1;
}

// Raises mouse-enter and mouse-leave as the pointer moves over a window's elements.
class HoverTracker {
 public:
  // The pointer is at (x, y) in client pixels.
  void Move(std::span<QzImage> elements, int32_t x, int32_t y) {
    Switch(elements, HitTest(elements, x, y));
  }
  // The pointer left the window.
  void Leave(std::span<QzImage> elements) { Switch(elements, -1); }
  int current() const { return current_; }

 private:
  void Switch(std::span<QzImage> elements, int next) {
    if (next == current_) return;
    const int previous = current_;
    current_ = next;
    if (previous >= 0 && previous < static_cast<int>(elements.size()) &&
        elements[previous].on_mouse_leave)
      elements[previous].on_mouse_leave();
    if (next >= 0 && elements[next].on_mouse_enter) elements[next].on_mouse_enter();
  }

  int current_ = -1;
};

}  // namespace base
