#include "shell/core/profile_writer.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace config {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}

std::string_view Trim(std::string_view v) {
  while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
  return v;
}

// Names compared as the profile functions compare them: ASCII letters folded, the trail byte
// of a double-byte character left alone.
std::string Folded(std::string_view v) {
  std::string out(v);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto u = static_cast<unsigned char>(out[i]);
    if (u >= 0x81 && u <= 0xFE && i + 1 < out.size()) {
      ++i;
    } else if (u >= 'A' && u <= 'Z') {
      out[i] = static_cast<char>(u - 'A' + 'a');
    }
  }
  return out;
}

struct Line {
  std::string_view text;  // without its end
  std::string_view end;   // "\r\n", "\n" or "" (the last line)
};

// The section name of a header line, or nullopt when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key a line names ("key=value" or a bare "key"); nullopt for blank and comment lines.
std::optional<std::string_view> KeyName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() == ';') return std::nullopt;
  const size_t eq = line.find('=');
  return Trim(eq == std::string_view::npos ? line : line.substr(0, eq));
}

struct Section {
  size_t header = 0;    // line index of the header
  size_t last = 0;      // the last non-blank line of the section (the header when none)
  std::vector<std::pair<std::string, std::string>> added;  // keys added after `last`
  std::unordered_map<std::string, size_t> keys;  // folded key -> line index (first wins)
  std::unordered_map<std::string, size_t> added_keys;  // folded key -> index into `added`
  bool indexed = false;
};

struct NewSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;  // key as written, value
  std::unordered_map<std::string, size_t> index;
};

}  // namespace

std::string ApplyProfileWrites(std::string_view file, const std::vector<IniWrite>& writes) {
  std::vector<Line> lines;
  for (size_t at = 0; at < file.size();) {
    const size_t nl = file.find('\n', at);
    if (nl == std::string_view::npos) {
      lines.push_back({file.substr(at), {}});
      break;
    }
    const size_t text_end = nl > at && file[nl - 1] == '\r' ? nl - 1 : nl;
    lines.push_back({file.substr(at, text_end - at), file.substr(text_end, nl + 1 - text_end)});
    at = nl + 1;
  }

  // Sections by folded name, the first of duplicates; the line of each header in order.
  std::vector<Section> sections;
  std::unordered_map<std::string, size_t> by_name;
  std::vector<size_t> owner(lines.size(), SIZE_MAX);  // section index of each line
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = HeaderName(lines[i].text)) {
      sections.push_back({});
      sections.back().header = sections.back().last = i;
      by_name.emplace(Folded(*name), sections.size() - 1);
    } else if (!sections.empty()) {
      owner[i] = sections.size() - 1;
      if (!Trim(lines[i].text).empty()) sections.back().last = i;
    }
  }

  std::map<size_t, std::string> replaced;  // line index -> new text
  std::vector<NewSection> appended;
  std::unordered_map<std::string, size_t> appended_by_name;

  for (const IniWrite& w : writes) {
    const std::string section = Folded(Trim(w.section));
    const std::string key = Folded(Trim(w.key));
    if (auto it = by_name.find(section); it != by_name.end()) {
      Section& s = sections[it->second];
      if (!s.indexed) {
        s.indexed = true;
        for (size_t i = s.header + 1; i < lines.size() && (owner[i] == it->second); ++i)
          if (const auto k = KeyName(lines[i].text)) s.keys.emplace(Folded(*k), i);
      }
      if (auto k = s.keys.find(key); k != s.keys.end()) {
        // The key keeps its spelling in the file; the value is replaced.
        const auto name = KeyName(lines[k->second].text);
        replaced[k->second] = std::string(*name) + "=" + w.value;
      } else if (auto a = s.added_keys.find(key); a != s.added_keys.end()) {
        s.added[a->second].second = w.value;
      } else {
        s.added_keys.emplace(key, s.added.size());
        s.added.emplace_back(std::string(Trim(w.key)), w.value);
      }
      continue;
    }
    auto [at, fresh] = appended_by_name.emplace(section, appended.size());
    if (fresh) appended.push_back({std::string(Trim(w.section)), {}, {}});
    NewSection& n = appended[at->second];
    if (auto k = n.index.find(key); k != n.index.end()) {
      n.keys[k->second].second = w.value;
    } else {
      n.index.emplace(key, n.keys.size());
      n.keys.emplace_back(std::string(Trim(w.key)), w.value);
    }
  }

  // Added lines follow the section's last non-blank line.
  std::unordered_map<size_t, const Section*> add_after;
  for (const Section& s : sections)
    if (!s.added.empty()) add_after.emplace(s.last, &s);

  std::string out;
  out.reserve(file.size() + 256);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto r = replaced.find(i);
    out += r != replaced.end() ? std::string_view(r->second) : lines[i].text;
    const auto a = add_after.find(i);
    if (a == add_after.end()) {
      out += lines[i].end;
      continue;
    }
    out += lines[i].end.empty() ? "\r\n" : lines[i].end;
    const std::string_view end = lines[i].end.empty() ? std::string_view("\r\n") : lines[i].end;
    for (const auto& [k, v] : a->second->added) {
      out += k;
      out += '=';
      out += v;
      out += end;
    }
  }
  for (const NewSection& n : appended) {
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    out += "[" + n.name + "]\r\n";
    for (const auto& [k, v] : n.keys) out += k + "=" + v + "\r\n";
  }
  return out;
}

}  // namespace config
