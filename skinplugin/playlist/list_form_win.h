// Tlist_form: the skinned playlist window. Its face is painted from pledit.bmp in skin-sized
// steps with PLEDIT.TXT's colours; the shown favourite's rows are drawn by the window itself
// (numbered names and time texts, the selection, the playing entry in the Current colour).
// It drags with snapping and docks to the main window, resizes by its grip in steps, folds into
// its shade bar, opens its five bottom-bar menus, takes double-clicks, keys and dropped files,
// and keeps its place in "SKINS LISTFORM".
//
// It also stands behind the main window's PlaylistLink: the transport buttons, the length and
// title, and the five small time digits and the shaded-bar labels the main window feeds.
//
// Nothing runs at rest: what a 1 ms timer would poll follows events (activation repaints the
// caption, a resize lays the rows out).
//
// Ownership: the library owns the ListForm; it refers to the main window (created before it,
// freed after it) and owns its skin sheet, fonts and cursors. Thread: the shell's UI thread.
// Anything that sends to the shell may find the window destroyed when the send returns: such
// code checks `alive_` and stops.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skinplugin/lengths/length_book.h"
#include "skinplugin/lengths/length_filler_win.h"
#include "skinplugin/mainwindow/main_form_win.h"
#include "skinplugin/mainwindow/playlist_link.h"
#include "skinplugin/mainwindow/skinned_window_win.h"
#include "skinplugin/playlist/favourites_panel.h"
#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/playlist_layout.h"
#include "skinplugin/playlist/playlist_model.h"
#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_win.h"

namespace playlist_ui {

inline constexpr wchar_t kListClassName[] = L"Tlist_form";

// Diagnostics for the integration tests (same process only). kMsgQueryRows: wParam a row
// index of the shown favourite, lParam a RECT* that receives its place in the window; returns
// the row count, or -1 for a row that is not on screen. kMsgQueryMenu: the open menu (0..4)
// in the low word and its highlighted item in the high word, or -1 when none is open.
// kMsgQueryState: bit 0 the window is shaded, bit 1 docked; the high word the playing row + 1.
inline constexpr UINT kMsgQueryRows = WM_APP + 0x50;
inline constexpr UINT kMsgQueryMenu = WM_APP + 0x51;
inline constexpr UINT kMsgQueryState = WM_APP + 0x52;
// kMsgQueryFavourite: wParam an index into the favourites panel, lParam a RECT* that receives
// the item's place in the window when the item is on screen (else it is left as it is);
// returns the number of favourites in the low word and the shown item + 1 in the high word,
// or -1 when the panel is closed.
inline constexpr UINT kMsgQueryFavourite = WM_APP + 0x53;
// kMsgQueryTime: wParam a row of the shown favourite, lParam a char[16] that receives its time
// text; returns the text's length, or -1 for no such row.
inline constexpr UINT kMsgQueryTime = WM_APP + 0x54;
// Posted by the background reader of lengths: lengths wait to be taken.
inline constexpr UINT kMsgLengthsFound = WM_APP + 0x57;

// pledit.bmp and PLEDIT.TXT of a skin folder, each from the built-in skin when the folder has
// no usable one. The one place the playlist reads skin files.
struct PlaylistSkinFiles {
  skin::SkinBitmap sheet;
  std::string text;
};
PlaylistSkinFiles LoadPlaylistSkinFiles(skin::SkinSource& source, HMODULE module);

class ListForm : public main_ui::SkinnedWindow, public main_logic::PlaylistLink {
 public:
  // Created owned by the main window, parked at minus the screen size and hidden (nothing
  // would show off screen, and mapping it there and back cost every start two round trips to
  // the window server); reads "SKINS LISTFORM" and makes the default favourites.
  static std::unique_ptr<ListForm> Create(HINSTANCE instance, main_ui::MainForm& main,
                                          playlist_logic::ShuffleRandom& random);
  // Writes "SKINS LISTFORM" (once the window was ever placed by a skin), then goes.
  ~ListForm() override;

  bool parked() const { return parked_; }
  // Hides the window (shown while parked only when asked to) and puts it back where it was
  // created; clears the parked mark.
  void Unpark();
  // Callers that re-apply a skin lower the window by 20 pixels first; the tile rule then gives
  // the same height back.
  void LowerBeforeReload();
  // With `reload`, reads pledit.bmp and PLEDIT.TXT of `folder` (unpacked files may be given in
  // memory); then lays the window out in skin steps and repaints.
  void ApplySkin(skin::SkinSource& source, bool reload);
  bool shade() const { return shade_; }
  void set_shade(bool on) { shade_ = on; }

