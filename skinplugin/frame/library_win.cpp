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
  if (lib.eq) lib.eq->ApplySkin(source);
}

constexpr UINT_PTR kNoticeTimer = 0x5E23;

// The damaged-skin message, once the message loop runs again: a load at start-up (or from a
// menu) finishes first, so the shell goes on to open and play its file meanwhile. Owned by the
// main window, so it stays above it.
void CALLBACK ShowPendingNotice(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  Library& lib = TheLibrary();
  if (!WindowsExist() || lib.main->hwnd() != window || lib.pending_notice.empty()) return;
  const std::wstring text = std::move(lib.pending_notice);
  lib.pending_notice.clear();
  if (lib.pending_request != lib.skin_requests) return;  // another skin is on screen now
  UINT style = MB_OK | MB_ICONWARNING | MB_SETFOREGROUND;
  if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) style |= MB_TOPMOST;
  MessageBoxW(window, text.c_str(), L"\x63D0\x793A\x4FE1\x606F", style);  // 提示信息
}

void ReportLater(Library& lib, const std::wstring& path, uint32_t request,
                 const skin::SkinReport& report) {
  const std::wstring text = skin::SkinProblemText(path, report);
  if (text.empty() || !lib.notices.FirstTime(path, skin::StampOf(path), text)) return;
  lib.pending_notice = text;
  lib.pending_request = request;
  SetTimer(lib.main->hwnd(), kNoticeTimer, 0, ShowPendingNotice);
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
  ReportLater(lib, path, request, report);
}

// The first skin brings the playlist window back from where it was parked, shaded when it was
// at the last exit.
void UnparkList(Library& lib) {
  if (!lib.list->parked()) return;
  lib.list->Unpark();
  const base::IniFile& ini = lib.main->ini();
  if (!ini.PrepareForAccess()) return;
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
  lib.eq = equaliser_ui::EqForm::Create(ThisModule(), lib.main->ini(), lib.main->hwnd(),
                                       lib.main->hwnd(), lib.list->hwnd());
  lib.main->SetEqualiser(lib.eq.get());
}

void SkinsFree() {
  Library& lib = TheLibrary();
  // The playlist window writes its keys through the main window's INI file: it goes first.
  if (lib.main) {
    lib.main->SetEqualiser(nullptr);
    lib.main->SetPlaylist(nullptr);
    lib.main->SetPlaylistWindow(nullptr);
  }
  lib.eq.reset();
  lib.list.reset();
  lib.main.reset();
  // A new start of the windows is a new start of the player: its skin is told about again.
  lib.notices = skin::NoticeMemory();
  lib.pending_notice.clear();
  main_ui::SkinnedWindow::UnregisterClasses(ThisModule());
}

void LoadSkinSource(const std::wstring& path) {
  Library& lib = TheLibrary();
  if (!WindowsExist()) return;
  const uint32_t request = ++lib.skin_requests;
  skin::SkinSource source;
  try {
    if (path.empty()) {
      // The built-in skin (the skins menu's 默认皮肤): no folder is looked at, not even the
      // current one.
      UnparkList(lib);
    } else if (skin::IsExistingFile(path)) {
      // Like an archive reader that is not unattended: the user hears of a damaged archive
      // (at the end, with anything else that went wrong), and the load goes on with whatever
      // came out of it.
      source = skin::SkinSource::Archive(path);
      UnparkList(lib);
    } else {
      // A folder, or nothing at all: the loaders fill every missing piece from the built-in
      // skin.
      source = skin::SkinSource::Folder(path);
      UnparkList(lib);
    }
    LoadBothWindows(lib, source);
  } catch (...) {
    source.report().load_failed = true;
  }
  // The windows are up: the archive's remaining files are checked for the report only.
  try {
    source.CheckUnread();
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
