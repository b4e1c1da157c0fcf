// Hotkey texts: the key-name table both ways, what a binding text registers, which binding a
// hotkey message belongs to, and the capture boxes' state machine. Plain text in, plain values
// out; the registration calls live in hotkeys_win.cpp.
//
// Binding texts are the program's ANSI texts. The two words that mark an unbound box ("无" and
// the failure text) come in through HotkeyWords, so these rules never convert text themselves.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

inline constexpr int kHotkeyCount = 12;

// Modifier bits of a hotkey registration and message: the window system's own values.
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;

struct HotkeyWords {
  std::string none;    // "无"
  std::string failed;  // "注册热键失败!"
};

// Code of a key name; for an unknown name the code of its first character when that lies in
// space..'~'; otherwise (also for "") -1.
int KeyNameToCode(std::string_view name);
// Name of a key code; the one-character text for other codes 32..126; otherwise "".
std::string KeyCodeToName(int code);
// The text after the first "+", or after the second when there are two; "" without one.
std::string HotkeyKeyPart(std::string_view text);
// The modifier bits a (trimmed, non-empty) binding text names: "CTRL" and "ALT" anywhere in it.
unsigned TextModifiers(std::string_view text);

// What registering one box does. No atom for an empty key part ("无", the failure text,
// "CTRL+ "); an atom but no registration when the text names no modifier.
struct HotkeyPlan {
  bool add_atom = false;
  bool register_key = false;
  unsigned modifiers = 0;
  int code = -1;
};
HotkeyPlan PlanHotkey(std::string_view text);

// The binding (1..12) a hotkey message runs: the first whose box text names the message's
// modifiers and whose applied text names its key; 0 for none.
int FindHotkeyBinding(const std::array<std::string, kHotkeyCount>& box_texts,
                      const std::array<std::string, kHotkeyCount>& applied_texts,
                      unsigned modifiers, int key_code);

// The texts of the two "默认值" buttons: the first sets bindings 1..10, the second 11 and 12.
// CTRL+ALT: a global hotkey takes its keys from every program, and CTRL alone holds editing keys
// (CTRL+S, CTRL+HOME, CTRL+LEFT) that documents need. "打开文件" takes O: the system keeps
// CTRL+ALT+DELETE for itself.
inline constexpr std::array<const char*, kHotkeyCount> kDefaultHotkeyTexts = {
    "CTRL+ALT+P",    "CTRL+ALT+E",    "CTRL+ALT+S",      "CTRL+ALT+PAGE UP",
    "CTRL+ALT+PAGE DOWN", "CTRL+ALT+ENTER", "CTRL+ALT+END", "CTRL+ALT+HOME",
    "CTRL+ALT+O",    "CTRL+ALT+INSERT", "CTRL+ALT+RIGHT", "CTRL+ALT+LEFT"};
inline constexpr int kFirstPageDefaults = 10;

// What the boxes store: a box that shows the failure text stores the binding that failed
// (`failed_bindings`, empty where none failed), so it is kept and tried again at the next start.
std::array<std::string, kHotkeyCount> StoredHotkeyTexts(
    const std::array<std::string, kHotkeyCount>& box_texts,
    const std::array<std::string, kHotkeyCount>& failed_bindings, std::string_view failed_word);

// One capture box as the state machine sees it.
struct HotkeyBox {
  std::string text;
  bool red = false;  // shows the failure text in red
};

// The capture state the twelve boxes share: both modifier flags and the last other key.
class HotkeyCapture {
 public:
  explicit HotkeyCapture(HotkeyWords words) : words_(std::move(words)) {}
  void Enter(HotkeyBox& box);
  void KeyDown(HotkeyBox& box, int code);
  void KeyUp(HotkeyBox& box);
  void Leave(HotkeyBox& box);

 private:
  void ReadFlags(const std::string& text);
  std::string Compose(const std::string& name) const;

  HotkeyWords words_;
  bool ctrl_ = false;
  bool alt_ = false;
  uint16_t last_key_ = 0;
};

}  // namespace desktop
