/*
 * Joins command-line arguments into one trimmed text, and tests on a raw command line whether
 * anything but blanks follows the program's name.
 */
#include "shell/core/command_line.h"

#include "shell/core/ansi_text.h"

namespace shell {

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& a : args) joined += text::Trim(a) + ' ';
  return text::Trim(joined);
}

bool HasArguments(std::wstring_view command_line) {
  size_t end = 0;
  // A quoted name may contain blanks, so only the closing quote ends it.
  if (!command_line.empty() && command_line[0] == L'"') {
    end = command_line.find(L'"', 1);
    if (end == std::wstring_view::npos) return false;  // the name runs to the end
    ++end;
  } else {
    end = command_line.find_first_of(L" \t");
    if (end == std::wstring_view::npos) return false;
  }
  return command_line.find_first_not_of(L" \t", end) != std::wstring_view::npos;
}

}  // namespace shell
