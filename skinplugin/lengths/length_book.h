// Lengths of playlist rows found before their songs play: which rows still want one, what a
// file's headers say its length is, and where a length read later goes. Plain functions and a
// small book kept by the playlist window (UI thread); ReadLengthMs runs on any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "plugins/decoder/byte_source.h"

namespace lengths {

// A row's time text that tells no length yet: empty (a new row) or "000:00" (list files).
bool NoLength(std::string_view time_text);

// Files whose length is read here: WAVs and MP3s, which our decoder reads itself, so the
// length shown is the one it will report. Other types are left to their first play.
bool ReadsLengthOf(std::string_view path);

// Remembers which files were asked for, so that a file without audio is read once, not at
// every change of the list.
class LengthBook {
 public:
  // Paths of the rows that have no length and were not asked for before, in row order, each
  // once; they count as asked from now on.
  std::vector<std::string> Wanted(const std::vector<std::string>& paths,
                                  const std::vector<std::string>& times);

 private:
  std::unordered_set<std::string> asked_;
};

// A length read for `path` while the list may have changed meanwhile (rows added, moved,
// removed, played): every row that still holds that path and no length gets `text`; a row
// that has a length (its song played) keeps it. True when a row changed.
bool FillRows(const std::string& path, const std::string& text,
              const std::vector<std::string>& paths, std::vector<std::string>& times);

// "MMM:SS" as the shell reports a length: seconds truncated, 999:59 at most.
std::string LengthText(uint64_t ms);

// The length of a WAV or an MP3 from its headers, read as the decoder reads them (a bounded
// chunk walk; the MP3 frames sampled, not walked); none for other files or files without audio.
std::optional<uint32_t> ReadLengthMs(const quor::ByteSource& bytes);

}  // namespace lengths
