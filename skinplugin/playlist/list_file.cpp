/*
 * Converts list files between their bytes and a ListFile in memory, without touching the disk.
 * Reading takes the header first, then tests that the three claimed block lengths fit, and only
 * then cuts the blocks out, so the cutting rests on that test. Writing goes the other way round:
 * the blocks are joined first, because their sizes go into the header. The helpers at the end work
 * on file names alone.
 */
#include "skinplugin/playlist/list_file.h"

#include <algorithm>

namespace playlist_logic {
namespace {

constexpr char kSignature[5] = {4, 'L', 'I', 'S', 'C'};

// Each byte passes through uint8_t first: where char is signed, a byte such as 0xF0 would
// otherwise fill the upper bits with ones. The four bytes from `at` must exist; nothing here
// checks that.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

void FitTo(std::vector<std::string>& lines, size_t n) { lines.resize(n); }

}  // namespace

std::optional<ListHeader> ReadListHeader(std::string_view bytes) {
  if (bytes.size() < kListHeaderSize) return std::nullopt;
  if (bytes.substr(0, 5) != std::string_view(kSignature, 5)) return std::nullopt;
  ListHeader h;
  const size_t name_length = static_cast<uint8_t>(bytes[5]);
  // Needs no check of its own: the longest name, 255 bytes from offset 6, ends at 261, inside the
  // 284 bytes tested above.
  h.name.assign(bytes.substr(6, name_length));
  h.paths_length = U32(bytes, 264);
  h.names_length = U32(bytes, 268);
  h.times_length = U32(bytes, 272);
  // Taken as stored, so it may be negative or lie beyond the rows.
  h.cur_index = static_cast<int32_t>(U32(bytes, 276));
  h.playing = bytes[280] == 1;
  h.selected = bytes[281] == 1;
  return h;
}

bool BlocksFit(const ListHeader& h, uint64_t file_size) {
  if (h.paths_length > kMaxListBlock || h.names_length > kMaxListBlock ||
      h.times_length > kMaxListBlock)
    return false;
  // Summed in 64 bits and compared with the real size, so lengths that fit one by one but not
  // together are refused.
  const uint64_t total = uint64_t{kListHeaderSize} + h.paths_length + h.names_length +
                         h.times_length;
  return total <= file_size;
}

std::vector<std::string> SplitLines(std::string_view block) {
  const size_t zero = block.find('\0');
  if (zero != std::string_view::npos) block = block.substr(0, zero);
  std::vector<std::string> lines;
  size_t start = 0;
  // Empty lines in the middle are kept, so a row without a name does not shift the names after it:
  // "a\r\n\r\nb\r\n" gives "a", "", "b". The last line end adds no empty line.
  while (start < block.size()) {
    size_t end = start;
    while (end < block.size() && block[end] != '\r' && block[end] != '\n') ++end;
    lines.emplace_back(block.substr(start, end - start));
    // CR followed by LF is one line end. In the reverse order they count as two, with an empty
    // line between.
    if (end < block.size() && block[end] == '\r') ++end;
    if (end < block.size() && block[end] == '\n') ++end;
    start = end;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& texts) {
  size_t size = 0;
  for (const std::string& t : texts) size += t.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& t : texts) {
    out += t;
    out += "\r\n";
  }
  return out;
}

std::optional<ListFile> ReadListFile(std::string_view bytes) {
  const std::optional<ListHeader> h = ReadListHeader(bytes);
  if (!h || !BlocksFit(*h, bytes.size())) return std::nullopt;
  ListFile list;
  list.name = h->name;
  list.cur_index = h->cur_index;
  list.playing = h->playing;
  list.selected = h->selected;
  // `at` walks over the blocks in file order. BlocksFit has shown that their sum lies within
  // `bytes`, so no substr starts past the end.
  size_t at = kListHeaderSize;
  list.paths = SplitLines(bytes.substr(at, h->paths_length));
  at += h->paths_length;
  list.names = SplitLines(bytes.substr(at, h->names_length));
  at += h->names_length;
  list.times = SplitLines(bytes.substr(at, h->times_length));
  // Done last, so that one row number is valid in all three vectors.
  FitTo(list.names, list.paths.size());
  FitTo(list.times, list.paths.size());
  return list;
}

// A text should hold no CR, LF or zero byte, since SplitLines would break or end the block there.
std::string WriteListFile(const ListFile& list) {
  const std::string paths = JoinLines(list.paths);
  const std::string names = JoinLines(list.names);
  const std::string times = JoinLines(list.times);
  std::string out(kListHeaderSize, '\0');
  std::copy(kSignature, kSignature + 5, out.begin());
  // The length has one byte to live in, hence 255.
  const size_t name_length = std::min<size_t>(list.name.size(), 255);
  out[5] = static_cast<char>(name_length);
  std::copy_n(list.name.begin(), name_length, out.begin() + 6);
  PutU32(out, 264, static_cast<uint32_t>(paths.size()));
  PutU32(out, 268, static_cast<uint32_t>(names.size()));
  PutU32(out, 272, static_cast<uint32_t>(times.size()));
  PutU32(out, 276, static_cast<uint32_t>(list.cur_index));
  out[280] = list.playing ? 1 : 0;
  out[281] = list.selected ? 1 : 0;
  out.reserve(out.size() + paths.size() + names.size() + times.size());
  out += paths;
  out += names;
  out += times;
  return out;
}

std::string ListSaveName(std::string name) {
  const size_t slash = name.find_last_of("\\/");
  const size_t dot = name.rfind('.');
  // A dot counts only behind the last slash: "a.b\list" has no extension and becomes
  // "a.b\list.scj".
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!has_ext || !EqualNoCase(std::string_view(name).substr(dot), ".scj")) name += ".scj";
  return name;
}

std::string FavouriteFileName(size_t position) {
  return "MY SCJ_" + std::to_string(position + 1) + ".scj";
}

bool IsFavouriteFileName(std::string_view name) {
  constexpr std::string_view prefix = "my scj_", ext = ".scj";
  // The length is tested first, so prefix and extension cannot overlap and neither substr runs
  // outside the name.
  return name.size() >= prefix.size() + ext.size() &&
         EqualNoCase(name.substr(0, prefix.size()), prefix) &&
         EqualNoCase(name.substr(name.size() - ext.size()), ext);
}

}  // namespace playlist_logic
