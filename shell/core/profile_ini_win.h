// The configuration file through the system's profile functions. A ProfileIni lives for one
// read pass: each section is read with one call the first time one of its keys is asked for,
// and its keys are answered from that (as the per-key read would answer them). A value longer
// than 4096 characters reads as missing.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "common/profile_section.h"
#include "shell/core/ini_source.h"

namespace config {

class ProfileIni final : public IniSource {
 public:
  explicit ProfileIni(std::string path) : path_(std::move(path)) {}
  bool Exists() const override;
  std::optional<std::string> Get(const std::string& section,
                                 const std::string& key) const override;

 private:
  std::string path_;
  // Sections by the name asked for; nullopt: too large for one call, read key by key.
  mutable std::map<std::string, std::optional<profile::Section<char>>> sections_;
};

// Clears read-only, hidden and system so that the file can be written.
void MakeArchiveOnly(const std::string& path);

// Writes in order, in one pass of our own (profile_writer.h): the file is read once and, when
// anything changed, written beside itself and moved over. Unicode files and files that cannot
// be read go through the profile functions instead. False when a write was refused.
bool WriteProfile(const std::string& path, const std::vector<IniWrite>& writes);

// Writes in order through the profile functions; stops at the first write the system refuses.
// A key that already holds exactly the text to write is left alone: the file ends the same.
bool WriteProfileByCalls(const std::string& path, const std::vector<IniWrite>& writes);

}  // namespace config
