// Sonarelle.exe: one instance runs; a second start hands its file to the first and ends.
#include <windows.h>

#include <memory>

#include "shell/core/ansi_text_win.h"
#include "shell/core/host_window_win.h"
#include "shell/core/single_instance_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  text::UseSystemCodePage();
  // A broken plug-in library fails to load quietly instead of raising a system dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  if (shell::AnotherInstanceRuns()) {
    shell::HandToFirstInstance();
    return 0;
  }
  auto form = std::make_unique<shell::Tquorplayer>();
  if (!form->Create(instance)) return 0;
  form->FormShow();
  if (form->terminate_requested()) PostQuitMessage(0);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (form->DialogMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  form->ProgramEnd();
  form->DestroyWindows();
  return 0;
}
