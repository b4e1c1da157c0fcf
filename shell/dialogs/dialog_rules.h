// The shell dialogs' rules that need no window: the open-URL history and its keys, the folder
// picker's patterns and walk, the settings dialog's tree and fast-step chooser.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/ini_source.h"

namespace dialogs {

// ---- open-URL history (section OPEN_URL_COUNT) ----
// The history keeps the most recent addresses only: a stored count is a file's word, and each
// address is a key the exit writes.
inline constexpr size_t kUrlHistoryLimit = 50;
// The stored items: `count` items (a missing count is 0, more than the limit reads the limit),
// each URL_i defaulting to the item before it ("" for the first).
std::vector<std::string> ReadUrlHistory(const config::IniSource& ini);
// count, then URL_0 ... URL_(n-1), newest first; at most the limit.
std::vector<config::IniWrite> UrlHistoryWrites(const std::vector<std::string>& items);
// What an entered text does: "" when it holds only blanks (the dialog just hides); otherwise the
// trimmed text, put first into `items` unless an item equals it without regard to case; the
// oldest items beyond the limit are dropped.
std::string EnterAddress(std::vector<std::string>& items, std::string_view typed);

// ---- folder picker ----
// True when `name` matches one of the ";"-separated patterns ("*.mp3;*.wav;"), letters compared
// without regard to case; "*" stands for any run of characters, "?" for one.
bool MatchesPatterns(std::string_view name, std::string_view patterns);

struct WalkEntry {
  std::string name;
  bool folder = false;
};
// Lists a folder (its path ends in "\"): every entry but volume labels, in the system's order.
// Throws when the folder cannot be entered.
using ListFolderFn = std::function<std::vector<WalkEntry>(const std::string& folder)>;
// The walk of a folder with its sub-folders: each file whose name does not begin with "." is
// offered by full path (a folder never is, whatever its name: "dir.wav" is no sound), and a
// folder is walked where it stands, before its next sibling. `pump` runs before each entry. An error ends the walk; what
// was offered stays offered.
void WalkFolder(const std::string& folder, const ListFolderFn& list,
                const std::function<void(const std::string&)>& offer,
                const std::function<void()>& pump);

// ---- settings dialog ----
inline constexpr int kNodeCount = 10;
// The page ("1".."10", as 0..9) that tree node `node` shows; -1 for no node.
int PageOfNode(int node);
// fast_combo: entries "1" .. "80"; entry index = step - 1 (-1 when the step has no entry).
inline constexpr int kFastEntries = 80;
int FastEntryOfStep(int step);

}  // namespace dialogs
