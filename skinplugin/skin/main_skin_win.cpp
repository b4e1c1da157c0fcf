#include "skinplugin/skin/main_skin_win.h"

#include <vector>

#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_rules.h"

namespace skin {
namespace {

// A quiet grey for a sheet that not even the built-in copy could supply.
constexpr uint32_t kPlainSheetPixel = 0xFF303438;

SkinBitmap FromFile(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, kMaxSkinFileBytes, bytes)) return {};
  return SkinBitmap::Decode(bytes);
}

void LoadSheet(MainSkin& skin, layout::SheetId id, const SkinFolder& folder,
               const std::optional<std::wstring>& file, HMODULE module,
               const FileCache* just_written) {
  const layout::Sheet& sheet = layout::SheetOf(id);
  if (file) {
    const std::vector<uint8_t>* bytes = just_written ? just_written->Find(folder.NameOf(*file)) : nullptr;
    skin.sheets[id] = bytes ? SkinBitmap::Decode(*bytes) : FromFile(*file);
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

// Cursor files must be read now: an archive's folder is gone once the load is over.
void LoadFolderCursors(MainSkin& skin, const SkinFolder& folder) {
  for (const layout::Cursor& c : layout::kCursors) {
    if (const auto file = folder.Find(c.file)) skin.cursors[c.id] = LoadCursorFromFileW(file->c_str());
  }
}

}  // namespace

MainSkin::~MainSkin() {
  for (HCURSOR cursor : cursors) {
    if (cursor) DestroyCursor(cursor);
  }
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
  return cursors_[id] ? cursors_[id] : LoadCursorA(nullptr, IDC_ARROW);
}

HCURSOR CursorByNumber(const MainSkin& skin, BuiltInCursors& built_in, int number) {
  const layout::Cursor* c = layout::FindCursorByNumber(number);
  if (!c) return nullptr;
  return skin.cursors[c->id] ? skin.cursors[c->id] : built_in.Get(c->id);
}

std::unique_ptr<MainSkin> LoadMainSkin(const std::wstring& folder_path, HMODULE module,
                                       const FileCache* just_written) {
  auto skin = std::make_unique<MainSkin>();
  const SkinFolder folder = just_written ? SkinFolder(folder_path, just_written->Names())
                                         : SkinFolder(folder_path);
  for (const layout::Sheet& sheet : layout::kSheets) {
    if (sheet.id == layout::SHEET_PLEDIT) continue;
    std::optional<std::wstring> file = folder.Find(sheet.file);
    // A present nums_ex.bmp wins even when it cannot be read: numbers.bmp is only the older
    // skins' name for the same sheet.
    if (sheet.id == layout::SHEET_NUMBERS && !file) file = folder.Find(layout::kNumbersFallbackFile);
    LoadSheet(*skin, sheet.id, folder, file, module, just_written);
  }
  LoadFolderCursors(*skin, folder);
  skin->volume_knob = KnobPresent(skin->sheet(layout::SHEET_VOLUME).height());
  if (skin->origin[layout::SHEET_BALANCE] != SheetOrigin::kFolder &&
      skin->origin[layout::SHEET_VOLUME] == SheetOrigin::kFolder) {
    skin->balance_sheet = layout::SHEET_VOLUME;
  }
  skin->balance_knob = KnobPresent(skin->sheet(skin->balance_sheet).height());
  const SkinBitmap& numbers = skin->sheet(layout::SHEET_NUMBERS);
  const DigitSize digit = NumbersDigitSize(numbers.width(), numbers.height());
  skin->digit = {digit.width, digit.height};
  return skin;
}

}  // namespace skin
