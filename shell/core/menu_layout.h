// The shell's pop-up menus as data: each row is an item (command id and caption, UTF-8), a
// separator, or a submenu opening (its caption) or closing. The Win32 side builds the menus
// from these rows; the unit tests hold the captions against the design.
#pragma once
#include <cstdint>
#include <span>

namespace shell::menus {

enum class Row : uint8_t { item, separator, submenu, end_submenu };

struct MenuRow {
  Row kind;
  uint16_t id;          // items only
  const char* caption;  // UTF-8; items and submenus
};

std::span<const MenuRow> MainMenu1();
std::span<const MenuRow> ListMenu1();
std::span<const MenuRow> DisMenu1();
std::span<const MenuRow> RwlMenu();   // the main tray icon's menu
std::span<const MenuRow> RwlMenu2();  // the control tray icons' menu

// The submenu "皮肤" of mainMenu1: the skins follow its first two entries.
inline constexpr const char kSkinsSubmenu[] = "皮肤";
inline constexpr int kFirstSkinEntry = 2;

// The side banner's name runs bottom to top with `margin` pixels kept free at each end. The
// font height (pixels) that fits a name `length` pixels long at `font_px` into a menu `height`
// pixels high: `font_px` when it fits, else scaled down (rounded down) to fit; 0 (no name, the
// band alone) when even 6 pixels would not fit.
int BannerFontHeight(int font_px, int length, int height, int margin);

}  // namespace shell::menus
