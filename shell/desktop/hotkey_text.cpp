/*
 * Translates binding texts such as CTRL+ALT+P into modifier bits and a key code, and key presses
 * back into such texts. Registration and message lookup split a text with the same helpers, so
 * both read a binding alike. In a capture box the text carries the state: a key press first reads
 * the modifier flags back from it. Enter must come first for a box, as the flags and last key are
 * shared.
 */
#include "shell/desktop/hotkey_text.h"

#include "shell/core/ansi_text.h"

namespace desktop {
namespace {

struct KeyName {
  int code;
  const char* name;
};

// Searched before the single-character fallback in both directions: 46 reads DELETE rather than a
// full stop, and END gives 35 rather than 69, the code of its E.
constexpr KeyName kKeyNames[] = {
    {8, "BACKSPACE"}, {9, "TAB"},       {13, "ENTER"},      {16, "SHIFT"},      {17, "CTRL"},
    {18, "ALT"},      {20, "CAPS LOCK"}, {27, "ESC"},       {33, "PAGE UP"},    {34, "PAGE DOWN"},
    {35, "END"},      {36, "HOME"},     {37, "LEFT"},       {38, "UP"},         {39, "RIGHT"},
    {40, "DOWN"},     {45, "INSERT"},   {46, "DELETE"},     {112, "F1"},        {113, "F2"},
    {114, "F3"},      {115, "F4"},      {116, "F5"},        {117, "F6"},        {118, "F7"},
    {119, "F8"},      {120, "F9"},      {121, "F10"},       {122, "F11"},       {123, "F12"},
};

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

int KeyNameToCode(std::string_view name) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.code;
  if (!name.empty()) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (c >= 32 && c <= 126) return c;
  }
  return -1;
}

std::string KeyCodeToName(int code) {
  for (const KeyName& k : kKeyNames)
    if (code == k.code) return k.name;
  if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
  return {};
}

// CTRL+ALT+P leaves ALT+P after the first plus and P after the second; CTRL+P is finished after
// the first.
std::string HotkeyKeyPart(std::string_view text) {
  const std::string t = text::Trim(text);
  size_t plus = t.find('+');
  if (plus == std::string::npos) return {};
  std::string rest = t.substr(plus + 1);
  plus = rest.find('+');
  if (plus != std::string::npos) rest = rest.substr(plus + 1);
  return rest;
}

unsigned TextModifiers(std::string_view text) {
  return (Contains(text, "CTRL") ? kModControl : 0) | (Contains(text, "ALT") ? kModAlt : 0);
}

HotkeyPlan PlanHotkey(std::string_view text) {
  HotkeyPlan plan;
  const std::string key = HotkeyKeyPart(text);
  if (key.empty()) return plan;
  plan.add_atom = true;
  plan.modifiers = TextModifiers(text::Trim(text));
  plan.code = KeyNameToCode(key);
  plan.register_key = plan.modifiers != 0;
  return plan;
}

int FindHotkeyBinding(const std::array<std::string, kHotkeyCount>& box_texts,
                      const std::array<std::string, kHotkeyCount>& applied_texts,
                      unsigned modifiers, int key_code) {
  for (int i = 0; i < kHotkeyCount; ++i) {
    if (TextModifiers(text::Trim(box_texts[i])) != modifiers) continue;
    // A text without a plus gives key code -1, which the unsigned high word of a message cannot
    // equal, so an unbound box is passed over.
    if (KeyNameToCode(HotkeyKeyPart(applied_texts[i])) == key_code) return i + 1;
  }
  return 0;
}

void HotkeyCapture::ReadFlags(const std::string& text) {
  const std::string t = text::Trim(text);
  if (t.empty()) return;
  const unsigned m = TextModifiers(t);
  ctrl_ = (m & kModControl) != 0;
  alt_ = (m & kModAlt) != 0;
}

std::string HotkeyCapture::Compose(const std::string& name) const {
  if (ctrl_ && alt_) return "CTRL+ALT+" + name;
  if (ctrl_) return "CTRL+" + name;
  if (alt_) return "ALT+" + name;
  return {};
}

void HotkeyCapture::Enter(HotkeyBox& box) {
  // ReadFlags keeps the flags for an empty text, so without this reset the previous box's
  // modifiers would carry over.
  ctrl_ = alt_ = false;
  last_key_ = 0;
  ReadFlags(box.text);
  if (box.text == words_.none || box.text == words_.failed) {
    box.red = false;
    box.text.clear();
  }
}

void HotkeyCapture::KeyDown(HotkeyBox& box, int code) {
  ReadFlags(box.text);
  // 17 is CTRL and 18 is ALT. With both set, pressing one drops the other: entering a box with
  // CTRL+ALT+P and pressing CTRL shows CTRL+ until another key follows.
  if (code == 17) {
    if (ctrl_ && alt_) alt_ = false;
    ctrl_ = true;
  } else if (code == 18) {
    if (ctrl_ && alt_) ctrl_ = false;
    alt_ = true;
  } else {
    last_key_ = static_cast<uint16_t>(code);
  }
  if (ctrl_ || alt_) box.text = Compose(KeyCodeToName(last_key_));
}

void HotkeyCapture::KeyUp(HotkeyBox& box) {
  // A modifier without a key falls back to the unbound word. last_key_ survives the release, so
  // pressing CTRL afterwards composes with that key again.
  const std::string name = KeyCodeToName(last_key_);
  box.text = name.empty() || !(ctrl_ || alt_) ? words_.none : Compose(name);
}

void HotkeyCapture::Leave(HotkeyBox& box) {
  if (box.text == words_.failed || box.text.empty()) {
    box.red = false;
    box.text = words_.none;
  }
}

std::array<std::string, kHotkeyCount> StoredHotkeyTexts(
    const std::array<std::string, kHotkeyCount>& box_texts,
    const std::array<std::string, kHotkeyCount>& failed_bindings, std::string_view failed_word) {
  std::array<std::string, kHotkeyCount> out = box_texts;
  for (int i = 0; i < kHotkeyCount; ++i)
    if (out[i] == failed_word && !failed_bindings[i].empty()) out[i] = failed_bindings[i];
  return out;
}

}  // namespace desktop
