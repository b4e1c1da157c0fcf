// Whether the damaged-skin message is due: once per skin file, and again only when the file
// (its size or time of writing) or what is wrong with it changes. Switching back and forth
// between skins, or reloading the same damaged one, does not repeat it.
//
// Thread: one NoticeMemory per library, UI thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

struct FileStamp {
  uint64_t size = 0;
  uint64_t written = 0;  // the file system's time of last writing
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class NoticeMemory {
 public:
  // True when no message was shown yet for this path (ASCII letters in any case) in this
  // state with this text; remembers it.
  bool FirstTime(std::wstring_view path, FileStamp stamp, std::wstring_view text);

 private:
  struct Shown {
    std::wstring path;  // folded to lower case
    FileStamp stamp;
    std::wstring text;
  };
  std::vector<Shown> shown_;
};

}  // namespace skin
