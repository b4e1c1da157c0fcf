// The host window's private messages. One entry per message; every message returns 0.
#include "common/atoms_win.h"
#include "common/host_protocol.h"
#include "shell/core/host_messages.h"
#include "shell/core/host_window_win.h"

namespace shell {

LRESULT Tquorplayer::OnHostMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case host::HM_CLOSE:
      OnClose();
      break;
    case host::HM_OPEN_FILE: {
      const std::string text = atoms::ReadAndDelete(wparam);
      OpenCommandFile(text, lparam == 1);
      break;
    }
    default:
      // Not handled yet: still take the sender's atom out of the system's table.
      if (CarriesAtom(message)) atoms::ReadAndDelete(wparam);
      break;
  }
  return 0;
}

}  // namespace shell
