// Steps of start-up and shutdown whose parts are built by later work: each is the one place
// its part hooks in. Until then they do nothing, except where noted.
#include "common/text_codec_win.h"
#include "shell/core/host_window_win.h"

namespace shell {

// The about box, shown modally ("关于本软件").
void Tquorplayer::ShowAboutBox() {}

// The settings dialog, created once, shown not modally, with tree node `node` selected and,
// for `page` >= 0, that page of its hotkey page control.
void Tquorplayer::ShowSettingsDialog(int node, int page) {}

// The open-URL dialog, created once, shown not modally.
void Tquorplayer::ShowOpenUrlDialog() {}

// The folder picker "浏览文件夹", shown modally and freed (AddFolder brackets it).
void Tquorplayer::ShowFolderPicker() {}

}  // namespace shell
