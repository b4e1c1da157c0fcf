// The file named on the command line. Explorer hands an unquoted path with spaces over as
// several arguments, so the arguments are joined back into one text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Each argument trimmed and followed by one space, in order; the whole text trimmed.
// `args` excludes the program's own name.
std::string JoinCommandLine(const std::vector<std::string>& args);

// Whether `command_line` holds anything after the program's name (quoted up to the next
// quote, else up to the first blank), by the system parser's rule for the name: when not,
// the parser (and the library it lives in) need not be loaded at all.
bool HasArguments(std::wstring_view command_line);

}  // namespace shell
