// Tquor_skins_main: the skinned main window - created off screen, sized, laid out and first
// shown by the skin loader; its read-outs follow what the shell reports (set_position and the
// other display exports), its buttons, sliders, wheel and dropped files send their requests to
// the shell, and it drags, snaps, docks the playlist window and folds into its shade strip.
//
// Every picture part is a Tqz_image element (MainElement) drawn by the one Paint function from
// the current MainSkin; the title labels are drawn inside the text panel by the same Paint.
// A change redraws only the elements it touched. Timers run only while they have something to
// show: the pause blink (Timer2) while paused, the title scroll (Timer3) while a title shows.
// The title bar follows activation messages.
//
// Files: main_form_win.cpp (lifecycle, layout, paint, keys), main_display_win.cpp (read-outs),
// main_controls_win.cpp (mouse, buttons, sliders, transport), main_movement_win.cpp (drag,
// docking, shade).
//
// Ownership: MainForm owns its window, its skin and the cursors in it. The playlist window and
// the PlaylistLink are only referred to. Thread: the shell's UI thread. Anything that sends to
// the shell may find the window destroyed when the send returns (the shell may call
// skins_free meanwhile): such code goes through Tell/TellPath and stops when they say so.
#pragma once
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "skinplugin/base/ini_file_win.h"
#include "skinplugin/mainwindow/controls.h"
#include "skinplugin/mainwindow/movement.h"
#include "skinplugin/mainwindow/classic_keys.h"
#include "skinplugin/mainwindow/equaliser_link.h"
#include "skinplugin/mainwindow/playlist_link.h"
#include "skinplugin/mainwindow/position_display.h"
#include "skinplugin/mainwindow/skinned_window_win.h"
#include "skinplugin/mainwindow/title_scroll.h"
#include "skinplugin/mainwindow/volume_balance.h"
#include "skinplugin/skin/main_skin_win.h"
#include "skinplugin/skin/skin_source_win.h"
#include "skinplugin/vis/vis_panel_win.h"

namespace main_ui {

inline constexpr wchar_t kMainClassName[] = L"Tquor_skins_main";
inline constexpr wchar_t kMainCaption[] = L"Sonarelle";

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
  // Painted in this order: shuffle's last column lies under repeat, as in the skin format.
  sj_button,  // shuffle
  xh_button,  // repeat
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

// The element of each of the fourteen buttons, in the order of main_logic::Button.
inline constexpr std::array<MainElement, static_cast<size_t>(main_logic::Button::COUNT)>
    kButtonElements = {prev_button,     play_button,    pause_button,    stop_button,
                       next_button,     open_button,    eq_button,       pl_button,
                       xh_button,       sj_button,      caption_button1, caption_button2,
                       caption_button3, caption_button4};

// Diagnostics for the integration tests (same process only): wParam a MainElement, lParam a
// RECT* that receives the element's place; returns 1 when it is visible, 0 when hidden,
// -1 for an unknown element.
inline constexpr UINT kMsgQueryElement = WM_APP + 0x40;
// Diagnostics: the title labels. wParam a wchar_t buffer of lParam characters that receives
// the scrolling label's text; returns MAKELONG(first label's left, second label's left) inside
// the panel, or -1 while the labels are hidden.
inline constexpr UINT kMsgQueryTitle = WM_APP + 0x41;
// Diagnostics: which timers run - bit 0 the pause blink (Timer2), bit 1 the title scroll
// (Timer3).
inline constexpr UINT kMsgQueryTimers = WM_APP + 0x42;
// The equaliser window was shown or hidden: the eq button draws its state again.
inline constexpr UINT kMsgEqShownChanged = WM_APP + 0x43;

class MainForm : public SkinnedWindow {
 public:
  // FormCreate: off screen, zero-sized, not visible; reads is_open_pl and is_open_sj.
  static std::unique_ptr<MainForm> Create(HINSTANCE instance, base::IniFile ini);
  // FormDestroy: writes the keys, then the window and the skin go.
  ~MainForm() override;

