#include "skinplugin/frame/library_win.h"

#include "skinplugin/base/ini_file_win.h"
#include "skinplugin/base/plugin_config.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_win.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace frame {
namespace {

// Main window, then the playlist window from the same folder (steps shared by every load).
// The main window's load talks to the shell, which may call any export meanwhile - even
// skins_free - so the windows are looked at again after it.
void LoadBothWindows(Library& lib, const std::wstring& folder,
                     const skin::FileCache* just_written = nullptr) {
  lib.main->LoadSkin(folder, just_written);
  if (!WindowsExist()) return;
  lib.list->LowerBeforeReload();
  lib.list->ApplySkin(folder, true);
}

}  // namespace

Library& TheLibrary() {
  static Library library;
  return library;
}

HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

bool WindowsExist() {
  const Library& lib = TheLibrary();
  return lib.main && lib.list;
}

void SkinsCreate() {
  Library& lib = TheLibrary();
  if (lib.main || lib.list) return;
  lib.main = main_ui::MainForm::Create(ThisModule(), base::IniFile::ForHostProgram());
  if (!lib.main) return;
  lib.list = ListForm::Create(ThisModule(), lib.main->hwnd());
  if (!lib.list) {
    lib.main.reset();
    return;
  }
  lib.playlist = std::make_unique<main_logic::InterimPlaylist>(lib.random);
  lib.main->SetPlaylistWindow(lib.list->hwnd());
  lib.main->SetPlaylist(lib.playlist.get());
}

void SkinsFree() {
  Library& lib = TheLibrary();
  lib.list.reset();
  lib.main.reset();
  lib.playlist.reset();
  // A load that failed half-way may have left unpacked files behind.
  skin::RemoveUnpackFolder(skin::UnpackFolder());
  main_ui::SkinnedWindow::UnregisterClasses(ThisModule());
  UnregisterListClass(ThisModule());
}

void LoadSkinSource(const std::wstring& path) {
  Library& lib = TheLibrary();
  if (!WindowsExist()) return;
  const uint32_t request = ++lib.skin_requests;
  if (skin::IsExistingFile(path)) {
    const std::wstring folder = skin::UnpackFolder();
    if (!skin::PrepareUnpackFolder(folder)) return;
    const skin::UnpackResult unpacked = skin::UnpackArchive(path, folder);
    // Like an archive reader that is not unattended: the user hears of a damaged archive, and
    // the load goes on with whatever came out of it.
    if (!unpacked.ok()) skin::ReportUnpackProblems(lib.main->hwnd(), path, unpacked);
    // While the box was up the shell may have freed us, or asked for another skin, which then
    // used (and removed) the unpacking folder: the later request wins.
    // (Loads nest: any later one has finished by now, so the folder is ours to remove.)
    if (!WindowsExist() || request != lib.skin_requests) {
      skin::RemoveUnpackFolder(folder);
      return;
    }
    if (lib.list->parked()) {
      lib.list->Unpark();
      const base::IniFile& ini = lib.main->ini();
      if (ini.Exists()) {
        ini.PrepareForAccess();
        const auto shade = ini.ReadInt(base::kListSection, "is_min_bar");
        if (shade == 1) lib.list->set_shade(true);
        if (shade == 0) lib.list->set_shade(false);
      }
    }
    LoadBothWindows(lib, folder, &unpacked.files);
    skin::RemoveUnpackFolder(folder, &unpacked.files);
    return;
  }
  // A folder, or nothing at all: the loaders fill every missing piece from the built-in skin.
  lib.list->Unpark();
  LoadBothWindows(lib, path);
}

void ChangeSkins(const std::wstring& folder) {
  Library& lib = TheLibrary();
  if (!WindowsExist()) return;
  ++lib.skin_requests;
  LoadBothWindows(lib, folder);
}

}  // namespace frame
