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
  lib.list->ApplySkin(folder, true, just_written);
}

// The first skin brings the playlist window back from where it was parked, shaded when it was
// at the last exit.
void UnparkList(Library& lib) {
  if (!lib.list->parked()) return;
  lib.list->Unpark();
  const base::IniFile& ini = lib.main->ini();
  if (!ini.Exists()) return;
  ini.PrepareForAccess();
  const auto shade = ini.ReadInt(base::kListSection, "is_min_bar");
  if (shade == 1) lib.list->set_shade(true);
  if (shade == 0) lib.list->set_shade(false);
}

}  // namespace

Library& TheLibrary() {
  static Library library = [] {
    Library fresh;
    // Once per load, so that two runs do not shuffle alike.
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    fresh.random.Seed(static_cast<uint32_t>(now.QuadPart) ^ GetTickCount() ^ GetCurrentProcessId());
    return fresh;
  }();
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
  lib.list = playlist_ui::ListForm::Create(ThisModule(), *lib.main, lib.random);
  if (!lib.list) {
    lib.main.reset();
    return;
  }
  lib.main->SetPlaylistWindow(lib.list->hwnd());
  lib.main->SetPlaylist(lib.list.get());
}

void SkinsFree() {
  Library& lib = TheLibrary();
  // The playlist window writes its keys through the main window's INI file: it goes first.
  if (lib.main) {
    lib.main->SetPlaylist(nullptr);
    lib.main->SetPlaylistWindow(nullptr);
  }
  lib.list.reset();
  lib.main.reset();
  // A load that failed half-way may have left unpacked files behind.
  skin::RemoveUnpackFolder(skin::UnpackFolder());
  main_ui::SkinnedWindow::UnregisterClasses(ThisModule());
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
    UnparkList(lib);
    LoadBothWindows(lib, folder, &unpacked.files);
    skin::RemoveUnpackFolder(folder, &unpacked.files);
    return;
  }
  // A folder, or nothing at all: the loaders fill every missing piece from the built-in skin.
  UnparkList(lib);
  LoadBothWindows(lib, path);
}

void ChangeSkins(const std::wstring& folder) {
  Library& lib = TheLibrary();
  if (!WindowsExist()) return;
  ++lib.skin_requests;
  LoadBothWindows(lib, folder);
}

}  // namespace frame
