// The main window's skin: every sheet it draws from, its cursors and the few facts the layout
// takes from the sheets' sizes. Built whole from a skin source by LoadMainSkin and swapped in by the
// window when complete, so a failed load never leaves a half-replaced skin on screen.
//
// Each sheet comes from the skin source when the file is there, decodes and is within its size
// limits, else from the built-in copy (resource type "result_skins"), else - only if the
// built-in copy itself is unreadable - from a plain sheet of the built-in size. Cursors come
// from the skin's .cur files when they pass the checks, else from the built-in cursor
// resources (BuiltInCursors, shared by every skin).
//
// Ownership: MainSkin owns its bitmaps and the cursors it made from the skin's files (freed with it;
// the window must stop using them first). BuiltInCursors owns the built-in ones.
// A skin's cursor files are checked when the skin loads (a refused one is reported then); the
// system cursor is made when the pointer first needs it: most of a skin's cursors are never
// shown in a session, and making them all cost more than the rest of a skin load.
// Thread: UI thread.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_layout.h"

namespace skin {

enum class SheetOrigin : uint8_t { kFolder, kBuiltIn, kPlain };

// One cursor of a skin: the checked image of its .cur file, made into a system cursor on first use.
class SkinCursor {
 public:
  SkinCursor() = default;
  SkinCursor(const SkinCursor&) = delete;
  SkinCursor& operator=(const SkinCursor&) = delete;
  ~SkinCursor() { Reset(); }

  enum class Outcome {
    kTaken,
    kBuiltIn,  // an animated cursor without a usable first frame: the built-in one, unreported
    kRefused,  // a damaged cursor file, for the skin's report
  };
  // Keeps the file's image (an animated cursor's first frame) when it passes the checks;
  // otherwise stays empty.
  Outcome Assign(std::span<const uint8_t> file);
  void Reset();
  bool empty() const { return resource_.empty(); }
  // The system cursor, made on the first call; null when empty or when the system refuses it.
  HCURSOR Get() const;

 private:
  std::vector<uint8_t> resource_;  // the resource form: hot spot, then the file's bitmap
  mutable HCURSOR handle_ = nullptr;
  mutable bool made_ = false;
};

struct MainSkin {
  MainSkin() = default;
  MainSkin(const MainSkin&) = delete;
  MainSkin& operator=(const MainSkin&) = delete;

  // Indexed by layout::SheetId; SHEET_PLEDIT stays empty (the playlist window loads its own).
  std::array<SkinBitmap, layout::SHEET_COUNT> sheets;
  std::array<SheetOrigin, layout::SHEET_COUNT> origin{};
  // Cursors from the skin's files, indexed by layout::CursorId; empty: the built-in one.
  std::array<SkinCursor, layout::CURSOR_COUNT> cursors;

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

class SkinSource;

// `module` holds the built-in pieces. Refused sheets and cursors are added to the source's
// report. Never returns null; throws only std::bad_alloc.
std::unique_ptr<MainSkin> LoadMainSkin(SkinSource& source, HMODULE module);

}  // namespace skin
