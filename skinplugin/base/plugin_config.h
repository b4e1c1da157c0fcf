// Where the plug-in's configuration lives and how a stored number is read. The INI file belongs
// to the shell; the plug-in shares it. (What the main window makes of its keys is
// mainwindow/mainform_config.h.)
//
// Thread: pure functions.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

inline constexpr char kMainSection[] = "SKINS MAINFORM";
inline constexpr char kMoveSection[] = "SKINS WINMAP_MOVE";
inline constexpr char kListSection[] = "SKINS LISTFORM";

// "D:\dir\name.exe" -> "D:\dir\name.ini". Wide: an ANSI path may carry a double-byte
// character whose trail byte is '\', which a byte-wise search would take for a separator.
std::wstring IniPathForProgram(std::wstring_view program_path);

// A stored value as a decimal integer (blanks around it allowed, as the profile API trims).
// Anything else - empty, letters, a number beyond 32 bits - counts as a missing key.
std::optional<int32_t> ParseIniInt(std::string_view text);

}  // namespace base
