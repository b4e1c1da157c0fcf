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

// "列表文件|" (ANSI form given) followed by the list-file pattern.
std::string ListFilter(std::string_view caption, std::string_view pattern);

// The system dialog's filter: captions and patterns separated and ended by zero characters,
// the whole ended by a second zero. An odd last caption gets an empty pattern.
std::wstring SystemFilter(std::wstring_view bar_separated);

// A multiple-selection answer: one zero-terminated path, or a folder followed by names, ended
// by an empty entry. The chosen files as full paths, in the dialog's order.
std::vector<std::wstring> ChosenFiles(std::wstring_view answer);

}  // namespace shell::dialogs
