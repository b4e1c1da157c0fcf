// libFuzzer target: any bytes as a list file. A file that is accepted has three lists of one
// length, texts no longer than the file, and reads back the same once written again. The same
// bytes as a stored favourite read as far as they go: three lists of one length, texts no
// longer than the file, agreeing with the strict reader on a whole file, and what the exit
// writes of it reads back whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "skinplugin/playlist/favourites_store.h"
#include "skinplugin/playlist/list_file.h"

namespace {

void StoredFavourite(std::string_view bytes) {
  namespace pl = playlist_logic;
  const auto stored = pl::ReadStoredFavourite(bytes);
  const auto strict = pl::ReadListFile(bytes);
  if (strict && (!stored || stored->damaged || stored->list.paths != strict->paths ||
                 stored->list.names != strict->names || stored->list.times != strict->times))
    std::abort();
  if (!stored) return;
  const pl::ListFile& l = stored->list;
  if (l.names.size() != l.paths.size() || l.times.size() != l.paths.size()) std::abort();
  size_t text = 0;
  for (const auto* lines : {&l.paths, &l.names, &l.times})
    for (const auto& line : *lines) text += line.size();
  if (text > bytes.size()) std::abort();
  if (pl::EntriesThatFit(l.paths, l.names, l.times) != l.paths.size()) std::abort();
  const auto written = pl::ReadListFile(pl::WriteListFile(l));
  if (!written || written->paths != l.paths) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace pl = playlist_logic;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StoredFavourite(bytes);
  const auto list = pl::ReadListFile(bytes);
  if (!list) return 0;
  if (list->names.size() != list->paths.size() || list->times.size() != list->paths.size())
    std::abort();
  size_t text = 0;
  for (const auto* lines : {&list->paths, &list->names, &list->times})
    for (const auto& line : *lines) text += line.size();
  if (text > size || list->name.size() > 255) std::abort();
  const auto again = pl::ReadListFile(pl::WriteListFile(*list));
  if (!again || again->paths != list->paths || again->name != list->name ||
      again->cur_index != list->cur_index || again->playing != list->playing ||
      again->selected != list->selected)
    std::abort();
  // Names and times may lose lines only past the paths' count, which the reader drops.
  if (again->names.size() != list->paths.size()) std::abort();
  return 0;
}
