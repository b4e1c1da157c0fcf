// Steps of start-up and shutdown whose parts are built by later work: each is the one place
// its part hooks in. Until then they do nothing, except where noted.
#include "common/text_codec_win.h"
#include "shell/core/host_window_win.h"

namespace shell {

// The owner-drawn menu style used by the pop-up menus.
void Tquorplayer::CreateMenuStyle() {}

// Rebuilds the skins menu from skins_dir (start-up and the skins folder watcher).
void Tquorplayer::BuildSkinsMenu() {}

// Opens the command-line file (start-up, HM_OPEN_FILE), playing it when `play` is set.
void Tquorplayer::OpenCommandFile(const std::string& text, bool play) {}

// The "播放" command of listMenu1 (auto-play at start-up).
void Tquorplayer::PlayItemClick() {}

}  // namespace shell
