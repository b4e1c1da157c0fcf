/*
 * Turns configuration text into a list of entries that answers lookups, and turns a series of
 * writes back into such text. The constructor parses everything once, remembering the current
 * section while it reads the lines; Get then searches the entries in file order. Both directions
 * compare names through text::Lower, so a test can build text from writes and read it back under
 * any spelling of the names.
 */
#include "ini_text.h"

#include <sstream>

#include "shell/core/ansi_text.h"

namespace testing_ini {

IniText::IniText(const std::string& text) {
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    const std::string t = text::Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[') {
      const size_t close = t.find(']');
      // For "[Main]" the bracket is at 5 and four characters are taken. Without a closing bracket
      // the rest of the line is the name.
      section = text::Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      continue;
    }
    const size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string value = text::Trim(t.substr(eq + 1));
    // The size check keeps a value that is a single quote character from being taken as an
    // enclosing pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    entries_.push_back({section, text::Trim(t.substr(0, eq)), value});
  }
}

IniText IniText::Missing() {
  IniText ini;
  ini.exists_ = false;
  return ini;
}

std::optional<std::string> IniText::Get(const std::string& section,
                                        const std::string& key) const {
  for (const Entry& e : entries_)
    if (text::Lower(e.section) == text::Lower(section) && text::Lower(e.key) == text::Lower(key))
      return e.value;
  return std::nullopt;
}

std::string TextOfWrites(const std::vector<config::IniWrite>& writes) {
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<Section> sections;
  for (const config::IniWrite& w : writes) {
    // Looked up afresh for each write, because emplace_back may move the sections and leave an
    // older pointer dangling.
    Section* s = nullptr;
    for (Section& c : sections)
      if (text::Lower(c.name) == text::Lower(w.section)) s = &c;
    if (!s) s = &sections.emplace_back(Section{w.section, {}});
    bool replaced = false;
    for (auto& kv : s->keys)
      if (text::Lower(kv.first) == text::Lower(w.key)) kv.second = w.value, replaced = true;
    if (!replaced) s->keys.emplace_back(w.key, w.value);
  }
  std::string out;
  for (const Section& s : sections) {
    out += "[" + s.name + "]\n";
    for (const auto& kv : s.keys) out += kv.first + "=" + kv.second + "\n";
  }
  return out;
}

}  // namespace testing_ini
