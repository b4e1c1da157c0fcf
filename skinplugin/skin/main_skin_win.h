// The main window's skin: every sheet it draws from, its cursors and the few facts the layout
// takes from the sheets' sizes. Built whole from a folder by LoadMainSkin and swapped in by the
// window when complete, so a failed load never leaves a half-replaced skin on screen.
//
// Each sheet comes from the folder when the file is there and decodes, else from the built-in
// copy (resource type "result_skins"), else - only if the built-in copy itself is unreadable -
// from a plain sheet of the built-in size. Cursors come from the folder's .cur files or the
// built-in cursor resources.
//
// Ownership: MainSkin owns its bitmaps and the cursors it loaded (freed with it; the window must
// stop using them first). Thread: UI thread.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_layout.h"

namespace skin {

enum class SheetOrigin : uint8_t { kFolder, kBuiltIn, kPlain };

struct MainSkin {
  MainSkin() = default;
  MainSkin(const MainSkin&) = delete;
  MainSkin& operator=(const MainSkin&) = delete;
  ~MainSkin();

  // Indexed by layout::SheetId; SHEET_PLEDIT stays empty (the playlist window loads its own).
  std::array<SkinBitmap, layout::SHEET_COUNT> sheets;
  std::array<SheetOrigin, layout::SHEET_COUNT> origin{};
  // Indexed by layout::CursorId.
  std::array<HCURSOR, layout::CURSOR_COUNT> cursors{};
  std::array<bool, layout::CURSOR_COUNT> cursor_owned{};

  bool volume_knob = false;
  bool balance_knob = false;
  layout::Size digit{};

  const SkinBitmap& sheet(layout::SheetId id) const { return sheets[id]; }
  // The cursor installed under `number` (5..31), or null.
  HCURSOR CursorByNumber(int number) const;
};

// `module` holds the built-in pieces. Never returns null; throws only std::bad_alloc.
std::unique_ptr<MainSkin> LoadMainSkin(const std::wstring& folder, HMODULE module);

}  // namespace skin
