// Where the song hint goes and what shape it takes: the taskbar's edge, the pointer's x beside
// the notification area, the window's place, width and layout. Plain arithmetic in screen and
// window pixels; hint_form_win.cpp reads the windows and applies the results.
#pragma once
#include <array>
#include <optional>

namespace desktop {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct Point {
  int x = 0, y = 0;
};

// Edge codes of the taskbar.
enum TaskbarEdgeCode : int { kEdgeLeft = 0, kEdgeTop = 1, kEdgeRight = 2, kEdgeBottom = 3 };

// The edge the taskbar rectangle lies on; `previous` for a shape that fits none.
int TaskbarEdgeOf(const Rect& taskbar, int screen_width, int previous);

// The notification area's widths recorded around adding the main tray icon.
struct TrayWidths {
  int before = 0;  // just before the main icon was added
  int after = 0;   // just after
};

// The pointer's x for a notification area `area_width` wide. A narrower area than right after
// the main icon was added (other icons left since) updates `widths` on the top and bottom
// edges. Any other edge code keeps `previous_x`.
int HintPointerX(int edge, int area_width, int screen_width, TrayWidths& widths, int previous_x);

// The hint's top-left corner for its size, the pointer's x and the notification area.
Point HintPosition(int edge, int pointer_x, int hint_width, int hint_height, const Rect& area,
                   int screen_height);

// Fixed design sizes.
inline constexpr int kHintHeight = 145;
inline constexpr int kHintDesignWidth = 348;
inline constexpr int kHintBaseWidth = 280;
inline constexpr int kHintValueLeft = 95;  // left of the three value texts
inline constexpr int kHintCorner = 20;
inline constexpr int kCloseButtonWidth = 25;
inline constexpr int kCloseButtonHeight = 21;
inline constexpr int kBevelLeft = 46;

// The width for a display name and a file name of the given pixel widths.
int HintWidth(int name_width, int file_width);

// Controls of the hint, in the order of the layout's tops.
enum HintControl : int {
  kImage1, kLabel1, kCloseButton, kBevel1, kLabel2, kLabel3, kLabel4, kLabel5, kLabel6, kLabel7,
  kHintControlCount
};

struct HintShape {
  std::array<int, kHintControlCount> tops{};
  Rect rounded;                 // rounded rectangle, kHintCorner corners
  std::array<Point, 3> triangle;  // the pointer
};

// The layout and region for an edge (window coordinates); nullopt for an unknown edge (the
// region stays as it was). `pointer_x` and `window_left` are screen x values.
std::optional<HintShape> ShapeOfHint(int edge, int width, int height, int pointer_x,
                                     int window_left);

// Close button's left and separator's width for a window width.
int CloseButtonLeft(int width);
int BevelWidth(int width);

}  // namespace desktop
