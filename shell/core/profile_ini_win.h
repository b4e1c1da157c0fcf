// The configuration file through the system's profile functions: every access opens, reads or
// writes and closes the file; nothing is cached.
#pragma once
#include <string>
#include <vector>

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
};

// Clears read-only, hidden and system so that the file can be written.
void MakeArchiveOnly(const std::string& path);

// Writes in order; stops at the first write the system refuses. False when one was refused.
bool WriteProfile(const std::string& path, const std::vector<IniWrite>& writes);

}  // namespace config
