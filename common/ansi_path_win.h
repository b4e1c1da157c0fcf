// Paths handed across the plug-in interface, atoms and list files are ANSI (the code page of
// the system); a path whose name the code page cannot hold (an emoji, Arabic or a Latin accent
// on a Chinese system) is handed over in its short 8.3 form, which is plain ASCII and opens the
// same file. Every place where a path enters the program as wide text goes through here.
#pragma once
#include <windows.h>

#include <string>

namespace paths {

// True when the code page holds every character of `wide` exactly (no best-fit stand-ins).
bool FitsAnsi(const std::wstring& wide);

// The path as ANSI: itself when it fits; else its short form (for a file not yet made, the
// short form of its folder and the name as far as it fits); else the lossy conversion.
std::string AnsiPath(const std::wstring& wide);

// A found entry's name as ANSI: the long name when it fits, else its short name.
std::string AnsiName(const WIN32_FIND_DATAW& found);

}  // namespace paths