  playlist_logic::SlotTable& table() { return Table(); }
  // After a change of the shown favourite's entries from outside (the exports).
  void Changed();

  // ---- favourites and list files (favourites_win.cpp) ----
  // The favourites folder's "*.scj" files become favourites, "MY SCJ_<n>" by n first; the one
  // stored as selected is shown and the one stored as playing holds the playing entry again.
  // Files that cannot be opened or hold no list are held back: never written, never reused.
  // Reads the favourites folder (the default favourites when it holds none); Table() calls it
  // once, when the favourites are first needed.
  void LoadFavourites();
  playlist_logic::SlotTable& Table() const;
  // Writes only the favourites that changed since they were read, each to its own file or to
  // a fresh name where the order needs one; old files go only after their content is written
  // elsewhere.
  void SaveFavourites() const;
  // The bytes the exit writes for a favourite: its name cut to 255 bytes on a character
  // boundary, its marks, the entries a reader takes back.
  static std::string ExitBytes(const playlist_logic::SlotTable& table, int32_t slot);
  // The export: an existing favourite of this name (ANSI) is shown, the last of several;
  // otherwise one is made; an empty name makes one named by the user's scheme.
  void CreateNewScj(const std::string& ansi_name);
  void OpenScj();
  void CloseScj();
  // A new favourite named "我的音乐" + the first free number, shown, its name in editing.
  void NewFavourite();
  // Deletes the shown favourite, after asking when it holds entries; its file goes to the
  // Recycle Bin. The one now at its position is shown, or the one before when it was the
  // last. Never the only one.
  void DeleteShownFavourite();
  // The shown favourite moves to `position` of the order by one exchange.
  void MoveShownFavourite(int32_t position);
  void OpenListFile(const std::wstring& path);
  // Appends the list's entries (any kind it opens) to the shown favourite.
  void AddListFile(const std::wstring& path);
  // A .scj file or a shared list; none when it cannot be read.
  static std::optional<playlist_logic::ListFile> ReadAnyListFile(const std::wstring& path);
  void SaveListFile(const std::wstring& path);
  void OpenListDialog(int32_t mode);

  // ---- PlaylistLink ----
  std::optional<main_logic::PlayRequest> PlayCommand(bool paused) override;
  std::optional<std::string> NextEntry(bool shuffle) override;
  std::optional<std::string> PrevEntry(bool shuffle) override;
  void StoreLength(std::string_view length_text) override;
  std::optional<std::string> PlayingName() const override;
  int32_t ShownCount() const override;
  void ClearShown() override;
  void MakeFirstCurrent() override;
  void ShowTimeDigits(const main_logic::TimeDigits& digits) override;
  void HideTimeDigits() override;
  void BlinkTimeDigits(const main_logic::BlinkStep& step) override;
  void RefreshLabels() override;

  void Paint(HDC dc, const RECT& area) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  HCURSOR CursorFor(int number) const override;

 private:
  ListForm(HINSTANCE instance, main_ui::MainForm& main, playlist_logic::ShuffleRandom& random);

  enum class Drag { None, Move, Resize, Rows, Thumb, CaptionButton, Favourites, Splitter, Strip };

  playlist_logic::Size WindowSize() const { return {size_.width, shade_ ? 14 : size_.height}; }
  void LayOut();
  playlist_logic::FavouritesPlaces Places() const;
  playlist_logic::Rect RowsArea() const { return Places().rows; }

  // ---- the favourites panel (favourites_win.cpp) ----
  void PaintFavourites(HDC dc) const;
  // Handles a press in the panel, its strip or splitter; false when the press is elsewhere.
  bool FavouritesButtonDown(int x, int y);
  bool FavouritesMouseMove(int x, int y);
  void FavouritesButtonUp(int x, int y, Drag drag);
  // True when the panel took the key.
  bool FavouritesKey(WPARAM key);
  // True when the point (window pixels; keyboard: -1, -1) was the panel's.
  bool FavouritesContextMenu(int x, int y, bool keyboard);
  void FavouritesRightButton(int x, int y);
  // Scrolls the panel's items when the pointer is over the panel.
  bool FavouritesWheel(int x, int y, int delta);
  void SelectFavourite(int32_t position);
  void SetPanelOpen(bool open);
  void HideStrip();
  void EnsureFavouriteVisible(int32_t position);
  void EnsureFavouriteVisible(int32_t position, const playlist_logic::FavouritesPlaces& places,
                              int row_height);
  void StartRename();
  void EndRename(bool keep);
  static LRESULT CALLBACK RenameProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam);
  void ReadSettings();
  void WriteSettings() const;
  void UpdateElements();
  void CreateRowFont();
  int RowHeight() const;
  int VisibleRows() const;
  int RowAt(int y) const;  // -1 outside the rows
  void ScrollTo(int top_row);
  void EnsureVisible(int row);
  playlist_logic::Rect ThumbRect() const;
  void InvalidateRows() const;
  void InvalidateRect(const playlist_logic::Rect& r) const;

