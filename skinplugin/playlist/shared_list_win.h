// M3U, M3U8 and PLS files on disk for the playlist window: a favourite's rows read from one or
// written to one. Texts in the rows are ANSI bytes, as everywhere in the playlist.
//
// Thread: any; no state.
#pragma once
#include <optional>
#include <string>

#include "skinplugin/playlist/shared_list.h"

namespace playlist_ui {

// None when the file cannot be read or is larger than a list can sensibly be (64 MiB).
std::optional<playlist_logic::EntryLists> ReadSharedListAt(const std::wstring& path);
// .m3u in the ANSI code page, .m3u8 and .pls in UTF-8, by the path's extension. False, with the
// old file untouched, when writing fails.
bool WriteSharedListAt(const std::wstring& path, const playlist_logic::EntryLists& lists);

}  // namespace playlist_ui
