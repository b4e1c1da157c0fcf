// The hidden host window "Tquorplayer" and its owner, the application window. The host window
// owns all shell state (HostState): the plug-in tables with their libraries, the configuration
// values, the timers and the folder watchers. Everything here runs on the GUI thread; the
// watchers' threads only post to it.
//
// Neither window is ever seen: each strips the show flag from every position change it gets,
// and the host window also pins itself far off screen. Plug-ins find the host window by its
// class name and talk to it through the HM_* messages.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "shell/core/folder_watcher_win.h"
#include "shell/core/host_state.h"
#include "shell/core/host_timers_win.h"
#include "shell/core/ini_source.h"
#include "shell/core/menus_win.h"
#include "shell/core/modal_win.h"
#include "shell/desktop/desktop_state_win.h"
#include "shell/plugins/plugin_scan.h"
#include "shell/playback/vis_feed_win.h"

namespace shell {

class Tquorplayer : public HostState {
 public:
  Tquorplayer() = default;
  Tquorplayer(const Tquorplayer&) = delete;
  Tquorplayer& operator=(const Tquorplayer&) = delete;

  // Creates the application window and the host window, then runs FormCreate.
  bool Create(HINSTANCE instance);
  void FormShow();
  // Set by FormShow when the program must end once start-up is done.
  bool terminate_requested() const { return terminate_requested_; }
  // The end of the program after the message loop: FormClose (when the window was not closed
  // yet), the settings dialog's keys, FormDestroy, then the remaining watchers. Idempotent.
  void ProgramEnd();
  void DestroyWindows();

  HWND hwnd() const { return hwnd_; }
  HWND app_hwnd() const { return app_; }

  // ---- configuration (config.h holds the rules) ----
  void SaveConfig();

  // ---- plug-in loaders ----
  void LoadSkinPlugins(const std::string& folder);
  void LoadInputPlugins(const std::string& folder);
  void LoadToolPlugins(const std::string& folder);
  HMODULE CurrentSkin() const;
  HMODULE CurrentDecoder() const;

  // ---- upkeep and tools ----
  // Starts or stops the real Timer1 to match Timer1Needed; call after anything it depends on.
  void UpdateTimer1();
  void Timer1Timer();
  void NotifyTools(const std::string& time_text, const std::string& len_text, bool full_screen,
                   int32_t state, int32_t volume, bool visible);
  // The skin plug-in's play state, read now (the upkeep tick no longer refreshes it).
  int32_t ReadPlayerState();

  // ---- host messages ----
  LRESULT OnHostMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // ---- playback controller (shell/playback) ----
  void PlayPath(const std::string& path);
  void PlayAddress(const std::string& address);
  void DecoderStop();
  void DecoderPlay();
  void DecoderPause();
  void SetDecoderVolume(int32_t volume);
  // The current decoder when its slot is created, else null.
  HMODULE CreatedDecoder() const;
  // Switches the playback poll (Timer2) and re-evaluates Timer1.
  void SetTimer2(bool on);
  void Timer2Timer();
  // A station's title changes while it plays: the decoder's new name goes to the skin and tools.
  void FollowStreamName(HMODULE dec);
  // The decoder says its track has ended: poll now (see shell/playback/track_end_win.h).
  void OnTrackEnded();
  void EndRecheckTimer();
  // While nothing plays and Timer1 feeds the tools: feed them now (something they are given
  // changed). Otherwise nothing.
  void FeedToolsIfIdle();

  // ---- the decoder's display window (shell/playback) ----
  void FullScreenItemClick();  // "全屏显示"
  void RestoreItemClick();     // "恢复视窗"
  void SetDisplaySize(int32_t mode);  // "原始大小" (1), "两倍大小" (2)
  void DisMenu1Popup();
  void PopupDisMenu();
  void DisformPosition(LPARAM mode);  // HM_DISFORM_POS
  // The application-wide message hook: the space key and the display window's mouse.
  void InstallApplicationHook();
  void RemoveApplicationHook();
  void OnApplicationMessage(const MSG& msg);
  // A window of the skin's or the decoder's: not the host or application window, not one of
  // the shell's own dialogs (the program's classes), not a system dialog.
  bool IsPlayerWindow(HWND w) const;

  // ---- commands and menus (commands_win.cpp, file_commands_win.cpp) ----
  // The one implementation of every menu command (command_ids.h): enables the item, then runs
  // its handler. Unknown ids do nothing.
  void RunCommand(uint32_t id);
  void PopupMainMenu();
  void PopupListMenu();
  // Pops `menu` up at the mouse cursor with the host window as its owner (the tray menus
  // rwl_menu and rwl_menu2 too; run StyleMenus before).
  void PopupAtCursor(HMENU menu);
  void StyleMenus();
  // The skin's list kind ("*.scj"), empty when it names none.
  std::string SkinListFilter();
  // Media of every decoder and list files, then list files alone.
  std::string OpenDialogFilter(const std::string& list_filter);
  void OpenFilesDialog();
  void AddFilesDialog();
  void AddFolder();
  void ListFileDialog(const std::string& filter, LPARAM mode);
  void AddOneFile(const std::string& path, bool replace);
  void InsertFileAt(const std::string& path, int32_t row);
  void FileInfoItemClick();
  void SkinMenuItemClick(int index);
  void LowerTopmost();
  void RestoreTopmost();
  void CreateMenuStyle();  // builds the menus (FormCreate); their look comes at the first pop-up
  void BuildSkinsMenu();   // start-up and the skins folder watcher
  void CheckCurrentSkin();  // the check mark on cur_skins_name's entry (默认皮肤 for none)
  // The file from the command line or a second start (HM_OPEN_FILE), played when `play`.
  void OpenCommandFile(const std::string& text, bool play);
  void PlayItemClick();  // listMenu1 "播放" (auto-play at start-up)
  ShellMenus menus;

