// The scans' system side: folder listing, loading and releasing libraries, and the guarded
// calls the scans make. Also the one place that copies a text a plug-in returns.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "shell/plugins/plugin_scan.h"

namespace plugins {

// Calls the text-returning export `name` and copies the text inside the guard (a bad pointer
// faults there, not later). nullopt when the export is missing or raised; "" for null.
std::optional<std::string> CallTextExport(HMODULE lib, const char* name);

// The files of `folder` with their sizes and last-write times (folders left out).
std::vector<FolderEntry> ListFolderEntries(const std::string& folder);

inline HMODULE AsModule(ModuleHandle h) { return static_cast<HMODULE>(h); }

class WinScanPlatform final : public ScanPlatform {
 public:
  std::vector<std::string> ListFiles(const std::string& folder) override;
  ModuleHandle Load(const std::string& path) override;
  void Release(ModuleHandle lib) override;
  bool HasExport(ModuleHandle lib, const char* name) override;
  std::optional<std::string> CallText(ModuleHandle lib, const char* name) override;
  void CallVoid(ModuleHandle lib, const char* name) override;
};

}  // namespace plugins
