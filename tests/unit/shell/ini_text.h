// A configuration file made from text, read the way the system's profile functions read one:
// section and key names compared case-insensitively, values trimmed and stripped of one pair
// of enclosing quotes, the first of duplicate keys wins, lines without "=" ignored.
#pragma once
#include <string>
#include <vector>

#include "shell/core/ini_source.h"

namespace testing_ini {

class IniText final : public config::IniSource {
 public:
  explicit IniText(const std::string& text);
  static IniText Missing();

  bool Exists() const override { return exists_; }
  std::optional<std::string> Get(const std::string& section,
                                 const std::string& key) const override;

 private:
  struct Entry {
    std::string section, key, value;
  };
  IniText() = default;
  bool exists_ = true;
  std::vector<Entry> entries_;
};

// The text a series of profile writes leaves in a new file: sections in order of first write,
// a key's later write replacing its value in place.
std::string TextOfWrites(const std::vector<config::IniWrite>& writes);

}  // namespace testing_ini
