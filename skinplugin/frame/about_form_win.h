// The plug-in's about box: modal, owned by the main window, gone when closed.
// Thread: the shell's UI thread.
#pragma once
#include <windows.h>

namespace frame {

// Shows the box over `owner` and returns when the user closes it.
void ShowAboutBox(HINSTANCE instance, HWND owner);

}  // namespace frame
