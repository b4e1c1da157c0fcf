// Texts of the shell's file dialogs, in the dialogs' "caption|pattern|caption|pattern" form,
// and the system dialog's answers taken apart. ANSI texts except where noted.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell::dialogs {

// The open dialog's single entry: "所有支持的文件类型|" and every decoder's filter text, in slot
// order, one after the other. `caption` is the ANSI form of that caption.
std::string MediaFilter(std::string_view caption, const std::vector<std::string>& filters);

// The media filter with the list files' patterns added to its entry, then a second entry of
// list files only: "caption|<filters><patterns>|list caption|<patterns>".
std::string MediaAndListFilter(std::string_view caption, const std::vector<std::string>& filters,
                               std::string_view list_caption, std::string_view list_patterns);

// The patterns of every list file the player opens: the skin's own kind ("*.scj", none when
// the skin names none) and M3U, M3U8 and PLS; each ended by ';'.
std::string ListPatterns(std::string_view skin_list_filter);

// Whether a file is a list by its name: the skin's own kind or M3U, M3U8, PLS (any case).
bool IsListFileName(std::string_view name, std::string_view skin_list_filter);

// "列表文件|" (ANSI form given) followed by the list-file pattern.
std::string ListFilter(std::string_view caption, std::string_view pattern);

// The system dialog's filter: captions and patterns separated and ended by zero characters,
// the whole ended by a second zero. An odd last caption gets an empty pattern.
std::wstring SystemFilter(std::wstring_view bar_separated);

// A multiple-selection answer: one zero-terminated path, or a folder followed by names, ended
// by an empty entry. The chosen files as full paths, in the dialog's order.
std::vector<std::wstring> ChosenFiles(std::wstring_view answer);

}  // namespace shell::dialogs
