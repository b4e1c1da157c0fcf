// The open-URL dialog "打开网络地址.." (created once, its history written at program end), the
// folder picker "浏览文件夹" (one per use, modal) and the about box "关于本软件" (modal).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "shell/core/ini_source.h"

namespace shell {
class Tquorplayer;
}

namespace dialogs {

class OpenForm {
 public:
  explicit OpenForm(shell::Tquorplayer& host);  // reads the history
  ~OpenForm();
  OpenForm(const OpenForm&) = delete;
  OpenForm& operator=(const OpenForm&) = delete;
  void Show();
  void Hide();
  HWND hwnd() const { return hwnd_; }
  // The history's keys, written when the program ends.
  std::vector<config::IniWrite> Writes() const;

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK EditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                   DWORD_PTR data);
  void OpenTyped();

  shell::Tquorplayer& host_;
  HWND hwnd_ = nullptr;
  HWND combo_ = nullptr;
  std::vector<std::string> items_;  // the history, newest first
};

class DirForm {
 public:
  explicit DirForm(shell::Tquorplayer& host);
  ~DirForm();
  DirForm(const DirForm&) = delete;
  DirForm& operator=(const DirForm&) = delete;
  // Shows the picker modally; returns when it is closed (after any adding).
  void Run();

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  HTREEITEM Insert(HTREEITEM parent, const std::string& name);
  void Fill(HTREEITEM item);
  std::string PathOf(HTREEITEM item) const;
  bool SelectPath(const std::string& path);
  std::string Selected() const;
  void Confirm();

  shell::Tquorplayer& host_;
  HWND hwnd_ = nullptr;
  HWND tree_ = nullptr;
  HWND label2_ = nullptr;
  HWND check1_ = nullptr;
  std::string patterns_;
  bool done_ = false;
};

void ShowAbout(shell::Tquorplayer& host);

}  // namespace dialogs
