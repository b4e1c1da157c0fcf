// The fixture of the main window's tests: the shell's calls of the display and control
// exports, the mouse as the system delivers it to the window (messages sent to the window at
// client pixels, with the capture that a press takes), the title labels, files dropped on the
// window, and a stand-in for the shell's side of the play and drop messages.
#pragma once
#include <windows.h>
#include <shlobj.h>  // DROPFILES

#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {

using main_ui::MainElement;

// A DROPFILES block with wide paths dropped at client point `at` of `window`, sent as
// WM_DROPFILES the way the shell delivers it (the window frees the block).
inline void SendDrop(HWND window, const std::vector<std::wstring>& paths, POINT at = {}) {
  size_t chars = 1;
  for (const std::wstring& p : paths) chars += p.size() + 1;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = at;
  drop->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
  for (const std::wstring& p : paths) {
    std::copy(p.begin(), p.end(), out);
    out += p.size() + 1;
  }
  GlobalUnlock(block);
  SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

class MainWindowTest : public VexilloTest {
 protected:
  void SetUp() override {
    VexilloTest::SetUp();
    // Keep the real pointer off the windows: only the messages of a test move anything.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }

  // ---- exports, called as the shell calls them ----
  void SetPosition(const char* time_text, const char* length_text, int32_t position,
                   int32_t length) const {
    lib().Export<skin_set_position_fn>("set_position")(time_text, length_text, position, length);
  }
  void Call(const char* void_export) const { lib().Export<void_fn>(void_export)(); }
  void CallInt(const char* int_export, int32_t v) const {
    lib().Export<int_setter_fn>(int_export)(v);
  }
  bool Query(const char* bool_export) const {
    return lib().Export<bool_query_fn>(bool_export)() != 0;
  }
  int32_t PlayerState() const {
    int32_t state = 0;
    lib().Export<read_player_zt_fn>("read_player_zt")(&state);
    return state;
  }
  void Insert(const std::string& path, const std::string& name, bool clear, int32_t index) const {
    lib().Export<insert_file_fn>("insert_file")(path.c_str(), name.c_str(), clear ? 1 : 0, index);
  }
  // Entries a.mp3, b.mp3, ... named "A", "B", ...
  void InsertEntries(int count) const {
    for (int i = 0; i < count; ++i) {
      const char c = static_cast<char>('a' + i);
      Insert(std::string("C:\\music\\") + c + ".mp3", std::string(1, static_cast<char>(c - 32)),
             i == 0, i);
    }
  }

  // The shell's side: a dropped file (2091) is inserted where the message says, and a file
  // asked to play (2075) starts, after which the shell asks for the title (get_dis_name).
  void ActLikeTheShell() {
    host().OnMessage([this](const HostMessage& m) {
      if (m.message == host::HM_INSERT_FILE) {
        const size_t slash = m.text.find_last_of('\\');
        Insert(m.text, m.text.substr(slash == std::string::npos ? 0 : slash + 1), false,
               static_cast<int32_t>(m.lparam));
      }
      if (m.message == host::HM_PLAY_PATH) {
        const char* name = "";
        const char* other = "";
        lib().Export<get_dis_name_fn>("get_dis_name")(m.text.c_str(), &name, &other);
      }
    });
  }

  // ---- the mouse ----
  static POINT Centre(MainElement e) {
    const RECT r = Element(e).place;
    return {(r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2};
  }
  static LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }
  static void Down(POINT p, UINT message = WM_LBUTTONDOWN) {
    const WPARAM keys = message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON;
    SendMessageW(MainWindow(), message, keys, At(p));
  }
  static void Move(POINT p) { SendMessageW(MainWindow(), WM_MOUSEMOVE, MK_LBUTTON, At(p)); }
  static void Up(POINT p, UINT message = WM_LBUTTONUP) {
    SendMessageW(MainWindow(), message, 0, At(p));
  }
  static void Click(POINT p) {
    Down(p);
    Up(p);
  }
  static void RightClick(POINT p) {
    Down(p, WM_RBUTTONDOWN);
    Up(p, WM_RBUTTONUP);
  }
  static void Click(MainElement e) { Click(Centre(e)); }

  // ---- read-outs ----
  // The scrolling label's text, and the two copies' lefts in the panel (none while hidden).
  struct Title {
    std::wstring text;
    bool shown = false;
    int first = 0, second = 0;
  };
  static Title TitleNow() {
    wchar_t buffer[512] = {};
    const LRESULT r = SendMessageW(MainWindow(), main_ui::kMsgQueryTitle,
                                   reinterpret_cast<WPARAM>(buffer), 512);
    Title t{buffer, r != -1, static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r))};
    return t;
  }
  static RECT Bounds(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
  // Messages of the host numbers only, in order.
  std::vector<UINT> Sent() {
    std::vector<UINT> numbers;
    for (const HostMessage& m : host().received()) numbers.push_back(m.message);
    return numbers;
  }
  const HostMessage* Last(UINT message) {
    const auto& all = host().received();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (it->message == message) return &*it;
    }
    return nullptr;
  }

  // Files dropped on the main window.
  static void DropFiles(const std::vector<std::wstring>& paths) { SendDrop(MainWindow(), paths); }
};

// The digit elements, minutes first.
inline MainElement DigitElement(int i) {
  return static_cast<MainElement>(main_ui::left_time_img1 + i);
}

}  // namespace vt
