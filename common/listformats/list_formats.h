// Playlists other players share: M3U (the system's ANSI code page or UTF-8), M3U8 (UTF-8) and
// PLS. Reading takes the file's bytes and the folder the list lies in and gives entries with
// Windows paths or addresses; writing gives the bytes of a file. Texts here are UTF-8 except
// where a text in the ANSI code page is named: turning ANSI bytes into UTF-8 needs the system,
// so `DetectEncoding` says when the caller must do it before `ReadList`.
//
// Paths that do not exist are kept, as other players keep them. No state; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace list_formats {

enum class ListKind : uint8_t { Scj, M3u, M3u8, Pls, Other };

// By the name's extension, in any case.
ListKind KindOfName(std::string_view file_name);
// Whether the name ends in .m3u, .m3u8 or .pls (any case).
bool IsSharedListName(std::string_view file_name);

struct Entry {
  std::string path;       // a Windows path or an address such as http://…
  std::string title;      // as the list gave it
  bool has_title = false;  // the list gave a title (it may be empty)
  int64_t seconds = -1;    // the length; -1 when the list does not know it
};

enum class Encoding : uint8_t { Utf8, Utf16Le, Utf16Be, Ansi };

// A byte-order mark decides; then ".m3u8" means UTF-8; then bytes that are valid UTF-8 are
// taken as UTF-8 (plain ASCII included) and anything else as the ANSI code page.
Encoding DetectEncoding(std::string_view bytes, ListKind kind);
// The text as UTF-8 without its byte-order mark, for every encoding but Ansi (returned as is).
// Broken UTF-16 becomes U+FFFD.
std::string DecodeText(std::string_view bytes, Encoding encoding);

// The entries of an M3U/M3U8 or PLS text (UTF-8, a byte-order mark allowed). `list_folder` is
// the folder of the list file ("C:\Lists\" or "C:\Lists"); relative paths are taken from it.
std::vector<Entry> ReadList(std::string_view text, ListKind kind, std::string_view list_folder);

// A location as a list writes it, made a Windows path: file:// URLs decoded, '/' turned into
// '\', relative paths joined to the list's folder, "." and ".." folded. Addresses of other
// schemes (http, mms, …) are returned unchanged.
std::string ResolveLocation(std::string_view location, std::string_view list_folder);

// "#EXTM3U", then "#EXTINF:seconds,title" and the path for every entry; CR LF line ends, no
// byte-order mark. Line breaks inside a title or path become spaces.
std::string WriteM3u(const std::vector<Entry>& entries);
// "[playlist]", FileN/TitleN/LengthN from 1, "NumberOfEntries", "Version=2"; CR LF line ends.
std::string WritePls(const std::vector<Entry>& entries);

// The player's length texts ("003:45": minutes, at least three digits, and seconds) as seconds;
// -1 for anything else (the empty text of a length never reported included).
int64_t SecondsOfLengthText(std::string_view text);
// The reverse; the empty text for a negative length.
std::string LengthTextOf(int64_t seconds);

// The file name without folder and extension: the title of an entry the list does not name.
std::string TitleFromPath(std::string_view path);

}  // namespace list_formats
