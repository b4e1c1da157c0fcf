// Turning a ZIP entry's stored name into a plain file name that is safe to create in the
// skin's temporary folder, and comparing such names the way Windows does.
//
// A stored name is outside data: it may carry folders ("skin1\main.bmp", archives made on
// Windows use backslashes), climb out ("..\..\x.bmp"), name a drive ("C:\x"), an alternate
// data stream ("a:b") or a device ("CON"). Extraction is flat, so only the part after the last
// separator is kept; what is left must be an ordinary file name or the entry is skipped.
// Work is done on the stored bytes: a name with no byte '\' '/' ':' cannot form a separator
// in any ASCII-based code page, so the check holds whatever code page the caller converts with.
//
// Thread: pure functions.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace skin {

// A plain file name as stored: UTF-8 when the entry says so (flag bit 11), otherwise the
// OEM code page, as Windows' own compressed folders read it (936 on the users' machines).
struct EntryName {
  std::string bytes;
  bool utf8 = false;
  bool operator==(const EntryName&) const = default;
};

enum class NameVerdict {
  kFile,       // use the reduced name
  kDirectory,  // ends in a separator: nothing to extract, not a problem
  kRejected,   // empty, "." or "..", forbidden characters, device name, too long
};

struct ReducedName {
  NameVerdict verdict;
  std::string name;  // the plain name when verdict is kFile
};

inline constexpr size_t kMaxEntryNameBytes = 255;

ReducedName ReduceEntryName(std::string_view stored);

// True when Windows would take both names for the same file: letters compared without case.
// Non-UTF-8 names are read as a double-byte code page, so a trail byte is never folded.
bool SameFileName(const EntryName& a, const EntryName& b);

}  // namespace skin
