/*
 * Turns a favourite's three parallel lists into shared-list entries and back, row by row and in
 * order, passing the texts through the caller's conversion. The path list sets the row count in
 * one direction, the entry list in the other.
 */
#include "skinplugin/playlist/shared_list.h"

namespace playlist_logic {

std::vector<list_formats::Entry> SharedEntriesOf(const EntryLists& lists,
                                                 const TextConvert& to_utf8) {
  std::vector<list_formats::Entry> entries;
  entries.reserve(lists.paths.size());
  for (size_t i = 0; i < lists.paths.size(); ++i) {
    list_formats::Entry e;
    e.path = to_utf8(lists.paths[i]);
    // Names or times may be shorter than the paths: such a row gets an empty title or -1 seconds.
    e.title = i < lists.names.size() ? to_utf8(lists.names[i]) : std::string();
    e.has_title = true;
    e.seconds = i < lists.times.size() ? list_formats::SecondsOfLengthText(lists.times[i]) : -1;
    entries.push_back(std::move(e));
  }
  return entries;
}

EntryLists ListsOfShared(const std::vector<list_formats::Entry>& entries,
                         const TextConvert& from_utf8) {
  EntryLists lists;
  for (const list_formats::Entry& e : entries) {
    lists.paths.push_back(from_utf8(e.path));
    lists.names.push_back(
        from_utf8(e.has_title ? e.title : list_formats::TitleFromPath(e.path)));
    lists.times.push_back(list_formats::LengthTextOf(e.seconds));
  }
  return lists;
}

}  // namespace playlist_logic
