// Texts the decoder hands to the shell.
#pragma once
#include <cstdint>
#include <string>

namespace quor {

// Milliseconds as three minute digits, a colon and two second digits ("003:45"); minutes past
// 999 stay at 999, negative values read as 0.
std::string TimeText(int64_t ms);

// Milliseconds as people write a length: "0:55", "4:07", "1:02:03" (whole seconds, rounded
// down; negative values read as 0).
std::string HumanTime(int64_t ms);

// The file name without folder and extension ("C:\a\b.c.wav" -> "b.c").
std::string BaseName(const std::string& path);

// Lower-case extension with its dot (".mp3"), empty when none.
std::string Extension(const std::string& path);

// True for a path on a drive or a share (C:\x.mp3, \\host\x.mp3, x.mp3), false for an
// address with a scheme ("http://..."): the shell hands a missing local file to open_URL too.
bool IsLocalPath(const std::string& text);

// "Artist - Title", the title alone, or empty when there is no title.
std::string TagDisplayName(const std::string& title, const std::string& artist);

}  // namespace quor
