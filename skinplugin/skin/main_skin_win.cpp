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

void LoadSheet(MainSkin& skin, layout::SheetId id, const std::optional<std::wstring>& file,
               HMODULE module) {
  const layout::Sheet& sheet = layout::SheetOf(id);
  if (file) {
    skin.sheets[id] = FromFile(*file);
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

void LoadCursors(MainSkin& skin, const SkinFolder& folder, HMODULE module) {
  for (const layout::Cursor& c : layout::kCursors) {
    HCURSOR cursor = nullptr;
    if (const auto file = folder.Find(c.file)) cursor = LoadCursorFromFileW(file->c_str());
    if (!cursor) {
      cursor = static_cast<HCURSOR>(LoadImageW(module, WidenAscii(c.resource).c_str(),
                                               IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
    }
    skin.cursor_owned[c.id] = cursor != nullptr;
    skin.cursors[c.id] = cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW);
  }
}

}  // namespace

MainSkin::~MainSkin() {
  for (size_t i = 0; i < cursors.size(); ++i) {
    if (cursor_owned[i] && cursors[i]) DestroyCursor(cursors[i]);
  }
}

HCURSOR MainSkin::CursorByNumber(int number) const {
  const layout::Cursor* c = layout::FindCursorByNumber(number);
  return c ? cursors[c->id] : nullptr;
}

std::unique_ptr<MainSkin> LoadMainSkin(const std::wstring& folder_path, HMODULE module) {
  auto skin = std::make_unique<MainSkin>();
  const SkinFolder folder(folder_path);
  for (const layout::Sheet& sheet : layout::kSheets) {
    if (sheet.id == layout::SHEET_PLEDIT) continue;
    std::optional<std::wstring> file = folder.Find(sheet.file);
    // A present nums_ex.bmp wins even when it cannot be read: numbers.bmp is only the older
    // skins' name for the same sheet.
    if (sheet.id == layout::SHEET_NUMBERS && !file) file = folder.Find(layout::kNumbersFallbackFile);
    LoadSheet(*skin, sheet.id, file, module);
  }
  LoadCursors(*skin, folder, module);
  skin->volume_knob = KnobPresent(skin->sheet(layout::SHEET_VOLUME).height());
  skin->balance_knob = KnobPresent(skin->sheet(layout::SHEET_BALANCE).height());
  const SkinBitmap& numbers = skin->sheet(layout::SHEET_NUMBERS);
  const DigitSize digit = NumbersDigitSize(numbers.width(), numbers.height());
  skin->digit = {digit.width, digit.height};
  return skin;
}

}  // namespace skin
