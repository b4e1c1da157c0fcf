// Where the driver finds what it tests: set by scripts/test.d/20-wine-shell.
//   SONARELLE_EXE      the built Sonarelle.exe
//   SONARELLE_DOUBLES  the folder of the built test doubles and first_window.exe
// Unix paths are accepted and shown as Wine shows them (Z:\...).
#pragma once
#include <string>

#include "tests/wine/support/wine_support_win.h"

namespace build_paths {

inline std::wstring SonarelleExe() { return wt::FromUnixPath(wt::Env(L"SONARELLE_EXE")); }

inline std::wstring Double(const std::wstring& file) {
  std::wstring dir = wt::FromUnixPath(wt::Env(L"SONARELLE_DOUBLES"));
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  return dir + file;
}

// The built Vexillo.dll (SONARELLE_VEXILLO); empty when not given.
inline std::wstring Vexillo() { return wt::FromUnixPath(wt::Env(L"SONARELLE_VEXILLO")); }

// Where screenshots go (SONARELLE_SHOTS, ends in a backslash); empty: none are saved.
inline std::wstring Shots() {
  std::wstring dir = wt::FromUnixPath(wt::Env(L"SONARELLE_SHOTS"));
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  return dir;
}

}  // namespace build_paths
