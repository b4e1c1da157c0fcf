/*
 * Win32 menus are built here from the row tables, and single entries are then changed by command
 * id. Build fills the handles that the other methods work on, and those methods skip a null
 * handle, so calls before Build or after Destroy do nothing. Check marks live in the menus
 * themselves, except for the on-top item's, which is kept aside while that item is taken out.
 */
#include "shell/core/menus_win.h"

#include <vector>

#include "common/text_codec_win.h"
#include "shell/core/command_ids.h"
#include "shell/core/menu_layout.h"

namespace shell {
namespace {

// The top of the stack is the menu now receiving rows, and the bottom is the root that is
// returned. The caller owns the root; submenus are destroyed along with it.
HMENU BuildPopup(std::span<const menus::MenuRow> rows, HMENU* skins) {
  std::vector<HMENU> stack{CreatePopupMenu()};
  for (const menus::MenuRow& row : rows) {
    HMENU at = stack.back();
    switch (row.kind) {
      case menus::Row::item:
        AppendMenuW(at, MF_STRING, row.id, codec::Utf8ToWide(row.caption).c_str());
        break;
      case menus::Row::separator:
        AppendMenuW(at, MF_SEPARATOR, 0, nullptr);
        break;
      case menus::Row::submenu: {
        HMENU sub = CreatePopupMenu();
        AppendMenuW(at, MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                    codec::Utf8ToWide(row.caption).c_str());
        if (skins && std::string_view(row.caption) == menus::kSkinsSubmenu) *skins = sub;
        stack.push_back(sub);
        break;
      }
      case menus::Row::end_submenu:
        stack.pop_back();
        break;
    }
  }
  return stack.front();
}

}  // namespace

void ShellMenus::Build() {
  mainMenu1 = BuildPopup(menus::MainMenu1(), &skins);
  listMenu1 = BuildPopup(menus::ListMenu1(), nullptr);
  disMenu1 = BuildPopup(menus::DisMenu1(), nullptr);
  rwl_menu = BuildPopup(menus::RwlMenu(), nullptr);
  rwl_menu2 = BuildPopup(menus::RwlMenu2(), nullptr);
}

void ShellMenus::Destroy() {
  // Goes through pointers to the members so that each handle can be cleared, which makes a second
  // call harmless. The skins handle is only cleared, as it was destroyed with mainMenu1.
  for (HMENU* m : {&mainMenu1, &listMenu1, &disMenu1, &rwl_menu, &rwl_menu2}) {
    if (*m) DestroyMenu(*m);
    *m = nullptr;
  }
  skins = nullptr;
}

void ShellMenus::Check(UINT id, bool on) const {
  for (HMENU m : {mainMenu1, listMenu1, disMenu1, rwl_menu, rwl_menu2})
    if (m) CheckMenuItem(m, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

bool ShellMenus::IsChecked(UINT id) const {
  for (HMENU m : {mainMenu1, listMenu1, disMenu1, rwl_menu, rwl_menu2}) {
    if (!m) continue;
    const UINT state = GetMenuState(m, id, MF_BYCOMMAND);
    // The "not found" value has all bits set, so it must be ruled out before testing MF_CHECKED.
    // The first menu that holds the id decides.
    if (state != static_cast<UINT>(-1)) return (state & MF_CHECKED) != 0;
  }
  return false;
}

void ShellMenus::ShowDisOnTop(bool show) {
  if (!disMenu1) return;
  const bool shown = GetMenuState(disMenu1, cmd::kDisOnTop, MF_BYCOMMAND) != static_cast<UINT>(-1);
  if (show == shown) return;
  // The item sits after "关于本软件...." and its separator, with a separator of its own below.
  constexpr UINT kAt = 2;
  // Entries put back are plain strings until the style's Apply runs on the menu again.
  if (show) {
    const bool checked = on_top_checked_;
    InsertMenuW(disMenu1, kAt, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : 0),
                cmd::kDisOnTop, codec::Utf8ToWide("总在最上层").c_str());
    InsertMenuW(disMenu1, kAt + 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  } else {
    on_top_checked_ = (GetMenuState(disMenu1, cmd::kDisOnTop, MF_BYCOMMAND) & MF_CHECKED) != 0;
    // The lower entry goes first, since removing the item would move the separator up to its
    // position.
    DeleteMenu(disMenu1, kAt + 1, MF_BYPOSITION);
    DeleteMenu(disMenu1, kAt, MF_BYPOSITION);
  }
}

}  // namespace shell
