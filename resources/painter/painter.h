// Everything the built-in skin consists of, as files: the sheets, PLEDIT.TXT, the unread
// classic entries, cursors, icons, and the two resource scripts that embed them.
#pragma once

#include <string>
#include <vector>

#include "resources/painter/formats.h"

namespace painter {

struct OutputFile {
  std::string path;  // relative to the output folder, '/'-separated
  Bytes bytes;
};

inline constexpr char kSkinScript[] = "vexillo_skin.rc";
inline constexpr char kIconScript[] = "sonarelle_icons.rc";

// Every file, the two scripts last. The scripts name the other files by absolute path under
// `out_dir` (as given, '/'-separated).
std::vector<OutputFile> PaintAll(const std::string& out_dir);

// Writes the files under out_dir (folders made as needed). False, with a message on stderr,
// when a file cannot be written.
bool WriteAll(const std::string& out_dir, const std::vector<OutputFile>& files);

}  // namespace painter
