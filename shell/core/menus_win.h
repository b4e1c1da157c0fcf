// The host window's pop-up menus: mainMenu1, listMenu1, disMenu1 and the skins submenu of
// mainMenu1, built from menu_layout.h, with their owner-drawn style.
#pragma once
#include <windows.h>

#include "shell/core/menu_style_win.h"

namespace shell {

struct ShellMenus {
  HMENU mainMenu1 = nullptr;
  HMENU listMenu1 = nullptr;
  HMENU disMenu1 = nullptr;
  HMENU rwl_menu = nullptr;   // main tray icon
  HMENU rwl_menu2 = nullptr;  // control tray icons
  HMENU skins = nullptr;  // "皮肤" of mainMenu1
  MenuStyle style;

  void Build();
  void Destroy();
  // Sets or clears the check mark of the item with command id `id` anywhere in the menus.
  void Check(UINT id, bool on) const;
  bool IsChecked(UINT id) const;
  // Shows "总在最上层" and the separator below it, or takes them out of disMenu1.
  void ShowDisOnTop(bool show);

 private:
  bool on_top_checked_ = false;  // while the item is taken out
};

}  // namespace shell
