// Read access to the configuration file, as the reading rules see it. The Windows side reads
// through the system's profile functions; the tests read crafted INI texts.
#pragma once
#include <optional>
#include <string>

namespace config {

class IniSource {
 public:
  virtual ~IniSource() = default;
  virtual bool Exists() const = 0;
  // The key's value (trimmed, as the profile functions give it); nullopt when the key is missing.
  virtual std::optional<std::string> Get(const std::string& section,
                                         const std::string& key) const = 0;
};

// One write of SaveConfig or of the settings dialog, in the order they must happen.
struct IniWrite {
  std::string section;
  std::string key;
  std::string value;
  bool operator==(const IniWrite&) const = default;
};

}  // namespace config
