// The product's version, set in the VERSION file at the top of the tree and passed to every
// compile by the build.
#pragma once
#include <string>

namespace version {

inline constexpr int kMajor = SONARELLE_VERSION_MAJOR;
inline constexpr int kMinor = SONARELLE_VERSION_MINOR;
inline constexpr int kPatch = SONARELLE_VERSION_PATCH;

// "0.98.0"
inline std::string Full() {
  return std::to_string(kMajor) + "." + std::to_string(kMinor) + "." + std::to_string(kPatch);
}

// What people read in the about box: "V0.98 版" (UTF-8).
inline std::string AboutText() {
  return "V" + std::to_string(kMajor) + "." + std::to_string(kMinor) + " 版";
}

}  // namespace version
