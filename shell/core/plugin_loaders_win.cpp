// The host window's three loaders: the scans of plugin_scan.h over the real system.
#include "shell/core/host_window_win.h"
#include "shell/plugins/plugin_platform_win.h"

namespace shell {

void Tquorplayer::LoadSkinPlugins(const std::string& folder) {
  plugins::WinScanPlatform sys;
  try {
    plugins::ScanSkinPlugins(sys, skins_lib, folder, plugin_lists);
  } catch (...) {
    // The table stays as far as the scan got.
  }
}

void Tquorplayer::LoadInputPlugins(const std::string& folder) {
  SaveConfig();
  plugins::WinScanPlatform sys;
  try {
    plugins::ScanInputPlugins(sys, input_lib, folder, plugin_lists);
  } catch (...) {
  }
}

void Tquorplayer::LoadToolPlugins(const std::string& folder) {
  plugins::WinScanPlatform sys;
  try {
    plugins::ScanToolPlugins(sys, tool_lib, folder, plugin_lists);
  } catch (...) {
  }
  UpdateTimer1();  // a first tool starts the upkeep timer
}

}  // namespace shell
