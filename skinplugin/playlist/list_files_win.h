// List files on disk: reading one bounded by its size, writing one through a temporary file in
// the same folder renamed over the old one (a failed write leaves the old file as it was), and
// the favourites folder beside the host program.
//
// Thread: any; no state.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "skinplugin/playlist/list_file.h"

namespace playlist_ui {

// The host program's folder followed by "Quor SCJ\".
std::wstring FavouritesFolder();
// Reads a list file (others may read and write it meanwhile); none when it cannot be read,
// lacks the signature or claims more than it holds.
std::optional<playlist_logic::ListFile> ReadListFileAt(const std::wstring& path);
// Only the header; none as above.
std::optional<playlist_logic::ListHeader> ReadListHeaderAt(const std::wstring& path);
// Writes `bytes` to a temporary file beside `path`, then renames it over `path` (a read-only
// file is replaced too). False, with `path` untouched, when anything fails.
bool ReplaceFile(const std::wstring& path, const std::string& bytes);
// Names (not paths) of the folder's files matching "*.scj", in load order.
std::vector<std::wstring> ListFilesOf(const std::wstring& folder);

}  // namespace playlist_ui
