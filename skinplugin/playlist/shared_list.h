// A favourite's three lists (paths, names, length texts; ANSI bytes) and the entries of the
// lists other players share (UTF-8 texts, lengths in seconds), both ways. The caller passes the
// code-page conversions, which need the system.
//
// No state; any thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/listformats/list_formats.h"

namespace playlist_logic {

using TextConvert = std::function<std::string(const std::string&)>;

struct EntryLists {
  std::vector<std::string> paths, names, times;
};

// Every row becomes an entry with its title; a length text the player does not write becomes
// an unknown length.
std::vector<list_formats::Entry> SharedEntriesOf(const EntryLists& lists,
                                                 const TextConvert& to_utf8);
// The rows of a shared list; an entry the list does not name takes its file's name.
EntryLists ListsOfShared(const std::vector<list_formats::Entry>& entries,
                         const TextConvert& from_utf8);

}  // namespace playlist_logic

namespace playlist_logic {

// What the playlist asks the host's list dialogs to offer after "列表文件|": every list kind
// first, then one pair per kind. Saving offers the kinds other players read beside ".scj".
inline constexpr char kOpenListPatterns[] =
    "*.scj;*.m3u;*.m3u8;*.pls|M3U (*.m3u;*.m3u8)|*.m3u;*.m3u8|PLS (*.pls)|*.pls";
inline constexpr char kSaveListPatterns[] = "*.scj|M3U8 (*.m3u8)|*.m3u8|PLS (*.pls)|*.pls";

}  // namespace playlist_logic
