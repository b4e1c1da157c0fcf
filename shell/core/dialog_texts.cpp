/*
 * Builds the filter strings of the file dialogs, recognises list files by name and splits a
 * dialog's answer into paths. The '|' form is put together first; SystemFilter converts its wide
 * form for the system, and ChosenFiles reads the buffer afterwards. No function keeps state
 * between calls.
 */
#include "shell/core/dialog_texts.h"

#include "common/listformats/list_formats.h"

namespace shell::dialogs {

std::string MediaFilter(std::string_view caption, const std::vector<std::string>& filters) {
  std::string f(caption);
  f += '|';
  // Nothing is put between the texts, so each has to bring its own ';': "*.mp3;" and "*.wav;" give
  // "caption|*.mp3;*.wav;".
  for (const std::string& one : filters) f += one;
  return f;
}

std::string MediaAndListFilter(std::string_view caption, const std::vector<std::string>& filters,
                               std::string_view list_caption, std::string_view list_patterns) {
  std::string f = MediaFilter(caption, filters);
  f += list_patterns;
  f += '|';
  f += list_caption;
  f += '|';
  f += list_patterns;
  return f;
}

std::string ListPatterns(std::string_view skin_list_filter) {
  std::string patterns(skin_list_filter);
  if (!patterns.empty() && patterns.back() != ';') patterns += ';';
  return patterns + "*.m3u;*.m3u8;*.pls;";
}

bool IsListFileName(std::string_view name, std::string_view skin_list_filter) {
  if (list_formats::IsSharedListName(name)) return true;
  // The skin names its kind as "*.ext".
  if (skin_list_filter.size() < 3 || skin_list_filter.substr(0, 2) != "*.") return false;
  const std::string_view ext = skin_list_filter.substr(1);
  // "*.scj" is compared as ".scj", and at least one character must stand before it: a file named
  // just ".scj" is no list.
  if (name.size() <= ext.size()) return false;
  const std::string_view tail = name.substr(name.size() - ext.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(tail[i]) != lower(ext[i])) return false;
  }
  return true;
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
    // A closing '|' still yields an empty last part, so "a|" counts two parts and needs no
    // padding, while "a" counts one and does.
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
  // A lone entry is already a full path. Otherwise "C:\m", "a.mp3", "b.mp3" become "C:\m\a.mp3"
  // and "C:\m\b.mp3"; a drive root brings its own backslash.
  if (parts.size() <= 1) return parts;
  std::wstring folder = parts.front();
  if (folder.back() != L'\\') folder += L'\\';
  std::vector<std::wstring> files;
  for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
  return files;
}

}  // namespace shell::dialogs