  // A classic key pressed in the main window or the playlist window; false when the window
  // went meanwhile.
  bool RunClassicKey(main_logic::KeyAction action);

  void SetPlaylistWindow(HWND playlist) { playlist_ = playlist; }
  void SetPlaylist(main_logic::PlaylistLink* link) { link_ = link; }
  void SetEqualiser(main_logic::EqualiserLink* eq) { eq_ = eq; }
  // Alt+G, pressed in any of the player's windows, shows or hides the equaliser; false for
  // other keys.
  bool EqualiserKey(WPARAM key);
  // The playlist window moved: a docked equaliser follows.
  void FollowEqualiser() {
    if (eq_) eq_->FollowDocked();
  }

  // Loads the skin from `source` (whatever it lacks or refuses comes from the built-in skin),
  // lays the window out and, the first time, shows it where the configuration says.
  void LoadSkin(skin::SkinSource& source);

  // ---- read-outs driven by the shell (main_display_win.cpp) ----
  void SetPosition(std::string_view time_text, std::string_view length_text, int32_t position,
                   int32_t length, main_logic::SetPositionCounters& counters);
  void NewTrack(bool cannot_play);   // get_dis_name
  void ShowLiveTitle(const std::string& ansi_name);  // a station's title, get_dis_name
  int32_t PlayerState() const;       // read_player_zt: 1 playing, 2 paused, 3 stopped
  int32_t Volume() const;            // get_vol
  void SetVolume(int32_t volume);    // set_vol
  void SetBalance(int32_t balance);  // set_skins_bal

  // ---- commands (main_controls_win.cpp): the buttons' actions, also run by the exports ----
  void Click(main_logic::Button button);
  void SetTopmost(bool on);
  void Minimise();
  void SetLoop(int32_t v);  // 1 on, 0 off, other values nothing
  void SetShuffle(int32_t v);
  void SetPlaylistOpen(int32_t v);
  bool PlaylistVisible() const;

  const base::IniFile& ini() const { return ini_; }
  // For the playlist window: the loaded skin (its small digits), the length text to report
  // again after the playing list was replaced, the pause blink a played row ends.
  const skin::MainSkin* main_skin() const { return skin_.get(); }
  void ForgetLengthText() { display_.length_text = main_logic::kNoTime; }
  void StopPauseBlink() { StopBlink(); }
  bool loop() const { return loop_; }
  bool shuffle() const { return shuffle_; }
  bool playlist_open() const { return playlist_open_; }
  bool shade() const { return shade_; }
  // Shared with the playlist window's own drag.
  const main_logic::DockState& dock() const { return dock_; }
  void set_dock(const main_logic::DockState& dock) { dock_ = dock; }

  void Paint(HDC dc, const RECT& area) override;

  // Stream read-outs and the visualisation (optional exports).
  void SetStreamInfo(int32_t kbps, int32_t rate_hz, int32_t channels);
  void SetVisSamples(const int16_t* samples, int32_t count);
  int32_t VisInterval() const;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  HCURSOR CursorFor(int number) const override;

 private:
  MainForm(HINSTANCE instance, base::IniFile ini);

  static constexpr UINT_PTR kBlinkTimer = 2;  // Timer2: pause blink, 1000 ms
  static constexpr UINT kBlinkMs = 1000;
  static constexpr UINT_PTR kScrollTimer = 3;  // Timer3: title scroll, 50 ms
  static constexpr UINT kScrollMs = 50;

  // A slider drag: the knob or the bar was pressed, the pointer's x inside the pressed part
  // when it was (grab), the knob's offset then (start, position slider only).
  struct SliderDrag {
    bool active = false;
    main_logic::SliderPart part = main_logic::SliderPart::Knob;
    int grab_x = 0;
    int start = 0;
  };
  struct Press {
    int element = -1;  // the element that took the press and gets the release (capture)
    UINT button = 0;   // WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN
  };