  // ---- steps of the desktop (shell/desktop) and dialog (shell/dialogs) parts ----
  // The song hint window, made when a song's hint is first shown (no start-up cost).
  void CreateHintForm();
  void TrayIconItemClick();           // "起动任务栏图标"
  void ControlIconsItemClick();       // "任务栏（控制）图标"
  void CloseControlIconsItemClick();  // "关闭 - 任务栏（控制）图标"
  void PressHotkeyDefaults();         // the settings dialog's two "默认值" buttons
  void ApplyHotkeys();
  void AssociateExtension(const std::string& extension, const std::string& type_name,
                          const std::string& program, const std::string& icon,
                          const std::string& description);
  void AssociateAtStart();
  void ColourHintWindow(int32_t back_color, int32_t font_color);
  // Dialogs and windows of those parts, opened by the commands here.
  void ShowAboutBox();                             // "关于本软件"
  void ShowSettingsDialog(int node, int page);     // tree node, hotkey page (-1: none)
  void ShowOpenUrlDialog();                        // "打开网络地址.."
  void ShowFolderPicker();                         // AddFolder's "浏览文件夹", modal
  // The settings dialog's skins list follows every skin-list rebuild (BuildSkinsMenu).
  void SkinsListChanged();
  // The settings dialog's tray boxes follow the icons switched by a menu or the tray.
  void TrayIconsChanged();
  // The keyboard of the modeless dialogs (tab, enter, escape); true when `msg` was theirs.
  bool DialogMessage(MSG* msg);
  // The program's end for the dialogs: both modeless dialogs are freed; the URL history's
  // writes when its dialog was created (the caller writes them with the exit's other keys).
  std::vector<config::IniWrite> CloseDialogs();
  void ShowSongHint(const std::string& path, const std::string& name);
  // The main tray icon's tip names `song` (ANSI), or is the idle tip for none.
  void ShowSongInTray(const std::string& song);
  bool SongHintVisible();
  void SetSongHintTime(const std::string& text);

  SettingsStore set_form;  // the settings dialog's stored values
  // The settings dialog's plug-in lists; null while the dialog does not exist.
  plugins::PluginListView* plugin_lists = nullptr;

  // Modal dialogs, nested messages and the close they defer (modal_win.h).
  ModalState modal;

  // Hotkey registrations, tray records and the song hint (shell/desktop).
  desktop::DesktopState desktop;

  FolderWatcher DirChange;   // decoder folder
  FolderWatcher DirChange2;  // skins folder
  FolderWatcher DirChange3;  // skin plug-in folder
  FolderWatcher DirChange4;  // tool plug-in folder

 private:
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK AppProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // Counts the nesting of host and application messages for `modal`.
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam, bool host);
  void OnWindowPosChanging(WINDOWPOS* pos);
  void OnDirChange(WPARAM id);
  void OnClose();
  void StartPlayback(const std::string& text, bool address);
  void NotifyDisplayChange(HMODULE decoder);
  void VisFrame();

  void FormCreate();
  void FormClose();
  // Writes `writes` (the dialogs' keys) and SaveConfig's in one pass; tray icons off.
  void FormDestroy(std::vector<config::IniWrite> writes);
  void ReportMissingSkinPlugin();
  void AssociateWithProgram(const std::string& extension);

  HWND hwnd_ = nullptr;
  HWND app_ = nullptr;
  bool timer1_running_ = false;
  bool timer2_running_ = false;
  HHOOK app_hook_ = nullptr;
  bool in_form_show_ = false;
  bool close_pending_ = false;  // a close asked for while FormShow ran
  bool terminate_requested_ = false;
  bool form_closed_ = false;
  bool ended_ = false;
  VisFeed vis_feed_;  // read-outs and samples for the skin plug-in
};

// Private messages of the host window.
inline constexpr UINT WM_APP_DIR_CHANGE = WM_APP + 1;  // wParam: DirChangeId
enum DirChangeId : WPARAM { kDirChange = 1, kDirChange2, kDirChange3, kDirChange4 };
inline constexpr UINT WM_APP_DIS_MENU = WM_APP + 2;    // pop up disMenu1 at the cursor
inline constexpr UINT kTimer2IntervalMs = 1000;

}  // namespace shell
