/*
 * Builds a whole MainSkin from a skin source and later hands out its cursors. Sheets are loaded
 * first, each falling back from the skin's file to the built-in resource to a plain fill; the knob
 * flags and digit size are read off the finished sheets, so they have to come after. Cursors take
 * two stages: loading checks the file and keeps its bytes, and the first lookup makes the system
 * handle, with the built-in cursors behind it.
 */
#include "skinplugin/skin/main_skin_win.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "skinplugin/skin/cursor_file.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_rules.h"
#include "skinplugin/skin/skin_source_win.h"

namespace skin {
namespace {

// A quiet grey for a sheet that not even the built-in copy could supply.
constexpr uint32_t kPlainSheetPixel = 0xFF303438;

void LoadSheet(MainSkin& skin, layout::SheetId id, SkinSource& source,
               std::optional<std::string_view> file, HMODULE module) {
  const layout::Sheet& sheet = layout::SheetOf(id);
  if (file) {
    skin.sheets[id] = source.DecodeSheet(id, *file);
    // Set before the result is known: when decoding fails, the built-in path below overwrites it,
    // so kFolder stays only on a sheet that really came from the skin.
    skin.origin[id] = SheetOrigin::kFolder;
    if (skin.sheets[id].valid()) return;
  }
  skin.sheets[id] = SkinBitmap::Decode(SkinResource(module, sheet.resource));
  skin.origin[id] = SheetOrigin::kBuiltIn;
  if (skin.sheets[id].valid()) return;
  skin.sheets[id] = SkinBitmap::Filled(sheet.size.width, sheet.size.height, kPlainSheetPixel);
  skin.origin[id] = SheetOrigin::kPlain;
}

std::wstring WidenAscii(const char* s) { return std::wstring(s, s + strlen(s)); }

void LoadSkinCursors(MainSkin& skin, SkinSource& source) {
  std::vector<uint8_t> bytes;
  for (const layout::Cursor& c : layout::kCursors) {
    // A file that cannot be read leaves its cursor empty without a report; only one that was read
    // and then refused is reported.
    if (!source.Read(c.file, bytes)) continue;
    if (skin.cursors[c.id].Assign(bytes) == SkinCursor::Outcome::kRefused)
      source.report().pieces.push_back({PieceProblem::kCursorRefused, c.file});
  }
}

}  // namespace

SkinCursor::Outcome SkinCursor::Assign(std::span<const uint8_t> file) {
  // Emptying first means that both failing returns below leave no trace of the previous cursor.
  Reset();
  CursorImage image;
  const int wanted = GetSystemMetrics(SM_CXCURSOR);
  if (IsAnimatedCursor(file)) {
    if (ValidateAnimatedCursor(file, wanted, image) != CursorError::kNone) return Outcome::kBuiltIn;
  } else if (ValidateCursor(file, wanted, image) != CursorError::kNone) {
    return Outcome::kRefused;
  }
  // The resource form of a cursor image: its hot spot, then the bitmap as the file holds it.
  resource_.resize(4 + image.size);
  // Both values go low byte first: a hot spot of (10, 20) becomes the bytes 10, 0, 20, 0.
  resource_[0] = image.hot_x & 0xFF, resource_[1] = image.hot_x >> 8;
  resource_[2] = image.hot_y & 0xFF, resource_[3] = image.hot_y >> 8;
  std::memcpy(resource_.data() + 4, file.data() + image.offset, image.size);
  return Outcome::kTaken;
}

void SkinCursor::Reset() {
  if (handle_) DestroyCursor(handle_);
  handle_ = nullptr;
  // Left true, this would keep Get from making a handle for the next image assigned.
  made_ = false;
  resource_.clear();
  resource_.shrink_to_fit();
}

HCURSOR SkinCursor::Get() const {
  if (!made_ && !resource_.empty()) {
    // Set before the call, so an image the system refuses is tried once and not again at each
    // lookup.
    made_ = true;
    // FALSE asks for a cursor, which is why the bytes must begin with the hot spot. Zero width and
    // height with LR_DEFAULTSIZE give the system cursor size.
    handle_ = reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(
        const_cast<uint8_t*>(resource_.data()), static_cast<DWORD>(resource_.size()), FALSE,
        0x00030000, 0, 0, LR_DEFAULTSIZE | LR_DEFAULTCOLOR));
  }
  return handle_;
}

BuiltInCursors::~BuiltInCursors() {
  for (HCURSOR cursor : cursors_) {
    if (cursor) DestroyCursor(cursor);
  }
}

HCURSOR BuiltInCursors::Get(layout::CursorId id) {
  if (!cursors_[id]) {
    cursors_[id] = static_cast<HCURSOR>(LoadImageW(module_,
                                                   WidenAscii(layout::kCursors[id].resource).c_str(),
                                                   IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
  }
  // The arrow is shared by the system and is not stored in the array, so the destructor does not
  // destroy it. The slot stays null and the next call tries the resource again.
  return cursors_[id] ? cursors_[id] : LoadCursorA(nullptr, IDC_ARROW);
}

HCURSOR CursorByNumber(const MainSkin& skin, BuiltInCursors& built_in, int number) {
  const layout::Cursor* c = layout::FindCursorByNumber(number);
  if (!c) return nullptr;
  // Null both for a skin without this cursor and for an image the system refused; either way the
  // built-in one is used.
  HCURSOR own = skin.cursors[c->id].Get();
  return own ? own : built_in.Get(c->id);
}

std::unique_ptr<MainSkin> LoadMainSkin(SkinSource& source, HMODULE module) {
  auto skin = std::make_unique<MainSkin>();
  for (const layout::Sheet& sheet : layout::kSheets) {
    if (sheet.id == layout::SHEET_PLEDIT) continue;
    std::optional<std::string_view> file;
    if (source.Has(sheet.file)) file = sheet.file;
    // A present nums_ex.bmp wins even when it cannot be read: numbers.bmp is only the older
    // skins' name for the same sheet.
    if (sheet.id == layout::SHEET_NUMBERS && !file && source.Has(layout::kNumbersFallbackFile))
      file = layout::kNumbersFallbackFile;
    LoadSheet(*skin, sheet.id, source, file, module);
  }
  LoadSkinCursors(*skin, source);
  skin->volume_knob = KnobPresent(skin->sheet(layout::SHEET_VOLUME).height());
  if (skin->origin[layout::SHEET_BALANCE] != SheetOrigin::kFolder &&
      skin->origin[layout::SHEET_VOLUME] == SheetOrigin::kFolder) {
    skin->balance_sheet = layout::SHEET_VOLUME;
  }
  // Read after the choice above, since the knob must be judged by the height of the sheet the
  // balance is really drawn from.
  skin->balance_knob = KnobPresent(skin->sheet(skin->balance_sheet).height());
  const SkinBitmap& numbers = skin->sheet(layout::SHEET_NUMBERS);
  const DigitSize digit = NumbersDigitSize(numbers.width(), numbers.height());
  skin->digit = {digit.width, digit.height};
  return skin;
}

}  // namespace skin
