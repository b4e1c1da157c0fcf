// List files (".scj"): one favourite's name, its current entry, two marks and its paths, display
// names and time texts, as the favourites folder and the user's saved lists both hold them.
//
// Layout (little-endian): 04 "LISC"; at 5 a length byte and up to 255 name bytes (ANSI code
// page); at 264, 268, 272 the byte lengths of the paths, names and times blocks; at 276 the
// current entry (signed); at 280 the playing mark, at 281 the selected mark; the blocks from
// 284 on, each text followed by CR LF. A reader ends a line at CR, LF or both, and a block at a
// zero byte.
//
// Blocks are bounded by what the file really holds (and by kMaxListBlock), not by a fixed small
// size: a favourite of any length written here reads back.
//
// All texts here are bytes in the system's ANSI code page; conversions belong to the caller.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace playlist_logic {

inline constexpr size_t kListHeaderSize = 284;
// A block larger than this is taken for a hostile file, whatever the file's size.
inline constexpr uint32_t kMaxListBlock = 64u << 20;

struct ListHeader {
  std::string name;
  uint32_t paths_length = 0;
  uint32_t names_length = 0;
  uint32_t times_length = 0;
  int32_t cur_index = 0;
  bool playing = false;   // byte 280
  bool selected = false;  // byte 281
};

struct ListFile {
  std::string name;
  int32_t cur_index = 0;
  bool playing = false;
  bool selected = false;
  std::vector<std::string> paths, names, times;
};

// The header of a list file, or none when `bytes` is shorter than a header or lacks the
// signature.
std::optional<ListHeader> ReadListHeader(std::string_view bytes);
// Whether the three blocks lie inside a file of `file_size` bytes and none exceeds the cap.
bool BlocksFit(const ListHeader& header, uint64_t file_size);
// The lines of a block (see above); text after the last line end is a line of its own.
std::vector<std::string> SplitLines(std::string_view block);
// Each text followed by CR LF.
std::string JoinLines(const std::vector<std::string>& texts);

// A whole file: none unless the signature is there and the blocks fit. The names and times
// have as many lines as the paths: missing ones are empty, extra ones dropped.
std::optional<ListFile> ReadListFile(std::string_view bytes);
// The bytes of a file; the name is cut to 255 bytes, undefined bytes are zero.
std::string WriteListFile(const ListFile& list);

// ---- file names ----

// The name a list is saved under: ".scj" appended unless the extension is ".scj" in any case
// (a.txt -> a.txt.scj).
std::string ListSaveName(std::string name);
// "MY SCJ_" + (position + 1) + ".scj", the file written at exit for a position from 0.
std::string FavouriteFileName(size_t position);
// Whether a file name is one the exit writes ("MY SCJ_*.scj", any case).
bool IsFavouriteFileName(std::string_view name);

}  // namespace playlist_logic
