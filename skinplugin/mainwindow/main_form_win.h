// Tquor_skins_main: the skinned main window at rest - created off screen, sized, laid out and
// first shown by the skin loader, its keys read from and written to the shell's INI file.
//
// Every picture part is a Tqz_image element (MainElement) drawn by the one Paint function from
// the current MainSkin. A skin load builds the new MainSkin completely before it replaces the
// old one, then lays every element out from skin_layout.h again.
//
// The title bar follows activation messages; the window runs no timer at rest.
//
// Ownership: MainForm owns its window, its skin and the cursors in it. The playlist window is
// only referred to by handle. Thread: the shell's UI thread.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "skinplugin/frame/ini_file_win.h"
#include "skinplugin/mainwindow/movement.h"
#include "skinplugin/mainwindow/skinned_window_win.h"
#include "skinplugin/mainwindow/volume_balance.h"
#include "skinplugin/skin/main_skin_win.h"
#include "skinplugin/skin/skin_files_win.h"

namespace mainwindow {

inline constexpr wchar_t kMainClassName[] = L"Tquor_skins_main";
inline constexpr wchar_t kMainCaption[] = L"SonarelleVantor";

// The elements in painting order (later ones lie on top).
enum MainElement {
  main_img,
  skins_caption_img,
  caption_button1,  // menu
  caption_button2,  // minimise
  caption_button3,  // shade
  caption_button4,  // close
  textpanel,        // a panel of one colour, holding the title labels
  pro,
  pro_button,
  vol_pro,
  vol_pro_button,
  bal_pro,
  bal_pro_button,
  prev_button,
  play_button,
  pause_button,
  stop_button,
  next_button,
  open_button,
  eq_button,
  pl_button,
  xh_button,  // repeat
  sj_button,  // shuffle
  left_time_img1,
  left_time_img2,
  left_time_img3,
  right_time_img1,
  right_time_img2,
  zt_img,
  mono_left_img,   // mono lamp
  mono_right_img,  // stereo lamp
  MAIN_ELEMENT_COUNT
};

// Diagnostics for the integration tests (same process only): wParam a MainElement, lParam a
// RECT* that receives the element's place; returns 1 when it is visible, 0 when hidden,
// -1 for an unknown element.
inline constexpr UINT kMsgQueryElement = WM_APP + 0x40;

class MainForm : public SkinnedWindow {
 public:
  // FormCreate: off screen, zero-sized, not visible; reads is_open_pl and is_open_sj.
  static std::unique_ptr<MainForm> Create(HINSTANCE instance, frame::IniFile ini);
  // FormDestroy: writes the keys, then the window and the skin go.
  ~MainForm() override;

  void SetPlaylistWindow(HWND playlist) { playlist_ = playlist; }

  // Loads the skin of `folder` (a missing folder gives the built-in skin), lays the window
  // out and, the first time, shows it where the configuration says. `just_written`: the
  // bytes of files just unpacked into `folder`, if it is an unpacked archive.
  void LoadSkin(const std::wstring& folder, const skin::FileCache* just_written = nullptr);

  const frame::IniFile& ini() const { return ini_; }
  bool loop() const { return loop_; }
  bool shuffle() const { return shuffle_; }
  bool playlist_open() const { return playlist_open_; }

  void Paint(HDC dc, const RECT& client) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  HCURSOR CursorFor(int number) const override;

 private:
  MainForm(HINSTANCE instance, frame::IniFile ini);

  frame::QzImage& El(MainElement e) { return elements()[e]; }
  void LayOut();
  void LayOutTitleBar();
  void DrawTitle();
  void DrawToggles();
  void DrawVolumeRow();
  // Draws the balance row for the knob's offset; returns the class message to send.
  ::mainwin::BalanceReading DrawBalanceRow();
  void AssignCursors();
  void FirstShow();
  void WriteKeys() const;
  void OnActivate(bool active);
  LRESULT OnQueryElement(WPARAM which, LPARAM rect) const;

  HINSTANCE instance_;
  frame::IniFile ini_;
  std::unique_ptr<skin::MainSkin> skin_;
  mutable skin::BuiltInCursors built_in_cursors_;
  HWND playlist_ = nullptr;

  bool loop_ = true;
  bool shuffle_ = false;
  bool playlist_open_ = true;
  bool shade_ = false;  // the window's mode; only the normal layout exists so far
  // The stored shade flag, written back unchanged until the shade layout lands.
  bool shade_key_ = false;
  bool active_ = false;
  bool shown_once_ = false;
  int normal_width_ = 0;
  int normal_height_ = 0;
  int vol_offset_ = -1;  // knob left minus bar left; -1 until the first skin picks full volume
  int bal_offset_ = -1;  // -1 until the first skin centres the knob
  int pos_offset_ = 0;
  COLORREF panel_colour_ = RGB(0, 0, 0);
  COLORREF font_colour_ = RGB(0, 255, 0);
  ::mainwin::DockState dock_;
  // Cleared by the destructor: code that sent a message to the shell checks it before going
  // on, as the shell may free the plug-in while handling the message.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mainwindow
