// The skin layout's geometry types have no operator==; tests compare them as tuples, which
// GoogleTest also prints readably.
#pragma once
#include <optional>
#include <tuple>
#include <utility>

#include "skinplugin/mainwindow/mw_geometry.h"

namespace main_logic::test {

inline std::tuple<int, int, int, int> Tie(const Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
inline std::pair<int, int> Tie(const Point& p) { return {p.x, p.y}; }
inline std::pair<int, int> Tie(const Size& s) { return {s.width, s.height}; }
inline std::optional<std::pair<int, int>> Tie(const std::optional<Point>& p) {
  if (!p) return std::nullopt;
  return Tie(*p);
}

}  // namespace main_logic::test
