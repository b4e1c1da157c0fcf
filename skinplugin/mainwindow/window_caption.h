// The main window's caption, which the taskbar button shows: the playing song's title before
// the program's name while a track is loaded, the program's name alone otherwise.
#pragma once
#include <string>

namespace main_logic {

inline constexpr wchar_t kProgramName[] = L"Sonarelle";

std::wstring WindowCaption(const std::wstring& title, bool track_loaded);

}  // namespace main_logic
