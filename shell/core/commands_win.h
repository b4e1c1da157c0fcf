// The one entry point of the shell's commands for every caller (hotkeys, tray icons, dialogs,
// messages): RunCommand(host, id) does exactly what choosing the menu item `id` does.
#pragma once
#include <cstdint>

#include "shell/core/command_ids.h"

namespace shell {

class Tquorplayer;

void RunCommand(Tquorplayer& host, uint32_t id);

}  // namespace shell
