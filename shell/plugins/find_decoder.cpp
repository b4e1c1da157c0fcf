/*
 * Chooses a decoder slot by looking for a name's extension in each filter text; an address that
 * matches none goes to a decoder able to open addresses.
 */
#include "shell/plugins/find_decoder.h"

#include "shell/core/ansi_text.h"

namespace plugins {

std::string DecoderExtension(std::string_view name) {
  // The last delimiter has to be the dot itself: in "C:\a.b\song" it is the backslash, so the
  // folder's dot yields no extension.
  const size_t d = text::LastDelimiter(name, ".\\:");
  if (d == std::string_view::npos || name[d] != '.') return {};
  return text::Lower(name.substr(d));
}

int FindDecoder(std::string_view name, const std::vector<std::string>& filters) {
  const std::string ext = DecoderExtension(name);
  // An empty text is found in every string, so without this check a name lacking an extension
  // would take slot 0.
  if (ext.empty()) return -1;
  for (size_t i = 0; i < filters.size(); ++i) {
    // A plain substring test on purpose: ".mp" is taken by a filter listing ".mp3".
    if (text::Lower(filters[i]).find(ext) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

int FindAddressDecoder(std::string_view address, const std::vector<std::string>& filters,
                       const std::vector<bool>& opens_addresses) {
  const int by_type = FindDecoder(address, filters);
  if (by_type >= 0) return by_type;
  for (size_t i = 0; i < opens_addresses.size() && i < filters.size(); ++i)
    if (opens_addresses[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace plugins
