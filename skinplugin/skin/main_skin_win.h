// The main window's skin: every sheet it draws from, its cursors and the few facts the layout
// takes from the sheets' sizes. Built whole from a folder by LoadMainSkin and swapped in by the
// window when complete, so a failed load never leaves a half-replaced skin on screen.
//
// Each sheet comes from the folder when the file is there and decodes, else from the built-in
// copy (resource type "result_skins"), else - only if the built-in copy itself is unreadable -
// from a plain sheet of the built-in size. Cursors come from the folder's .cur files, else from
// the built-in cursor resources (BuiltInCursors, shared by every skin).
//
// Ownership: MainSkin owns its bitmaps and the cursors it loaded from its folder (freed with it;
// the window must stop using them first). BuiltInCursors owns the built-in ones.
// Thread: UI thread.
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
  // Cursors from the skin folder, indexed by layout::CursorId; null: the built-in one.
  std::array<HCURSOR, layout::CURSOR_COUNT> cursors{};

  bool volume_knob = false;
  bool balance_knob = false;
  // The sheet the balance bar and knob are cut from: a skin without a balance.bmp of its own
  // but with a volume.bmp has its balance drawn from that volume.bmp, as classic skins expect.
  layout::SheetId balance_sheet = layout::SHEET_BALANCE;
  layout::Size digit{};

  const SkinBitmap& sheet(layout::SheetId id) const { return sheets[id]; }
};

// The built-in cursors, each loaded from the plug-in's resources on first use and kept: they
// are the same for every skin, and loading all 27 would cost more than the rest of a switch.
class BuiltInCursors {
 public:
  explicit BuiltInCursors(HMODULE module) : module_(module) {}
  BuiltInCursors(const BuiltInCursors&) = delete;
  BuiltInCursors& operator=(const BuiltInCursors&) = delete;
  ~BuiltInCursors();

  // The built-in cursor, or the system arrow when the resource cannot be loaded.
  HCURSOR Get(layout::CursorId id);

 private:
  HMODULE module_;
  std::array<HCURSOR, layout::CURSOR_COUNT> cursors_{};
};

// The cursor installed under `number` (5..31): the skin's own, else the built-in one; null for
// a number the table does not know.
HCURSOR CursorByNumber(const MainSkin& skin, BuiltInCursors& built_in, int number);

class FileCache;

// `module` holds the built-in pieces; `just_written`, when given, holds the bytes of files
// just unpacked into `folder`. Never returns null; throws only std::bad_alloc.
std::unique_ptr<MainSkin> LoadMainSkin(const std::wstring& folder, HMODULE module,
                                       const FileCache* just_written = nullptr);

}  // namespace skin
