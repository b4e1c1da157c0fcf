// The owner-drawn look of the shell's pop-up menus: a vertical side banner with the product's
// name in bold white, a light body, the chosen item on a blue bar, drawn check marks, submenu
// arrows and separators. Apply() turns every item of a menu tree owner-drawn (again after the
// tree changed); the host window forwards WM_MEASUREITEM and WM_DRAWITEM. Texts are measured,
// banner heights summed and fonts made only when a menu first shows: measuring loads the
// menu font's glyphs (a CJK font of megabytes), which a start without a menu never needs.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <utility>

namespace shell {

class MenuStyle {
 public:
  MenuStyle() = default;
  ~MenuStyle();
  MenuStyle(const MenuStyle&) = delete;
  MenuStyle& operator=(const MenuStyle&) = delete;

  void Apply(HMENU menu);
  // True when the item was one of ours.
  bool Measure(MEASUREITEMSTRUCT* m);
  bool Draw(const DRAWITEMSTRUCT* d);

 private:
  struct Item {
    HMENU menu = nullptr;
    std::wstring text;
    bool separator = false;
    bool submenu = false;
    bool measured = false;
    SIZE size{};  // once measured
  };
  void MakeFonts();
  SIZE ItemSize(Item& item);
  int MenuHeight(HMENU menu);
  Item* Of(ULONG_PTR data) const;

  std::map<std::pair<HMENU, UINT>, Item> items_;  // by menu and position
  std::map<HMENU, int> heights_;                    // whole menu, for the banner; once drawn
  HFONT font_ = nullptr;
  HFONT banner_font_ = nullptr;
};

}  // namespace shell
