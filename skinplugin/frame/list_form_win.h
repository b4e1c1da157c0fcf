// Tlist_form as far as the frame needs it today: the playlist window is created, parked off
// screen, unparked by the first skin load and kept at skin-sized steps. It is a plain window
// of one dark colour; the playlist window proper replaces this class.
//
// Ownership: ListForm owns its window. Thread: the shell's UI thread.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "skinplugin/skin/skin_source_win.h"

namespace frame {

inline constexpr wchar_t kListClassName[] = L"Tlist_form";

class ListForm {
 public:
  // Created owned by `owner`, parked at minus the screen size and shown there.
  static std::unique_ptr<ListForm> Create(HINSTANCE instance, HWND owner);
  ~ListForm();
  ListForm(const ListForm&) = delete;
  ListForm& operator=(const ListForm&) = delete;

  HWND hwnd() const { return hwnd_; }
  bool parked() const { return parked_; }
  // Hides the window and puts it back where it was created; clears the parked mark.
  void Unpark();
  // Callers that re-apply a skin lower the window by 20 pixels first; the layout's tile rule
  // then gives the same height back.
  void LowerBeforeReload();
  // Lays the window out in the playlist skin's steps (the skin itself is not read yet; its
  // pledit.bmp and PLEDIT.TXT come from `source`, see skin_source_win.h).
  void ApplySkin(skin::SkinSource& source, bool reload);
  bool shade() const { return shade_; }
  void set_shade(bool on) { shade_ = on; }

 private:
  ListForm() = default;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
  bool parked_ = false;
  POINT created_at_{};
  bool shade_ = false;
};

void UnregisterListClass(HINSTANCE instance);

}  // namespace frame
