#include "shell/dialogs/dialog_place.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using dialogs::CentreOver;
using dialogs::PlaceRect;

// A 1024 x 768 screen with a 30-pixel taskbar at the bottom; the classic main window is 275 x 116.
constexpr PlaceRect kWork{0, 0, 1024, 738};

struct Case {
  const char* name;
  int width, height;
  std::optional<PlaceRect> over;
  PlaceRect work;
  int x, y;
};

TEST(DialogPlace, CentredOverTheMainWindowAndKeptInTheWorkArea) {
  const Case cases[] = {
      // 400 x 300 over a 276 x 116 window at (300, 200): both centres at (438, 258).
      {"over the window", 400, 300, PlaceRect{300, 200, 576, 316}, kWork, 238, 108},
      // The window near the bottom-right corner: the dialog stops at the work area's edges.
      {"pushed in from the right and bottom", 400, 300, PlaceRect{900, 600, 1176, 716}, kWork,
       624, 438},
      // The window above a work area that starts under a top taskbar.
      {"pushed down from a top taskbar", 400, 300, PlaceRect{0, 0, 276, 116},
       PlaceRect{0, 40, 1024, 768}, 0, 40},
      // Hidden: the middle of the work area.
      {"hidden window", 400, 300, std::nullopt, kWork, 312, 219},
      // Parked off screen (where a window waits for its first skin) or minimised (-32000).
      {"window off screen", 400, 300, PlaceRect{2048, 1536, 2324, 1652}, kWork, 312, 219},
      {"minimised window", 400, 300, PlaceRect{-32000, -32000, -31840, -31972}, kWork, 312, 219},
      // Only a sliver of the window shows: not enough to be looked for there.
      {"window all but gone", 400, 300, PlaceRect{1000, 300, 1276, 416}, kWork, 312, 219},
      // A second screen to the right with its own work area.
      {"second screen", 400, 300, PlaceRect{1500, 400, 1776, 516}, PlaceRect{1024, 0, 2304, 1024},
       1438, 308},
      // Larger than the work area: the caption stays on screen.
      {"larger than the work area", 1200, 900, PlaceRect{300, 200, 576, 316}, kWork, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto at = CentreOver(c.width, c.height, c.over ? &*c.over : nullptr, c.work);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
  }
}

TEST(DialogPlace, EveryPlaceLiesInsideTheWorkArea) {
  // Main windows at every step across and beyond a screen: the dialog never leaves the work area.
  for (int left = -600; left <= 1400; left += 37) {
    for (int top = -400; top <= 1000; top += 41) {
      const PlaceRect over{left, top, left + 275, top + 116};
      const auto at = CentreOver(500, 420, &over, kWork);
      ASSERT_GE(at.x, 0) << left << "," << top;
      ASSERT_GE(at.y, 0) << left << "," << top;
      ASSERT_LE(at.x + 500, 1024) << left << "," << top;
      ASSERT_LE(at.y + 420, 738) << left << "," << top;
    }
  }
}

}  // namespace
