// Messages from the plug-in to the shell's hidden host window.
//
// The host window is looked up by its class before every message and never remembered: the
// shell may be gone, or restarted, between two messages. Without a host window a message goes
// nowhere (and no atom is made for it). Texts travel as global atoms in wParam; the shell
// deletes them after reading, so the plug-in never does.
//
// Thread: the shell's UI thread (the plug-in's only thread).
#pragma once
#include <windows.h>

#include <string>

namespace host_link {

// Sends `message` to the host window and returns its answer (0 without a host window).
// HM_CLOSE is posted instead: the shell frees the plug-in while handling it.
LRESULT Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

// Sends `message` with the atom of `text` in wParam. A text longer than an atom holds (255
// bytes) is not sent at all (answer 0): every window and command skips such a path alike. An
// empty text goes as atom 0, which the shell reads as empty.
LRESULT SendText(UINT message, const std::string& text, LPARAM lparam = 0);

}  // namespace host_link
