// The three plug-in tables the host window keeps. Slot i of `handles`, `created`, `paths` (and
// `filters`) belong to the i-th library bound, in binding order; slots are only added during a
// run. The host window owns the tables and the libraries in them; only the GUI thread touches
// them. Module handles are opaque here (HMODULE on Windows).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plugins {

inline constexpr int kMaxSlots = 101;

using ModuleHandle = void*;

enum class Kind { skin, decoder, tool };

struct Tskins_dlls_lib {
  std::string dir;
  std::array<ModuleHandle, kMaxSlots> handles{};
  std::vector<std::string> paths;
  std::array<bool, kMaxSlots> created{};
  int32_t cur_index = -1;
  std::string cur_skins_plugins_name;
};

struct Tinput_dlls_lib {
  std::string dir;
  std::array<ModuleHandle, kMaxSlots> handles{};
  std::vector<std::string> paths;
  std::vector<std::string> filters;
  std::array<bool, kMaxSlots> created{};
  int32_t cur_index = -1;
};

struct Ttool_dlls_lib {
  std::string dir;
  std::array<ModuleHandle, kMaxSlots> handles{};
  std::vector<std::string> paths;
};

}  // namespace plugins