  // ---- elements (main_form_win.cpp) ----
  base::QzImage& El(MainElement e) { return elements()[e]; }
  const base::QzImage& El(MainElement e) const { return elements()[e]; }
  // The caption (and taskbar button) follows the loaded track; set only when it changes.
  void UpdateCaption();
  // Time played <-> time left, at a click on the digits.
  void ToggleTimeMode();
  void SetLook(MainElement e, int sheet, const main_logic::Rect& source);
  void SetShown(MainElement e, bool shown);
  void SetPlace(MainElement e, const main_logic::Rect& place);
  void InvalidateArea(const main_logic::Rect& r) const;
  void InvalidatePanel() const { InvalidateArea(El(textpanel).place); }
  // balance.bmp, or the volume.bmp a skin without one draws its balance from.
  skin::layout::SheetId BalanceSheet() const {
    return skin_ ? skin_->balance_sheet : skin::layout::SHEET_BALANCE;
  }
  // Sends to the shell; false when the window did not survive the send (stop at once).
  bool Tell(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  bool TellPath(UINT message, const std::string& path, LPARAM lparam = 0);

  // `size_window` false leaves the window's size to FirstShow, which places and sizes a hidden
  // window in one move.
  void LayOut(bool size_window = true);
  SIZE WindowSize() const;  // for the skin and mode laid out
  void LayOutTitleBar();
  void DrawTitle();
  void DrawToggles();
  void AssignCursors();
  void FirstShow();
  void WriteKeys() const;
  RECT RestoredBounds() const;
  void OnActivate(bool active);
  LRESULT OnQueryElement(WPARAM which, LPARAM rect) const;
  LRESULT OnQueryTitle(WPARAM buffer, LPARAM size) const;
  void PaintLabels(HDC dc);
  void RenderStrip(HDC like);
  void ReleaseStrip();
  // Something drawn after the panel overlaps it (a scroll step then paints the whole area).
  bool PanelCovered() const;

  // ---- read-outs (main_display_win.cpp) ----
  bool TrackLoaded() const { return El(pro_button).visible; }
  main_logic::SliderGeometry PositionGeometry() const;
  main_logic::SliderGeometry VolumeGeometry() const;
  main_logic::SliderGeometry BalanceGeometry() const;
  void DrawStateImage(skin::layout::playpaus::Id state);
  void DrawStereoLamp(bool lit);
  // Draws the digits of the stored time text in the current mode; with `set_visibility` the
  // hundreds digit shows only when it is not 0 and the others show (both windows).
  void DrawDigits(bool set_visibility);
  void HideDigits();
  void PlaceKnob(int offset);
  void DrawKnob(bool pressed);  // normal mode: the knob piece; shade mode: the piece for E
  void StartBlink();
  void StopBlink();
  void OnBlinkTimer();
  void RefreshTitle();
  void OnScrollTimer();
  // Puts the labels' current step on the screen: one copy from the strip when it can.
  void DrawScrollStep();
  bool LabelsVisible() const;
  void UpdateScrollTimer();
  int TextWidth(const std::wstring& text) const;
  void SetStatus(const std::string& utf8);  // text1's text (UTF-8)
  void ShowStatus(bool show);               // text1 shows, the title labels give way
  bool BalanceReadout();                    // class text, message and row while dragging
  void DrawVolumeRow();
  void PlaceVolumeKnob();
  bool ReportVolume();
  // Classifies the balance knob's offset: draws its row (`draw_row`), sends its message
  // (`send`; false when the window did not survive), returns the class.
  bool ReportBalance(bool send, bool draw_row, main_logic::BalanceClass* cls = nullptr);

  // ---- controls (main_controls_win.cpp) ----
  void DrawButton(main_logic::Button button, bool pressed);
  bool ToggleState(main_logic::Button button) const;
  bool RunAction(main_logic::Button button);
  bool Toggle(main_logic::ButtonEffect effect);
  void ShowPlaylistWindow(bool show);
  void OnButtonDown(UINT which, int x, int y, bool double_click);
  void OnDragMove(int x, int y);
  void OnButtonUp(UINT which, int x, int y);
  void OnCaptureLost();
  void PositionPress(main_logic::SliderPart part, int x, bool left);
  void PositionMove(int x);
  bool PositionRelease();
  void VolumePress(main_logic::SliderPart part, int x);
  void VolumeMove(int x);
  void VolumeRelease();
  void BalancePress(main_logic::SliderPart part, int x);
  void BalanceMove(int x);
  void BalanceRelease();
  void OnDropFiles(HDROP drop);
  void OnWheel(int delta);

  // ---- movement (main_movement_win.cpp) ----
  void DragWindow(POINT pointer);
  void ToggleShade(bool resnap);
  void ApplyModeLayout();

  HINSTANCE instance_;
  base::IniFile ini_;
  std::unique_ptr<skin::MainSkin> skin_;
  mutable skin::BuiltInCursors built_in_cursors_;
  HWND playlist_ = nullptr;
  main_logic::PlaylistLink* link_ = nullptr;
  main_logic::EqualiserLink* eq_ = nullptr;
  HFONT font_ = nullptr;
  // Holds the sheet being copied during a paint; kept for the window's life.
  HDC sheet_dc_ = nullptr;
  HGDIOBJ sheet_original_ = nullptr;

  bool loop_ = true;
  bool shuffle_ = false;
  std::wstring caption_;     // as last set on the window
  bool remaining_ = false;   // the digits show the time left ("time_remaining")
  int numbers_width_ = 0;    // the numbers sheet's width: which minus sign it has
  bool playlist_open_ = true;
  bool shade_ = false;
  bool active_ = false;
  bool shown_once_ = false;
  int normal_width_ = 0;
  int normal_height_ = 0;
  skin::layout::Size digit_{9, 9};
  int vol_offset_ = -1;  // knob left minus bar left; -1 until the first skin picks full volume
  int bal_offset_ = -1;  // -1 until the first skin centres the knob
  int pos_offset_ = 0;
  // The labels' top inside the text panel (fits the font's descenders), once measured.
  std::optional<int> label_top_;
  int LabelTopNow();
  COLORREF panel_colour_ = RGB(0, 0, 0);
  COLORREF font_colour_ = RGB(0, 255, 0);

  // Display state.
  main_logic::PositionDisplay display_;
  bool paused_ = false;  // the blink timer runs
  bool blink_phase_ = false;
  std::wstring title_;      // display name of the playing entry
  std::wstring move_text_;  // the scrolling label's text (both copies)
  int move_width_ = 0;
  // Both label copies drawn once on the panel's colour (main_logic::TitleStrip); a scroll
  // step copies one panel-sized window of it onto the screen.
  HBITMAP strip_ = nullptr;
  HDC strip_dc_ = nullptr;
  HGDIOBJ strip_original_ = nullptr;
  bool strip_stale_ = true;
  int strip_shown_ = -1;  // the strip's column last copied to the screen by a step; -1: none
  main_logic::TitleScroll scroll_;
  bool scroll_running_ = false;
  std::wstring status_text_;  // text1: the volume or balance read-out while dragging
  bool status_visible_ = false;

  // What the shell set before the first skin gave the bars their size; applied by the load.
  struct PendingPosition {
    std::string time_text, length_text;
    int32_t position = 0, length = 0;
    main_logic::SetPositionCounters* counters = nullptr;
  };
  std::optional<PendingPosition> pending_position_;
  std::optional<int32_t> pending_volume_;
  std::optional<int32_t> pending_balance_;

  // Interaction state.
  Press press_;
  bool pressed_ = false;  // a button of this window is held (shared by all fourteen)
  SliderDrag pos_drag_, vol_drag_, bal_drag_;
  bool moving_ = false;  // the window is being dragged
  POINT grab_{};         // pointer inside the window when the drag began
  main_logic::DockState dock_;

  // Cleared by the destructor: code that sent a message to the shell checks it before going
  // on, as the shell may free the plug-in while handling the message.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  vis::VisPanel vis_;
  bool vis_click_ = false;  // a left press on the area that has not dragged (yet)
  void CycleVis();
};

}  // namespace main_ui
