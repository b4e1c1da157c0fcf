// The configuration file's reading rules and write order. Reading is split in the two start-up
// passes; writing is a list of (section, key, value) in the order the file must receive them.
// Plain logic over IniSource: the Windows side only carries the reads and writes out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/host_state.h"
#include "shell/core/ini_source.h"

namespace config {

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The program's folder with a final backslash.
std::string BaseDirOf(std::string_view exe_path);
// X.exe in folder F uses F\X.ini.
std::string IniPathFor(std::string_view exe_path);

// The defaults the host window sets while it is created, before the first pass.
void ApplyStartDefaults(shell::HostState& s, std::string_view exe_path, ScreenSize screen);

// First pass: the display position always, the rest only when the file exists.
void ReadConfigPass1(const IniSource& ini, ScreenSize screen, shell::HostState& s);

struct Pass2Hooks {
  // An entry marked for association while associate-at-start is on: its extension (".mp3").
  std::function<void(const std::string& extension)> associate;
  // After the twelve hotkey texts are in the settings store.
  std::function<void()> apply_hotkeys;
};

// Second pass, run only when the file exists. Appends to `s.ext_names`, which is empty at
// start-up; entries beyond kMaxExtEntries are not read.
void ReadConfigPass2(const IniSource& ini, shell::HostState& s, shell::SettingsStore& store,
                     const Pass2Hooks& hooks);

// SaveConfig's writes, in order. Entries beyond kMaxExtEntries are never written.
std::vector<IniWrite> SaveConfigWrites(const shell::HostState& s);

// What the settings dialog writes when it is freed at program end.
std::vector<IniWrite> SettingsStoreWrites(const shell::SettingsStore& store);

}  // namespace config
