#include "skinplugin/frame/library_win.h"

#include "skinplugin/base/ini_file_win.h"
#include "skinplugin/base/plugin_config.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_win.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace frame {
namespace {

// Main window, then the playlist window from the same source (steps shared by every load).
// The main window's load talks to the shell, which may call any export meanwhile - even
// skins_free - so the windows are looked at again after it.
void LoadBothWindows(Library& lib, skin::SkinSource& source) {
  lib.main->LoadSkin(source);
  if (!WindowsExist()) return;
  lib.list->LowerBeforeReload();
  lib.list->ApplySkin(source, true);
}

// The end of every load, however it went: the user always gets a main window (the built-in
// skin when the load stopped before one was shown) and hears once what went wrong - unless a
// later request took over meanwhile, whose skin is the one on screen.
void FinishLoad(Library& lib, const std::wstring& path, uint32_t request,
                const skin::SkinReport& report) {
  if (!WindowsExist()) return;
  if (!IsWindowVisible(lib.main->hwnd())) {
    try {
      skin::SkinSource built_in;
      LoadBothWindows(lib, built_in);
    } catch (...) {
    }
  }
  if (!WindowsExist() || request != lib.skin_requests) return;
  skin::ReportSkinProblems(lib.main->hwnd(), path, report);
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
  lib.playlist = std::make_unique<::main_logic::InterimPlaylist>(lib.random);
  lib.main->SetPlaylistWindow(lib.list->hwnd());
  lib.main->SetPlaylist(lib.playlist.get());
}

void SkinsFree() {
  Library& lib = TheLibrary();
  lib.list.reset();
  lib.main.reset();
  lib.playlist.reset();
  main_ui::SkinnedWindow::UnregisterClasses(ThisModule());
  UnregisterListClass(ThisModule());
}

void LoadSkinSource(const std::wstring& path) {
  Library& lib = TheLibrary();
  if (!WindowsExist()) return;
  const uint32_t request = ++lib.skin_requests;
  skin::SkinSource source;
  try {
    if (skin::IsExistingFile(path)) {
      // Like an archive reader that is not unattended: the user hears of a damaged archive
      // (at the end, with anything else that went wrong), and the load goes on with whatever
      // came out of it.
      source = skin::SkinSource::Archive(path);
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
    } else {
      // A folder, or nothing at all: the loaders fill every missing piece from the built-in
      // skin.
      source = skin::SkinSource::Folder(path);
      lib.list->Unpark();
    }
    LoadBothWindows(lib, source);
  } catch (...) {
    source.report().load_failed = true;
  }
  FinishLoad(lib, path, request, source.report());
}

void ChangeSkins(const std::wstring& folder) {
  Library& lib = TheLibrary();
  if (!WindowsExist()) return;
  const uint32_t request = ++lib.skin_requests;
  skin::SkinSource source;
  try {
    source = skin::SkinSource::Folder(folder);
    LoadBothWindows(lib, source);
  } catch (...) {
    source.report().load_failed = true;
  }
  FinishLoad(lib, folder, request, source.report());
}

}  // namespace frame
