// The configuration file through the system's profile functions. A ProfileIni lives for one
// read pass: each section is read with one call the first time one of its keys is asked for,
// and its keys are answered from that (as the per-key read would answer them). Writes go
// through one call each, in order, but for those that would change nothing.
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

// Writes in order; stops at the first write the system refuses. False when one was refused.
// A key that already holds exactly the text to write is left alone: the file ends the same.
bool WriteProfile(const std::string& path, const std::vector<IniWrite>& writes);

}  // namespace config
