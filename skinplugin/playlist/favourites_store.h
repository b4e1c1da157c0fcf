// How the favourites folder is kept so that no favourite is ever lost: each favourite keeps
// the file it was read from; an exit writes only favourites that changed, each through its own
// file (or a fresh name nobody holds), and removes old files only after their content is
// written elsewhere. Files that were not read (locked, foreign, empty) are never touched and
// their numbers never reused. A damaged file is read as far as it goes and kept as a backup
// before anything rewrites it.
//
// File names are UTF-8 here; the Windows layer converts. Thread: any; no state.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skinplugin/playlist/list_file.h"

namespace playlist_logic {

// n of "MY SCJ_<n>.scj" (any case; n of 1 to 9 decimal digits, not 0), else none.
std::optional<uint32_t> FavouriteNumber(std::string_view file_name);
// The folder's files in load order: "MY SCJ_<n>.scj" by n, then the other names as text
// without regard to ASCII case.
std::vector<std::string> FavouriteLoadOrder(std::vector<std::string> names);
// "MY SCJ_<n>.scj".
std::string NumberedFileName(uint32_t n);
// Whether a name is one of the temporary files our writes make ("scj" + 1-4 hex digits +
// ".tmp", any case): what a kill during a write leaves behind.
bool IsOwnTempName(std::string_view file_name);
// The name a damaged file's original bytes are kept under: "<name>.damaged.bak", or
// "<name>.damaged-2.bak" ... when that exists.
std::string BackupName(std::string_view file_name,
                       const std::function<bool(const std::string&)>& exists);

// 64-bit FNV-1a of the bytes: tells a favourite that changed since it was read.
uint64_t Fingerprint(std::string_view bytes);

// A favourite read from the folder: as much as the file holds. `damaged` when a block is cut
// short, lies beyond the end of the file or is over kMaxListBlock: then the complete lines
// that are there are kept (a cut last line is dropped) and missing names and times are empty.
struct StoredFavourite {
  ListFile list;
  bool damaged = false;
};
// None when there is no full header or no signature.
std::optional<StoredFavourite> ReadStoredFavourite(std::string_view bytes);

// ---- the exit ----

struct ExitItem {
  std::string file;  // the file the favourite was read from or last written to; "" for none
  bool changed = false;
};

struct ExitPlan {
  // Per favourite, in the panel's order: the file it ends in, and whether it is written.
  std::vector<std::string> target;
  std::vector<bool> write;
  // Files to remove once their favourite's new file is written (same index), else "".
  std::vector<std::string> old_file;
};

// Load order is numeric by n, then other names by text without regard to case; so a favourite
// keeps its file when the kept files' order still matches the panel. The others get fresh
// numbers between their neighbours that no name in `taken` (every name in the folder and every
// name held back) has, taken as the lowest free numbers above the previous one. A favourite
// keeping its file is written only when changed.
ExitPlan PlanExit(const std::vector<ExitItem>& items, const std::vector<std::string>& taken);

// The longest prefix of entries whose three blocks each stay within kMaxListBlock: the writer
// never writes what the reader would refuse.
size_t EntriesThatFit(const std::vector<std::string>& paths, const std::vector<std::string>& names,
                      const std::vector<std::string>& times);

// `ansi` cut to at most `max` bytes, never inside a double-byte character (`is_lead` tells
// the code page's lead bytes).
std::string CutOnCharacter(std::string_view ansi, size_t max,
                           const std::function<bool(unsigned char)>& is_lead);

}  // namespace playlist_logic
