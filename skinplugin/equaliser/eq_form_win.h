// Tquor_skins_eq: the skinned equaliser window, 275 x 116 from the skin's eqmain.bmp (or its
// 275 x 14 strip from eq_ex.bmp when shaded). ON and AUTO, the PRESETS menu, the preamp and
// ten band sliders (press, drag with capture, wheel), the response graph, shade and close. It
// drags and docks like the playlist window, follows the window it is docked to, and keeps its
// place, looks and values in "SKINS EQFORM". Every change is posted to the host window as the
// registered equaliser message; the shell then reads get_eq.
//
// Ownership: the library owns the EqForm; it refers to the main window (created before it,
// freed after it). Thread: the shell's UI thread.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "skinplugin/base/ini_file_win.h"
#include "skinplugin/equaliser/eq_auto_store.h"
#include "skinplugin/equaliser/eq_docking.h"
#include "skinplugin/equaliser/eq_model.h"
#include "skinplugin/equaliser/eq_presets.h"
#include "skinplugin/mainwindow/equaliser_link.h"
#include "skinplugin/mainwindow/main_form_win.h"
#include "skinplugin/mainwindow/skinned_window_win.h"
#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_source_win.h"

namespace equaliser_ui {

using equaliser::AutoStore;
using equaliser::EqDock;
using equaliser::EqState;
using equaliser::Gains;
using equaliser::Preset;

inline constexpr wchar_t kEqClassName[] = L"Tquor_skins_eq";
inline constexpr char kEqSection[] = "SKINS EQFORM";

// Diagnostics for the integration tests (same process only): bit 0 shown, bit 1 shaded, bit 2
// docked, bit 3 ON, bit 4 AUTO; the high word the dock target (0 none, 1 main, 2 playlist).
inline constexpr UINT kMsgQueryEq = WM_APP + 0x60;

class EqForm : public main_ui::SkinnedWindow, public main_logic::EqualiserLink {
 public:
  // Reads "SKINS EQFORM", the presets library and the per-file store beside the INI file;
  // the window is made hidden, owned by `owner`.
  static std::unique_ptr<EqForm> Create(HINSTANCE instance, const base::IniFile& ini,
                                        HWND owner, HWND main, HWND playlist);
  ~EqForm() override;

  // eqmain.bmp and eq_ex.bmp of the skin (the built-in ones where it has none); the first skin
  // shows the window when it was shown at the last exit.
  void ApplySkin(skin::SkinSource& source);

  const EqState& state() const { return state_; }
  // A file starts playing: with AUTO on, its stored settings apply.
  void TrackStarted(const std::string& ansi_path);

  // ---- EqualiserLink ----
  bool EqualiserShown() const override;
  void ShowEqualiser(bool show) override;
  void FollowDocked() override;

  void Paint(HDC dc, const RECT& area) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  EqForm(HINSTANCE instance, const base::IniFile& ini, HWND main, HWND playlist);

  enum class Press { None, Move, Slider, On, Auto, Presets, Shade, Close };

  SIZE WindowSize() const;
  // Where a window without a kept place goes when it first shows.
  void PlaceFirstTime();
  void ReadSettings();
  void WriteSettings() const;
  std::wstring FileBesideIni(const wchar_t* name) const;
  void LoadLibrary();
  void SaveLibrary() const;
  void SaveAutoStore() const;

  void OnButtonDown(int x, int y);
  void OnDoubleClick(int x, int y);
  void OnMouseMove(int x, int y);
  void OnButtonUp(int x, int y);
  void OnWheel(int x, int y, int delta);
  void OnActivate(bool active);
  void OnDropFiles(HDROP drop);
  bool OnSysKey(WPARAM key);
  Press ButtonAt(int x, int y) const;
  int SliderAt(int x, int y) const;  // -1 off the sliders
  void DragTo(POINT pointer);

  void SetGain(int slider, int32_t tenths);
  void SetGains(const Gains& gains);
  void SetOn(bool on);
  void Changed();  // posts the change to the host window
  void ToggleShade();

  // ---- presets (eq_menu_win.cpp) ----
  void OpenPresetsMenu();
  bool LoadEqfFile(const std::wstring& path);
  bool SaveEqfFile(const std::wstring& path) const;
  std::optional<std::string> AskName(const std::wstring& title) const;

  HINSTANCE instance_;
  const UINT changed_message_ = RegisterWindowMessageA(host::kEqualiserChangedMessageName);
  base::IniFile ini_;
  HWND main_;
  HWND playlist_;
  skin::SkinBitmap main_sheet_;
  skin::SkinBitmap ex_sheet_;
  bool has_ex_ = false;  // the shade strip comes from the skin or the built-in sheet
  HDC sheet_dc_ = nullptr;
  HGDIOBJ sheet_original_ = nullptr;

  EqState state_;
  bool shown_ = false;  // wanted shown (kept while no skin has placed the window yet)
  bool placed_ = false;
  bool shade_ = false;
  bool active_ = false;
  bool touched_ = false;  // the INI had the section, or the user used the window
  POINT at_{0, 0};
  bool at_known_ = false;  // read from the INI, or placed once
  EqDock dock_;

  Press press_ = Press::None;
  bool press_inside_ = false;
  int slider_ = -1;
  int slider_start_top_ = 0;
  int grab_y_ = 0;
  POINT grab_{};

  std::vector<Preset> library_;
  AutoStore auto_store_;
  std::string playing_;  // ANSI path of the file that plays, for the per-file settings
};

}  // namespace equaliser_ui
