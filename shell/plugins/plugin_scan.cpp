/*
 * Finds plug-in libraries in a folder and binds those whose get_bsf answers with the signature of
 * the wanted kind. The three public scans share one loop; each passes in its lists, its rule for a
 * raising get_bsf and a callback that runs once a file has its slot. The path list only grows, so
 * a repeated scan keeps earlier slots and binds new files after them.
 */
#include "shell/plugins/plugin_scan.h"

#include <algorithm>

#include "common/host_protocol.h"
#include "shell/core/ansi_text.h"

namespace plugins {
namespace {

// What differs between the three kinds, seen by the common scan.
struct KindSteps {
  Kind kind;
  // References, so the scan writes into the caller's library record; a slot is the index into both
  // lists.
  std::vector<std::string>& paths;
  std::array<ModuleHandle, kMaxSlots>& handles;
  // A raising get_bsf reads as an empty signature, except for decoders, where it abandons
  // the file (and the library stays loaded, unbound).
  bool raising_signature_is_empty;
};

// A slot is taken only once its path is in paths. Until then handles[slot] holds a mere candidate,
// which the next file's handle overwrites.
template <typename BoundStep>
void Scan(ScanPlatform& sys, const KindSteps& k, std::string_view folder, PluginListView* view,
          BoundStep bound) {
  if (view) {
    // A failure in the list view must not keep the plug-ins from being scanned.
    try {
      view->Clear(k.kind);
    } catch (...) {
    }
  }
  const std::string dir = text::WithBackslash(folder);
  for (const std::string& name : ScanOrder(sys.ListFiles(dir))) {
    try {
      if (!IsPluginFileName(name)) continue;
      const std::string path = dir + name;
      // Keeps a repeated scan from loading a bound file again; it is only listed anew, because the
      // view was cleared above.
      const bool known = std::any_of(k.paths.begin(), k.paths.end(), [&](const std::string& p) {
        return SamePluginPath(p, path);
      });
      if (known) {
        if (view) view->Add(k.kind, name);
        continue;
      }
      const size_t slot = k.paths.size();
      // Goes on instead of ending the loop: with all slots taken, bound files further down still
      // get their row in the view.
      if (slot >= static_cast<size_t>(kMaxSlots)) continue;
      k.handles[slot] = nullptr;
      ModuleHandle h = sys.Load(path);
      k.handles[slot] = h;
      if (!h) continue;
      if (!sys.HasExport(h, "get_bsf")) {
        sys.Release(h);
        k.handles[slot] = nullptr;
        continue;
      }
      std::optional<std::string> sig = sys.CallText(h, "get_bsf");
      if (!sig) {
        if (!k.raising_signature_is_empty) continue;
        sig = std::string();
      }
      if (*sig != SignatureOf(k.kind)) {
        sys.Release(h);
        k.handles[slot] = nullptr;
        continue;
      }
      k.paths.push_back(path);
      bound(slot, name, h);
    } catch (...) {
      // This file is abandoned; the scan goes on.
    }
  }
}

}  // namespace

bool IsPluginFileName(std::string_view file_name) {
  return text::Lower(text::ExtensionOf(file_name)) == ".dll";
}

bool ListBoxLess(std::string_view a, std::string_view b) {
  return text::Lower(a) < text::Lower(b);
}

// Compares the texts, not the files: a relative and a full path to the same library count as
// different.
bool SamePluginPath(std::string_view a, std::string_view b) {
  return text::Lower(text::Trim(a)) == text::Lower(text::Trim(b));
}

// The sort is stable, so names that differ only in case keep the order in which they came.
std::vector<std::string> ScanOrder(std::vector<std::string> names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return ListBoxLess(a, b); });
  return names;
}

// Sorting frees the result from the order in which the system lists files, so two states can be
// compared entry by entry.
std::vector<FolderEntry> PluginFolderState(std::vector<FolderEntry> entries) {
  std::erase_if(entries, [](const FolderEntry& e) { return !IsPluginFileName(e.name); });
  std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return ListBoxLess(a.name, b.name);
  });
  return entries;
}

const char* SignatureOf(Kind kind) {
  switch (kind) {
    case Kind::skin:
      return host::kSkinSignature;
    case Kind::decoder:
      return host::kDecoderSignature;
    case Kind::tool:
      return host::kToolSignature;
  }
  return "";
}

void ScanSkinPlugins(ScanPlatform& sys, Tskins_dlls_lib& lib, std::string_view folder,
                     PluginListView* view) {
  Scan(sys, {Kind::skin, lib.paths, lib.handles, true}, folder, view,
       [&](size_t slot, const std::string& name, ModuleHandle) {
         // Only the start-up scan picks the current skin plug-in: once one is created, a
         // library appearing later never replaces it.
         const bool none_created =
             std::none_of(lib.created.begin(), lib.created.end(), [](bool c) { return c; });
         if (none_created && text::Lower(name) == text::Lower(lib.cur_skins_plugins_name))
           lib.cur_index = static_cast<int32_t>(slot);
         lib.created[slot] = false;
         if (view) view->Add(Kind::skin, name);
       });
  // When no file matched the wanted name, slot 0 becomes current and its file name replaces that
  // name. An index already set by an earlier scan is kept.
  if (!lib.paths.empty() && lib.cur_index < 0) {
    lib.cur_index = 0;
    lib.cur_skins_plugins_name = text::FileNameOf(lib.paths[0]);
  }
  if (view && lib.cur_index >= 0) view->SelectSkinRow(lib.cur_index);
}

void ScanInputPlugins(ScanPlatform& sys, Tinput_dlls_lib& lib, std::string_view folder,
                      PluginListView* view) {
  Scan(sys, {Kind::decoder, lib.paths, lib.handles, false}, folder, view,
       [&](size_t slot, const std::string& name, ModuleHandle h) {
         if (view) view->Add(Kind::decoder, name);
         // `filters` must stay aligned with `paths`: a missing or raising get_filter gives "".
         std::string filter;
         if (sys.HasExport(h, "get_filter")) filter = sys.CallText(h, "get_filter").value_or("");
         lib.filters.push_back(filter);
         lib.created[slot] = false;
       });
}

void ScanToolPlugins(ScanPlatform& sys, Ttool_dlls_lib& lib, std::string_view folder,
                     PluginListView* view) {
  Scan(sys, {Kind::tool, lib.paths, lib.handles, true}, folder, view,
       [&](size_t, const std::string& name, ModuleHandle h) {
         if (view) view->Add(Kind::tool, name);
         // The tool runs during the scan itself. A repeated scan skips known paths before it gets
         // here, so a bound tool is not started a second time.
         if (sys.HasExport(h, "Execute_Tool")) sys.CallVoid(h, "Execute_Tool");
       });
}

}  // namespace plugins
