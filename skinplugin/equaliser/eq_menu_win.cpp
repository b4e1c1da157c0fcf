// The PRESETS button's menu and the preset files: the library beside the INI file (the
// built-in set until the user saves one), single preset files, and the per-file store.
#include "skinplugin/equaliser/eq_form_win.h"
// After windows.h, which it needs.
#include <commdlg.h>

#include <iterator>

#include "common/text_codec_win.h"
#include "skinplugin/equaliser/eq_sprites.h"
#include "skinplugin/playlist/list_files_win.h"

namespace equaliser_ui {
namespace {

constexpr wchar_t kLibraryFile[] = L"equaliser.q1";
constexpr wchar_t kAutoFile[] = L"equaliser_auto.txt";
constexpr size_t kMaxPresetFileBytes = 1 << 20;

// TrackPopupMenu returns one of these and uses 0 for no choice, so no id may be 0. A preset's id
// is its base plus its index: entry 5 loads as 0x105 and deletes as 0x1005. Load ids have room for
// 0xF00 = 3840 entries before they reach kDeleteFirst.
enum MenuId : UINT {
  kLoadFirst = 0x100,        // + library index
  kDeleteFirst = 0x1000,     // + library index
  kLoadFile = 0x2000,
  kSavePreset,
  kSaveFile,
  kSaveAuto,
  kDeleteAuto,
  kReset,
};

// Gives nothing when the file cannot be opened, is larger than kMaxPresetFileBytes or yields fewer
// bytes than its size. An empty file is a success with an empty vector, so callers must still
// check the content.
std::optional<std::vector<uint8_t>> ReadSmallFile(const std::wstring& path) {
  const HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(f, &size) && size.QuadPart >= 0 &&
      static_cast<uint64_t>(size.QuadPart) <= kMaxPresetFileBytes) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    // A short read counts as failure, because the rest of the vector would be zeros that look like
    // preset data.
    if (!bytes.empty() && (!ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size())) {
      CloseHandle(f);
      return std::nullopt;
    }
  } else {
    CloseHandle(f);
    return std::nullopt;
  }
  CloseHandle(f);
  return bytes;
}

std::wstring Wide(const std::string& ansi) { return codec::AnsiToWide(ansi); }

// The name prompt: a small dialog made in memory (the plug-in ships no dialog resources).
struct NamePrompt {
  std::wstring title;
  std::wstring text;
};

constexpr int kEditId = 100;

// The prompt's pointer arrives as the lparam of WM_INITDIALOG and is kept in DWLP_USER for later
// messages. It points to a local of AskName, which stays alive because the dialog is modal.
INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      auto* prompt = reinterpret_cast<NamePrompt*>(lparam);
      SetWindowTextW(dialog, prompt->title.c_str());
      // 200 characters and the ending zero fit the 256-character buffer read at IDOK, so typed
      // text is not cut there.
      SendDlgItemMessageW(dialog, kEditId, EM_LIMITTEXT, 200, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        auto* prompt = reinterpret_cast<NamePrompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
        wchar_t buffer[256] = {};
        GetDlgItemTextW(dialog, kEditId, buffer, 256);
        prompt->text = buffer;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

// Appends one dialog item (DLGITEMTEMPLATE, class by atom, empty text) to `t`, DWORD-aligned.
void AddItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id,
             WORD atom, const wchar_t* text) {
  // An item must start on a DWORD boundary, which is an even count of WORDs. In AskName the header
  // takes 26, so the edit field needs no filler; its 13 WORDs end at 39, so the OK button gets
  // one.
  if (t.size() % 2) t.push_back(0);
  DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
  const WORD* w = reinterpret_cast<const WORD*>(&item);
  t.insert(t.end(), w, w + sizeof item / sizeof(WORD));
  t.push_back(0xFFFF);
  t.push_back(atom);
  for (const wchar_t* c = text; *c; ++c) t.push_back(static_cast<WORD>(*c));
  t.push_back(0);
  t.push_back(0);  // no creation data
}

}  // namespace