  void PaintFace(HDC dc, HDC sheet) const;
  void PaintRows(HDC dc) const;
  void PaintMenu(HDC dc, HDC sheet) const;
  void PaintDigits(HDC dc) const;
  void PaintShadeLabels(HDC dc) const;

  void OnButtonDown(int x, int y, WPARAM keys);
  void OnDoubleClick(int x, int y);
  void OnMouseMove(int x, int y);
  void OnButtonUp(int x, int y);
  void OnKey(WPARAM key);
  void OnDropFiles(HDROP drop);
  void OnActivate(bool active);
  void OpenMenu(int menu);
  void CloseMenus();
  // Runs item `item` of the open menu; false when the window did not survive.
  bool RunMenuItem(int item);
  void ToggleShade();
  void CloseWindow();
  void DrawOutline();
  void PlayRow();
  // Sends to the shell; false when the window did not survive the send.
  bool Tell(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  bool TellPath(UINT message, const std::string& path, LPARAM lparam = 0);

  HINSTANCE instance_;
  main_ui::MainForm& main_;
  playlist_logic::SlotTable table_;
  skin::SkinBitmap sheet_;
  HDC sheet_dc_ = nullptr;
  HGDIOBJ sheet_original_ = nullptr;
  playlist_logic::PlaylistColours colours_;
  HFONT row_font_ = nullptr;
  mutable int row_height_ = 13;  // until a skin's font is measured
  mutable bool row_measured_ = false;
  mutable skin::BuiltInCursors built_in_cursors_;
  std::array<skin::SkinCursor, skin::layout::CURSOR_COUNT> skin_cursors_;

  bool parked_ = false;
  bool placed_ = false;  // a skin placed the window on screen at least once
  POINT created_at_{450, 97};
  playlist_logic::Tiles tiles_;
  // The normal size, kept while shaded; the designed size until the first layout rounds it.
  playlist_logic::Size size_{246, 192};
  bool shade_ = false;
  bool active_ = false;
  int scj_width_ = 73;
  std::wstring favourites_folder_;
  bool favourites_pending_ = false;  // not read yet
  // Names in the folder that did not load as favourites: their numbers are never reused.
  std::vector<std::string> held_names_;
  // Files of deleted favourites the Recycle Bin did not take at once: retried at exit.
  std::vector<std::wstring> pending_removals_;
  playlist_logic::FavouritesPlaces creation_places_{};
  int creation_row_height_ = 13;
  int scj_top_ = 0;             // the first favourite shown in the panel
  bool panel_focus_ = false;    // keys go to the panel after a press in it
  bool strip_shown_ = false;    // the closed panel's strip, under the pointer
  bool strip_pressed_ = false;
  int splitter_grab_ = 0;       // pointer minus splitter left at the press
  HWND rename_edit_ = nullptr;
  WNDPROC rename_proc_ = nullptr;
  bool scj_visible_ = true;

  // ---- lengths of rows read in the background ----
  // Asks for the shown favourite's rows that have no length yet.
  void AskForLengths();
  // Puts the lengths read so far on every row of every favourite still waiting for them.
  void TakeLengths();
  lengths::LengthBook length_book_;
  std::unique_ptr<lengths::LengthFiller> length_filler_;  // made at the first ask

  int top_row_ = 0;
  mutable bool rows_invalid_ = false;  // the rows wait for a paint already
  int open_menu_ = -1;
  int menu_item_ = -1;
  int thumb_offset_ = 0;  // thumb top minus track top
  bool thumb_pressed_ = false;
  int pressed_caption_button_ = 0;  // drawn pressed: 1 shade, 2 close
  int caption_button_held_ = 0;     // the button the press went to

  main_logic::TimeDigits digits_;
  bool first_digit_shown_ = false;
  bool digits_shown_ = false;
  std::wstring min_text_, time_text_;

  Drag drag_ = Drag::None;
  POINT grab_{};  // pointer inside the window at the press
  int grab_thumb_ = 0;
  RECT outline_{};
  bool outline_drawn_ = false;
  bool resized_ = false;
  POINT grip_press_{};  // screen pointer at the grip's press
  playlist_logic::Tiles grip_tiles_{};

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace playlist_ui
