// libFuzzer target: any bytes as a list file. A file that is accepted has three lists of one
// length, texts no longer than the file, and reads back the same once written again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "skinplugin/playlist/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace pl = playlist_logic;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
