#include "shell/core/command_line.h"

#include "shell/core/ansi_text.h"

namespace shell {

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& a : args) joined += text::Trim(a) + ' ';
  return text::Trim(joined);
}

}  // namespace shell
