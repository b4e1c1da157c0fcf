// Discovery and binding of plug-in libraries: list a folder, load every ".dll" in list-box
// order, keep the libraries whose get_bsf names the kind, and run the kind's steps once per
// library. The scan is plain logic over ScanPlatform, so the tests drive it with a fake system.
// Runs on the GUI thread only (start-up, folder watchers, settings dialog).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/plugins/plugin_tables.h"

namespace plugins {

// What a scan needs from the system.
class ScanPlatform {
 public:
  virtual ~ScanPlatform() = default;
  // Names of the files in `folder` (which ends in "\"), folders left out, in any order.
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;
  // Null when the library cannot be loaded.
  virtual ModuleHandle Load(const std::string& path) = 0;
  virtual void Release(ModuleHandle lib) = 0;
  virtual bool HasExport(ModuleHandle lib, const char* name) = 0;
  // Calls an export that returns text; nullopt when it is missing or raised, "" for a null text.
  virtual std::optional<std::string> CallText(ModuleHandle lib, const char* name) = 0;
  // Calls an export without arguments; anything it raises is swallowed.
  virtual void CallVoid(ModuleHandle lib, const char* name) = 0;
};

// The settings dialog's plug-in lists; the scans take null while the dialog does not exist.
class PluginListView {
 public:
  virtual ~PluginListView() = default;
  virtual void Clear(Kind kind) = 0;
  virtual void Add(Kind kind, const std::string& file_name) = 0;
  virtual void SelectSkinRow(int row) = 0;
};

// A file the scans consider: its extension, lower-cased, is exactly ".dll".
bool IsPluginFileName(std::string_view file_name);

// Order of a sorted Windows list box: case-insensitive.
bool ListBoxLess(std::string_view a, std::string_view b);

// The already-bound rule: full paths compared trimmed and lower-cased.
bool SamePluginPath(std::string_view a, std::string_view b);

// The names to visit, in list-box order (every file: the ".dll" test comes per file).
std::vector<std::string> ScanOrder(std::vector<std::string> names);

const char* SignatureOf(Kind kind);

// One entry of a folder listing, as far as a rescan cares.
struct FolderEntry {
  std::string name;
  uint64_t size = 0;
  uint64_t write_time = 0;
  bool operator==(const FolderEntry&) const = default;
};

// The part of a folder a scan can react to: its plug-in files, in scan order. Two equal states
// scan alike, so a change elsewhere in the folder (a plug-in writing a file of its own beside
// itself) needs no rescan.
std::vector<FolderEntry> PluginFolderState(std::vector<FolderEntry> entries);

// The three loaders' scans. `folder` gets a final backslash when it lacks one. A kind that
// already holds kMaxSlots libraries skips further new files; the scan goes on with the rest.
void ScanSkinPlugins(ScanPlatform& sys, Tskins_dlls_lib& lib, std::string_view folder,
                     PluginListView* view);
void ScanInputPlugins(ScanPlatform& sys, Tinput_dlls_lib& lib, std::string_view folder,
                      PluginListView* view);
void ScanToolPlugins(ScanPlatform& sys, Ttool_dlls_lib& lib, std::string_view folder,
                     PluginListView* view);

}  // namespace plugins