// An unreadable file or a foreign header gives the built-in set, but a valid file with no records
// gives an empty library: a user who deleted every preset does not get the built-in ones back.
// Without an auto file auto_store_ stays as it was.
void EqForm::LoadLibrary() {
  const std::wstring path = FileBesideIni(kLibraryFile);
  const auto bytes = ReadSmallFile(path);
  const auto presets = bytes ? equaliser::ReadPresetFile(*bytes) : std::nullopt;
  library_ = presets ? *presets : equaliser::BuiltInPresets();
  if (const auto text = ReadSmallFile(FileBesideIni(kAutoFile)))
    auto_store_ = equaliser::AutoStore::Parse(std::string(text->begin(), text->end()));
}

// The file holds slider steps, so gains can shift slightly when loaded again: 10 tenths becomes
// byte 29, which reads back as 11. library_ itself keeps the exact tenths until then.
void EqForm::SaveLibrary() const {
  playlist_ui::ReplaceFile(FileBesideIni(kLibraryFile), equaliser::WritePresetFile(library_));
}

void EqForm::SaveAutoStore() const {
  playlist_ui::ReplaceFile(FileBesideIni(kAutoFile), auto_store_.Serialize());
}

// Applies only the first preset and ignores its name, so a whole library file is accepted too. On
// false SetGains has not been called.
bool EqForm::LoadEqfFile(const std::wstring& path) {
  const auto bytes = ReadSmallFile(path);
  if (!bytes) return false;
  const auto presets = equaliser::ReadPresetFile(*bytes);
  if (!presets || presets->empty()) return false;
  SetGains(presets->front().gains);
  return true;
}

bool EqForm::SaveEqfFile(const std::wstring& path) const {
  equaliser::Preset p{"Entry1", state_.gains};
  return playlist_ui::ReplaceFile(path, equaliser::WritePresetFile(std::span(&p, 1)));
}

// Cancel, an empty field and a dialog that could not be created all return nothing, so callers
// need just one test.
std::optional<std::string> EqForm::AskName(const std::wstring& title) const {
  std::vector<WORD> t;
  // The 3 is the item count and must match the AddItem calls below. DS_SETFONT promises a font
  // size and face name after the title, so both have to be pushed.
  DLGTEMPLATE head{DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
                   0, 3, 0, 0, 180, 52};
  const WORD* w = reinterpret_cast<const WORD*>(&head);
  t.insert(t.end(), w, w + sizeof head / sizeof(WORD));
  t.push_back(0);  // no menu
  t.push_back(0);  // default class
  t.push_back(0);  // no title (set at init)
  t.push_back(9);  // font size
  for (const wchar_t* c = L"MS Shell Dlg"; *c; ++c) t.push_back(static_cast<WORD>(*c));
  t.push_back(0);
  // The edit field comes first because the dialog gives the initial focus to its first tab stop.
  // 0x0081 is the edit class, 0x0080 the button class.
  AddItem(t, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 166, 14, kEditId, 0x0081, L"");
  AddItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 68, 30, 50, 14, IDOK, 0x0080, L"OK");
  AddItem(t, BS_PUSHBUTTON | WS_TABSTOP, 123, 30, 50, 14, IDCANCEL, 0x0080, L"Cancel");
  if (t.size() % 2) t.push_back(0);
  NamePrompt prompt{title, {}};
  const INT_PTR r = DialogBoxIndirectParamW(instance_, reinterpret_cast<DLGTEMPLATE*>(t.data()),
                                            hwnd(), NameProc, reinterpret_cast<LPARAM>(&prompt));
  if (r != IDOK || prompt.text.empty()) return std::nullopt;
  return codec::WideToAnsi(prompt.text);
}

