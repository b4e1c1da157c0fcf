// Hotkey texts: the key-name table, what a binding registers, which binding a hotkey message
// runs, and the capture boxes' sequences.
#include "shell/desktop/hotkey_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace desktop {
namespace {

const HotkeyWords kWords{"无", "注册热键失败!"};

struct NamedKey {
  int code;
  const char* name;
};

TEST(KeyNames, ConvertBothWays) {
  const NamedKey rows[] = {
      {8, "BACKSPACE"}, {9, "TAB"},      {13, "ENTER"},    {16, "SHIFT"},   {17, "CTRL"},
      {18, "ALT"},      {20, "CAPS LOCK"}, {27, "ESC"},    {33, "PAGE UP"}, {34, "PAGE DOWN"},
      {35, "END"},      {36, "HOME"},    {37, "LEFT"},     {38, "UP"},      {39, "RIGHT"},
      {40, "DOWN"},     {45, "INSERT"},  {46, "DELETE"},   {112, "F1"},     {116, "F5"},
      {121, "F10"},     {122, "F11"},    {123, "F12"},     {32, " "},       {48, "0"},
      {57, "9"},        {65, "A"},       {80, "P"},        {90, "Z"},       {96, "`"},
      {97, "a"},  // keypad 1
      {105, "i"},       {126, "~"},
  };
  for (const NamedKey& r : rows) {
    EXPECT_EQ(KeyCodeToName(r.code), r.name) << r.code;
    EXPECT_EQ(KeyNameToCode(r.name), r.code) << r.name;
  }
}

TEST(KeyNames, OutsideTheTable) {
  struct Row {
    int code;
    const char* name;
  };
  for (const Row& r : {Row{0, ""}, Row{31, ""}, Row{127, ""}, Row{160, ""}, Row{-1, ""}})
    EXPECT_EQ(KeyCodeToName(r.code), r.name) << r.code;
  struct NameRow {
    const char* name;
    int code;
  };
  for (const NameRow& r : {NameRow{"", -1}, NameRow{"Pxyz", 80}, NameRow{"无", -1},
                           NameRow{"\x7f", -1}, NameRow{"f1", 102}, NameRow{"ENTERX", 69}})
    EXPECT_EQ(KeyNameToCode(r.name), r.code) << r.name;
}

TEST(HotkeyKeyPart, TakesTheTextAfterTheModifiers) {
  struct Row {
    const char* text;
    const char* key;
  };
  const Row rows[] = {
      {"CTRL+ALT+P", "P"},     {"  CTRL+P  ", "P"},   {"CTRL+PAGE UP", "PAGE UP"},
      {"ALT+ENTER", "ENTER"},  {"CTRL+ ", ""},        {"CTRL+", ""},
      {"无", ""},              {"注册热键失败!", ""}, {"P", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(HotkeyKeyPart(r.text), r.key) << r.text;
}

TEST(PlanHotkey, WhatEachTextRegisters) {
  struct Row {
    const char* text;
    bool atom;
    bool registers;
    unsigned modifiers;
    int code;
  };
  const Row rows[] = {
      {"CTRL+ALT+P", true, true, kModControl | kModAlt, 80},
      {"CTRL+P", true, true, kModControl, 80},
      {"ALT+ENTER", true, true, kModAlt, 13},
      {"CTRL+a", true, true, kModControl, 97},  // keypad 1
      {"CTRL+PAGE DOWN", true, true, kModControl, 34},
      {"无", false, false, 0, -1},
      {"注册热键失败!", false, false, 0, -1},
      {"CTRL+ ", false, false, 0, -1},  // the space bar, trimmed away
      {"SHIFT+Q", true, false, 0, 81},  // no CTRL or ALT: an atom, no registration
  };
  for (const Row& r : rows) {
    const HotkeyPlan p = PlanHotkey(r.text);
    EXPECT_EQ(p.add_atom, r.atom) << r.text;
    EXPECT_EQ(p.register_key, r.registers) << r.text;
    if (r.registers) {
      EXPECT_EQ(p.modifiers, r.modifiers) << r.text;
      EXPECT_EQ(p.code, r.code) << r.text;
    }
  }
}

std::array<std::string, kHotkeyCount> Texts(std::initializer_list<std::pair<int, const char*>> set) {
  std::array<std::string, kHotkeyCount> t;
  t.fill("无");
  for (const auto& [n, text] : set) t[n - 1] = text;
  return t;
}

TEST(FindHotkeyBinding, ModifiersAndKeyPickTheRow) {
  const auto texts = Texts({{1, "CTRL+ALT+X"}, {5, "CTRL+X"}, {7, "ALT+F1"}});
  struct Row {
    unsigned modifiers;
    int key;
    int binding;
  };
  const Row rows[] = {
      {kModControl, 88, 5}, {kModControl | kModAlt, 88, 1}, {kModAlt, 88, 0},
      {kModAlt, 112, 7},    {kModControl, 89, 0},          {0, 88, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FindHotkeyBinding(texts, texts, r.modifiers, r.key), r.binding)
        << r.modifiers << " " << r.key;
}

TEST(FindHotkeyBinding, DefaultsRunTheirOwnRows) {
  std::array<std::string, kHotkeyCount> texts;
  for (int i = 0; i < kHotkeyCount; ++i) texts[i] = kDefaultHotkeyTexts[i];
  struct Row {
    unsigned modifiers;
    int key;
    int binding;
  };
  constexpr unsigned kBoth = kModControl | kModAlt;
  const Row rows[] = {{kBoth, 'P', 1}, {kBoth, 'E', 2},  {kBoth, 'S', 3},  {kBoth, 33, 4},
                      {kBoth, 34, 5},  {kBoth, 13, 6},   {kBoth, 35, 7},   {kBoth, 36, 8},
                      {kBoth, 'O', 9}, {kBoth, 45, 10},  {kBoth, 39, 11},  {kBoth, 37, 12},
                      // CTRL alone is left to other programs.
                      {kModControl, 'S', 0}, {kModControl, 36, 0}, {kModControl, 37, 0}};
  for (const Row& r : rows) EXPECT_EQ(FindHotkeyBinding(texts, texts, r.modifiers, r.key), r.binding);
}

// The modifiers come from the box, the key from the applied text: they differ while the
// settings dialog holds an edit that is not applied yet.
TEST(FindHotkeyBinding, ModifiersFromTheBoxKeyFromTheAppliedText) {
  const auto box = Texts({{2, "ALT+Q"}});
  const auto applied = Texts({{2, "CTRL+P"}});
  EXPECT_EQ(FindHotkeyBinding(box, applied, kModAlt, 'P'), 2);
  EXPECT_EQ(FindHotkeyBinding(box, applied, kModControl, 'P'), 0);
  EXPECT_EQ(FindHotkeyBinding(box, applied, kModAlt, 'Q'), 0);
}

// One step of a capture: enter (E), key down (D, key), key up (U) or leave (L), then the text.
struct Step {
  char op;
  int key;
  const char* text;
};

struct Sequence {
  const char* note;
  const char* start;
  std::vector<Step> steps;
};

TEST(HotkeyCapture, Sequences) {
  const Sequence rows[] = {
      {"CTRL then P", "无",
       {{'E', 0, ""}, {'D', 17, "CTRL+"}, {'D', 'P', "CTRL+P"}, {'U', 0, "CTRL+P"},
        {'U', 0, "CTRL+P"}, {'L', 0, "CTRL+P"}}},
      {"CTRL alone", "无", {{'E', 0, ""}, {'D', 17, "CTRL+"}, {'U', 0, "无"}}},
      {"a key without modifier", "无",
       {{'E', 0, ""}, {'D', 'P', ""}, {'U', 0, "无"}, {'L', 0, "无"}}},
      {"ALT and Q added to CTRL+P, then CTRL", "CTRL+P",
       {{'E', 0, "CTRL+P"}, {'D', 18, "CTRL+ALT+"}, {'D', 'Q', "CTRL+ALT+Q"},
        {'U', 0, "CTRL+ALT+Q"}, {'U', 0, "CTRL+ALT+Q"}, {'D', 17, "CTRL+Q"}, {'U', 0, "CTRL+Q"}}},
      {"ALT and Q added to CTRL+P, then ALT", "CTRL+P",
       {{'E', 0, "CTRL+P"}, {'D', 18, "CTRL+ALT+"}, {'D', 'Q', "CTRL+ALT+Q"},
        {'U', 0, "CTRL+ALT+Q"}, {'U', 0, "CTRL+ALT+Q"}, {'D', 18, "ALT+Q"}, {'U', 0, "ALT+Q"}}},
      {"a fresh visit forgets the key", "CTRL+Q",
       {{'E', 0, "CTRL+Q"}, {'D', 17, "CTRL+"}, {'U', 0, "无"}}},
      {"the space bar", "无", {{'E', 0, ""}, {'D', 17, "CTRL+"}, {'D', ' ', "CTRL+ "},
                              {'U', 0, "CTRL+ "}}},
      {"keypad 1 with ALT", "无", {{'E', 0, ""}, {'D', 18, "ALT+"}, {'D', 97, "ALT+a"},
                                  {'U', 0, "ALT+a"}}},
      {"the failure text clears on entering", "注册热键失败!",
       {{'E', 0, ""}, {'L', 0, "无"}}},
  };
  for (const Sequence& s : rows) {
    HotkeyCapture capture(kWords);
    HotkeyBox box{s.start, false};
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const Step& st = s.steps[i];
      switch (st.op) {
        case 'E': capture.Enter(box); break;
        case 'D': capture.KeyDown(box, st.key); break;
        case 'U': capture.KeyUp(box); break;
        case 'L': capture.Leave(box); break;
      }
      EXPECT_EQ(box.text, st.text) << s.note << ", step " << i + 1;
    }
  }
}

TEST(HotkeyCapture, RedFailureTextTurnsBlackOnEnteringAndLeaving) {
  HotkeyCapture capture(kWords);
  HotkeyBox box{"注册热键失败!", true};
  capture.Enter(box);
  EXPECT_FALSE(box.red);
  box = {"注册热键失败!", true};
  capture.Leave(box);
  EXPECT_FALSE(box.red);
  EXPECT_EQ(box.text, "无");
  box = {"CTRL+P", true};  // another text keeps its colour
  capture.Enter(box);
  EXPECT_TRUE(box.red);
}

// A binding whose registration failed shows the failure text but is stored as it was, so the
// next start tries it again; a box the user set to another text stores that text.
TEST(StoredHotkeyTexts, AFailedBindingIsStoredNotTheFailureText) {
  std::array<std::string, kHotkeyCount> boxes, failed;
  boxes.fill("无");
  boxes[0] = "注册热键失败!";
  failed[0] = "CTRL+ALT+P";
  boxes[1] = "CTRL+ALT+Q";  // failed once, then set again by the user
  failed[1] = "CTRL+ALT+E";
  boxes[2] = "注册热键失败!";  // no binding known: the text stays as it is
  const auto stored = StoredHotkeyTexts(boxes, failed, "注册热键失败!");
  EXPECT_EQ(stored[0], "CTRL+ALT+P");
  EXPECT_EQ(stored[1], "CTRL+ALT+Q");
  EXPECT_EQ(stored[2], "注册热键失败!");
  EXPECT_EQ(stored[3], "无");
}

TEST(HotkeyDefaults, TheTwelveTexts) {
  // CTRL+ALT leaves the editing keys (CTRL+S, CTRL+HOME, CTRL+LEFT) to other programs; the
  // system keeps CTRL+ALT+DELETE, so "打开文件" takes O.
  const char* expected[] = {"CTRL+ALT+P",     "CTRL+ALT+E",         "CTRL+ALT+S",
                            "CTRL+ALT+PAGE UP", "CTRL+ALT+PAGE DOWN", "CTRL+ALT+ENTER",
                            "CTRL+ALT+END",   "CTRL+ALT+HOME",      "CTRL+ALT+O",
                            "CTRL+ALT+INSERT", "CTRL+ALT+RIGHT",    "CTRL+ALT+LEFT"};
  for (int i = 0; i < kHotkeyCount; ++i) EXPECT_STREQ(kDefaultHotkeyTexts[i], expected[i]) << i + 1;
  EXPECT_EQ(kFirstPageDefaults, 10);
}

}  // namespace
}  // namespace desktop
