// Thint_form: the balloon beside the notification area that names the song just started. One
// window for the run, reused for every song; GUI thread only. It fades in and out over 300 ms
// (layered alpha, stepped by a timer while fading) and closes on the third tick of its 1 s stay
// timer, on any mouse button released over it, or by its close button.
#pragma once
#include <windows.h>

#include <array>
#include <string>

#include "shell/desktop/hint_placement.h"

namespace desktop {

class HintForm {
 public:
  explicit HintForm(HWND owner);
  ~HintForm();
  HintForm(const HintForm&) = delete;
  HintForm& operator=(const HintForm&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Label5 and Label7, Label6 emptied; the width follows the texts. ANSI texts.
  void Fill(const std::string& dis_name, const std::string& file_name);
  void SetTime(const std::string& len_text);
  void SetColours(int32_t back, int32_t font);  // red + 256 green + 65536 blue
  void SetWidth(int width);
  // The layout and region for an edge; nothing for an unknown edge.
  void Shape(int edge, int pointer_x);
  // Shows the window (fading in) or, when it is up already, restarts its stay.
  void Show();
  void Close();  // fades out, then hides
  int width() const { return width_; }
  // What a label shows (Label5, Label6, Label7), for the tests.
  std::wstring LabelText(int control) const;
  int Top(int control) const { return tops_[control]; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void StartFade(bool in);
  int TextWidth(const std::wstring& text) const;

  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HFONT bold_ = nullptr;
  HICON emblem_ = nullptr;
  COLORREF back_;
  COLORREF text_;
  std::wstring name_, time_, file_;
  int width_ = kHintDesignWidth;
  std::array<int, kHintControlCount> tops_{10, 13, 10, 30, 56, 77, 98, 56, 76, 98};
  int ticks_ = 0;
  bool controls_hidden_ = false;
  bool fading_in_ = false;
  bool fading_out_ = false;
  DWORD fade_start_ = 0;
};

}  // namespace desktop
