/*
 * Puts the Windows API behind the plug-in scans: folders are listed, libraries are loaded and
 * freed under a guard, and exports are found and called by name. CallTextExport is the common path
 * for texts and is used by CallText as well as by callers outside the scan; it copies the text
 * into a string of the shell's own.
 */
#include "shell/plugins/plugin_platform_win.h"

#include <cstring>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"

namespace plugins {
namespace {

// Longer texts from a plug-in are cut: nothing it returns is meant to be this long.
constexpr size_t kMaxPluginText = 64 * 1024;

}  // namespace

std::optional<std::string> CallTextExport(HMODULE lib, const char* name) {
  // get_bsf_fn serves as the type for whichever export is named, so that export has to take no
  // arguments and return a character pointer.
  auto fn = reinterpret_cast<get_bsf_fn>(reinterpret_cast<void*>(plugin::Find(lib, name)));
  if (!fn) return std::nullopt;
  std::string out;
  const bool ok = plugin::Guarded([&] {
    const char* t = fn();
    if (t) out.assign(t, strnlen(t, kMaxPluginText));
  });
  if (!ok) return std::nullopt;
  return out;
}

std::vector<FolderEntry> ListFolderEntries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAA fd;
  // The "*" is simply appended, so the folder has to end in a backslash.
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // Size and time arrive as two 32-bit halves: a high half of 1 and a low half of 5 make
    // 4294967301.
    entries.push_back({fd.cFileName, (uint64_t{fd.nFileSizeHigh} << 32) | fd.nFileSizeLow,
                       (uint64_t{fd.ftLastWriteTime.dwHighDateTime} << 32) |
                           fd.ftLastWriteTime.dwLowDateTime});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return entries;
}

std::vector<std::string> WinScanPlatform::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
  // A folder that is missing or can't be read looks the same to the caller as an empty one.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return names;
}

ModuleHandle WinScanPlatform::Load(const std::string& path) {
  // Stays null when the load fails or the library's start-up code raises.
  HMODULE h = nullptr;
  // The plug-in's own folder is searched for the libraries it depends on.
  plugin::Guarded([&] { h = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH); });
  return h;
}

void WinScanPlatform::Release(ModuleHandle lib) {
  // Unloading can run the plug-in's own detach code, which may raise.
  plugin::Guarded([&] { FreeLibrary(AsModule(lib)); });
}

bool WinScanPlatform::HasExport(ModuleHandle lib, const char* name) {
  return plugin::Has(AsModule(lib), name);
}

std::optional<std::string> WinScanPlatform::CallText(ModuleHandle lib, const char* name) {
  return CallTextExport(AsModule(lib), name);
}

void WinScanPlatform::CallVoid(ModuleHandle lib, const char* name) {
  plugin::Call<void_fn>(AsModule(lib), name);
}

}  // namespace plugins
