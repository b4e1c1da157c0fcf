// The owner-drawn look of the shell's pop-up menus: a vertical side banner with the product's
// name in bold white, a light body, the chosen item on a blue bar, drawn check marks, submenu
// arrows and separators. Apply() turns every item of a menu tree owner-drawn (again after the
// tree changed); the host window forwards WM_MEASUREITEM and WM_DRAWITEM.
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
    SIZE size{};  // measured when the text was taken
  };
  void MakeFonts();
  SIZE ItemSize(const Item& item);
  Item* Of(ULONG_PTR data) const;

  std::map<std::pair<HMENU, UINT>, Item> items_;  // by menu and position
  std::map<HMENU, int> heights_;                    // whole menu, for the banner
  HFONT font_ = nullptr;
  HFONT banner_font_ = nullptr;
};

}  // namespace shell
