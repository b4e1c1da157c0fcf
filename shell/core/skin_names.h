// The skins menu's and the settings page's one rule for "the current skin": names compare as
// the file system compares them (ASCII letters in any case, double-byte characters as they
// stand), and the empty name is the built-in skin, listed first as "默认皮肤".
#pragma once
#include <string_view>

#include "shell/core/ansi_text.h"

namespace shell::skins {

inline constexpr const char kDefaultSkinCaption[] = "默认皮肤";

inline bool SameSkinName(std::string_view a, std::string_view b) {
  return text::Lower(a) == text::Lower(b);
}

// The entry (0 = the built-in skin, then skin_paths in order) that shows `current`, or -1.
template <class Names>
int CurrentEntry(const Names& names, std::string_view current) {
  if (current.empty()) return 0;
  int i = 1;
  for (const auto& name : names) {
    if (SameSkinName(name, current)) return i;
    ++i;
  }
  return -1;
}

}  // namespace shell::skins
