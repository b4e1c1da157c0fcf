#include "shell/core/dialog_texts.h"

namespace shell::dialogs {

std::string MediaFilter(std::string_view caption, const std::vector<std::string>& filters) {
  std::string f(caption);
  f += '|';
  for (const std::string& one : filters) f += one;
  return f;
}

std::string ListFilter(std::string_view caption, std::string_view pattern) {
  std::string f(caption);
  f += '|';
  f += pattern;
  return f;
}

std::wstring SystemFilter(std::wstring_view bar_separated) {
  std::wstring out;
  size_t parts = 0;
  size_t start = 0;
  for (;;) {
    const size_t bar = bar_separated.find(L'|', start);
    out += bar_separated.substr(start, bar == std::wstring_view::npos ? bar : bar - start);
    out += L'\0';
    ++parts;
    if (bar == std::wstring_view::npos) break;
    start = bar + 1;
  }
  if (parts % 2) out += L'\0';  // a caption without its pattern
  out += L'\0';
  return out;
}

std::vector<std::wstring> ChosenFiles(std::wstring_view answer) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start < answer.size()) {
    const size_t end = answer.find(L'\0', start);
    const size_t stop = end == std::wstring_view::npos ? answer.size() : end;
    if (stop == start) break;  // the empty entry ends the list
    parts.emplace_back(answer.substr(start, stop - start));
    start = stop + 1;
  }
  if (parts.size() <= 1) return parts;
  std::wstring folder = parts.front();
  if (folder.back() != L'\\') folder += L'\\';
  std::vector<std::wstring> files;
  for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
  return files;
}

}  // namespace shell::dialogs
