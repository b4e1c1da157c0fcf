// Which bound decoder plays a file: the first whose filter text holds the file's extension.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plugins {

// The extension FindDecoder looks for: from the last "." after the last "\" or ":",
// lower-cased; empty when there is no such dot. Network addresses go through the same rule.
std::string DecoderExtension(std::string_view name);

// Slot of the first filter (in slot order) that contains the extension as a plain substring,
// compared lower-cased; -1 for none. An empty extension matches nothing.
int FindDecoder(std::string_view name, const std::vector<std::string>& filters);

// The decoder for a network address: by its extension as above, else (a station's stream such
// as "http://host:8000/live" names no file type) the first slot whose decoder opens addresses;
// -1 for none. `opens_addresses` runs parallel to `filters`.
int FindAddressDecoder(std::string_view address, const std::vector<std::string>& filters,
                       const std::vector<bool>& opens_addresses);

}  // namespace plugins
