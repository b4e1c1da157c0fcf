// Integer values of the configuration file, read the way the profile integer read does.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace config {

// Decimal text with an optional sign, or "0x"/"0X" followed by up to eight hex digits (taken
// as a 32-bit pattern, so 0xFFFFFFFF is -1). Anything else, an empty text or a decimal outside
// the 32-bit range is unreadable: nullopt.
std::optional<int32_t> ParseProfileInt(std::string_view text);

}  // namespace config
