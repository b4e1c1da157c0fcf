// The file named on the command line. Explorer hands an unquoted path with spaces over as
// several arguments, so the arguments are joined back into one text.
#pragma once
#include <string>
#include <vector>

namespace shell {

// Each argument trimmed and followed by one space, in order; the whole text trimmed.
// `args` excludes the program's own name.
std::string JoinCommandLine(const std::vector<std::string>& args);

}  // namespace shell
