// The configuration file's writes carried out in one pass over its text: the file is read once,
// every write applied, and written once, where the system's profile write reads and rewrites
// the whole file for each key (a large file made the exit take tens of seconds).
//
// A write finds its section and key as the profile functions do (blanks around names dropped,
// ASCII letters compared without regard to case, the first of duplicates), replaces that key's
// line, or adds the key after the section's last non-blank line, or adds the section at the end
// of the file. Every other line (comments, unknown keys and sections, blank lines, their order
// and line ends) is kept byte for byte.
//
// Thread: pure.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/ini_source.h"

namespace config {

// The file's text after `writes`, in order. `file` is ANSI text (no byte-order mark).
std::string ApplyProfileWrites(std::string_view file, const std::vector<IniWrite>& writes);

}  // namespace config
