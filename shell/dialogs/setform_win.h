// The settings dialog "Sonarelle参数设置" (Tset_form): a tree of ten nodes beside a stack of
// ten pages. Created at its first opening and kept until the program ends; its stored values
// live in the host window's set_form, so nothing is lost while it does not exist yet.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/desktop/file_types.h"
#include "shell/desktop/hotkey_text.h"
#include "shell/plugins/plugin_scan.h"

namespace shell {
class Tquorplayer;
}

namespace dialogs {

class SetForm final : public plugins::PluginListView {
 public:
  explicit SetForm(shell::Tquorplayer& host);
  ~SetForm() override;
  SetForm(const SetForm&) = delete;
  SetForm& operator=(const SetForm&) = delete;

  // Shows the dialog (running the showing steps when it was hidden), then selects `node` and,
  // for page >= 0, that tab of the hotkey page.
  void Open(int node, int page);
  void Hide();
  HWND hwnd() const { return hwnd_; }
  // The skins list, refilled from the host's skin paths (after every skin-list rebuild).
  void FillSkinsList();
  // The two tray boxes follow the icons when the menus or the tray switch them.
  void SyncTrayBoxes();

  // plugins::PluginListView
  void Clear(plugins::Kind kind) override;
  void Add(plugins::Kind kind, const std::string& file_name) override;
  void SelectSkinRow(int row) override;

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK CaptureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                      DWORD_PTR data);
  static LRESULT CALLBACK PanelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  void Create();
  void BuildPages();
  HWND Page(int index) const { return pages_[index]; }
  void ShowPage(int index);
  void SelectNode(int node);
  void SelectTab(int tab);
  void FormShow();
  void Command(int id, int code, HWND control);
  void ShowHotkeyBoxes();
  void CaptureEvent(int n, UINT msg, WPARAM wp, LPARAM lp);
  void TrayBoxClick(int id);
  void PluginFolderClick(int kind);
  void SkinsFolderClick();
  void SkinsListClick();
  void ColourClick(bool text_colour);
  void PluginEntryClick(plugins::Kind kind);
  void PluginButton(plugins::Kind kind, const char* export_name);
  void SwitchSkinPlugin();
  HWND List(plugins::Kind kind) const;
  void PaintPage(HWND page, HDC dc);

  shell::Tquorplayer& host_;
  HWND hwnd_ = nullptr;
  HWND tree_ = nullptr;
  std::array<HWND, 10> pages_{};
  std::array<HWND, 12> boxes_{};
  std::array<HICON, 5> icons_{};
  HWND tabs_ = nullptr;
  std::array<std::vector<HWND>, 2> tab_controls_;
  std::array<HTREEITEM, 10> nodes_{};
  desktop::HotkeyCapture capture_;
  std::vector<desktop::ExtRow> rows_;  // the file-type page as last shown
  bool filling_ = false;  // the program sets controls: their actions do not run
};

}  // namespace dialogs
