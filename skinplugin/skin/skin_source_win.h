// Turning a skin archive into a folder the loaders can read: the private unpacking folder of
// this process, flat extraction into it, the user's notice about a damaged archive, and the
// removal of the folder afterwards.
//
// The unpacking folder is <user temp>\Sonarelle\skin-<pid>\ : per user and per process, so no
// other user or instance can plant files in it or race for it, and it is emptied before every
// use, so nothing from an earlier failed load is picked up.
//
// Thread: UI thread.
#pragma once
#include <windows.h>

#include <string>

#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/zip_reader.h"

namespace skin {

// The unpacking folder of this process, ending in a separator (not created).
std::wstring UnpackFolder();

// Empties (or creates) the unpacking folder; false when it cannot be made ready.
bool PrepareUnpackFolder(const std::wstring& folder);

struct UnpackResult {
  bool read_failed = false;  // the archive file could not be opened or read
  ZipResult zip;
  FileCache files;           // what was written, by the name it has on disk

  bool ok() const { return !read_failed && zip.ok(); }
};

// Extracts every entry of `archive` flat into `folder` (prepared), never overwriting.
UnpackResult UnpackArchive(const std::wstring& archive, const std::wstring& folder);

// Tells the user, in a message box owned by `owner`, that `archive` is damaged or unreadable,
// with what the reader found. Modal: returns when the user closes it.
void ReportUnpackProblems(HWND owner, const std::wstring& archive, const UnpackResult& result);

// Removes `folder` with everything in it. A drive root is emptied but never removed; links
// (reparse points) inside are removed, never followed. Stops at the first failure: false.
bool DeleteFolderTree(const std::wstring& folder);

// Removes the unpacking folder and, when nothing else is in it, its "Sonarelle" parent.
// `written`, when given, names the files the last unpacking put there.
void RemoveUnpackFolder(const std::wstring& folder, const FileCache* written = nullptr);

}  // namespace skin