// Builds the menu afresh on each call, waits for a choice, then acts on it. The ids carry library_
// indexes, so they hold only for the library the menu was built from.
void EqForm::OpenPresetsMenu() {
  const HMENU menu = CreatePopupMenu();
  const HMENU load = CreatePopupMenu(), save = CreatePopupMenu(), remove = CreatePopupMenu();
  const HMENU load_presets = CreatePopupMenu(), remove_presets = CreatePopupMenu();
  for (size_t i = 0; i < library_.size(); ++i) {
    const std::wstring name = Wide(library_[i].name);
    AppendMenuW(load_presets, MF_STRING, kLoadFirst + i, name.c_str());
    AppendMenuW(remove_presets, MF_STRING, kDeleteFirst + i, name.c_str());
  }
  // These are the flags to add: MF_GRAYED when there is nothing to act on, 0 otherwise.
  const UINT has_presets = library_.empty() ? MF_GRAYED : 0;
  const UINT has_playing = playing_.empty() ? MF_GRAYED : 0;
  AppendMenuW(load, MF_POPUP | has_presets, reinterpret_cast<UINT_PTR>(load_presets), L"Preset");
  AppendMenuW(load, MF_STRING, kLoadFile, L"From .eqf file...");
  AppendMenuW(save, MF_STRING, kSavePreset, L"Preset...");
  AppendMenuW(save, MF_STRING | has_playing, kSaveAuto, L"Auto-load preset for this file");
  AppendMenuW(save, MF_STRING, kSaveFile, L"To .eqf file...");
  AppendMenuW(remove, MF_POPUP | has_presets, reinterpret_cast<UINT_PTR>(remove_presets), L"Preset");
  AppendMenuW(remove, MF_STRING | has_playing, kDeleteAuto, L"Auto-load preset for this file");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(load), L"Load");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(save), L"Save");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(remove), L"Delete");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kReset, L"Reset to flat");

  const auto at = equaliser::sprites::PlaceOf(equaliser::sprites::PRESETS_BUTTON);
  POINT p{at.left, at.bottom};
  ClientToScreen(hwnd(), &p);
  // A menu of a window that is not in front would not close when the user clicks elsewhere.
  SetForegroundWindow(hwnd());
  // TPM_RETURNCMD makes the call wait and return the chosen id, 0 for a dismissed menu;
  // TPM_NONOTIFY keeps the window from being sent messages about the choice.
  const UINT id = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                 p.x, p.y, 0, hwnd(), nullptr);
  DestroyMenu(menu);  // with its submenus
  if (id == 0) return;

  if (id >= kLoadFirst && id < kLoadFirst + library_.size()) {
    SetGains(library_[id - kLoadFirst].gains);
  } else if (id >= kDeleteFirst && id < kDeleteFirst + library_.size()) {
    // Later presets move down one index. Saving writes out what remains, so that a deleted
    // built-in preset does not return at the next LoadLibrary.
    library_.erase(library_.begin() + (id - kDeleteFirst));
    SaveLibrary();
  } else if (id == kReset) {
    SetGains(Gains{});
  } else if (id == kSavePreset) {
    if (const auto name = AskName(L"Save preset")) {
      equaliser::StorePreset(library_, {*name, state_.gains});
      SaveLibrary();
    }
  } else if (id == kSaveAuto && !playing_.empty()) {
    // playing_ was tested again for this branch, since the greyed state dates from before the
    // menu's message loop ran.
    auto_store_.Set(playing_, state_.gains);
    SaveAutoStore();
  } else if (id == kDeleteAuto && !playing_.empty()) {
    if (auto_store_.Remove(playing_)) SaveAutoStore();
  } else if (id == kLoadFile || id == kSaveFile) {
    wchar_t file[MAX_PATH * 2] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    // Pairs of label and pattern, each ended by a zero. The list needs a second zero at its end,
    // which the literal's own terminator supplies.
    ofn.lpstrFilter = L"Equaliser presets (*.eqf)\0*.eqf\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = static_cast<DWORD>(std::size(file));
    ofn.lpstrDefExt = L"eqf";
    if (id == kLoadFile) {
      ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
      if (GetOpenFileNameW(&ofn)) LoadEqfFile(file);
    } else {
      ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
      if (GetSaveFileNameW(&ofn)) SaveEqfFile(file);
    }
  }
}

}  // namespace equaliser_ui
