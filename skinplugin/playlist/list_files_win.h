// List files on disk: reading one bounded by its size, writing one through a temporary file in
// the same folder renamed over the old one (a failed write leaves the old file as it was), and
// the favourites folder beside the host program.
//
// Thread: any; no state.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "skinplugin/playlist/favourites_store.h"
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

// A favourites file as far as it can be read. `opened` is false when the file could not be
// opened (held by another program, access denied); `favourite` is none then, and also when the
// file has no header with the signature.
struct StoredRead {
  bool opened = false;
  std::optional<playlist_logic::StoredFavourite> favourite;
};
StoredRead ReadStoredFavouriteAt(const std::wstring& path);
// Removes the folder's temporary files of our own pattern that a kill left behind.
void RemoveOwnTempFiles(const std::wstring& folder);
// Copies `name` of `folder` to its backup name beside it; false when no copy was made.
bool BackUpFile(const std::wstring& folder, const std::wstring& name);
// Moves a file to the Recycle Bin, where the user can restore it.
bool RecycleFile(const std::wstring& path);

}  // namespace playlist_ui
