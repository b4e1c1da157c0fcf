#include "skinplugin/equaliser/eq_auto_store.h"

#include <charconv>

namespace equaliser {
namespace {

char Fold(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  return c == '/' ? '\\' : c;
}

// Compares byte by byte: a DBCS trail byte can be '\' or a capital, so folding it could make
// two different paths equal; the lead byte (>= 0x81) is then compared as it is, and the byte
// after it too.
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool trail = false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (trail) {
      if (a[i] != b[i]) return false;
      trail = false;
      continue;
    }
    if (static_cast<unsigned char>(a[i]) >= 0x81) {
      if (a[i] != b[i]) return false;
      trail = true;
      continue;
    }
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

std::optional<Gains> ParseGains(std::string_view s) {
  Gains g{};
  const char* p = s.data();
  const char* end = s.data() + s.size();
  for (int i = 0; i < kGainCount; ++i) {
    while (p < end && *p == ' ') ++p;
    int32_t v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || v < -kGainLimit || v > kGainLimit) return std::nullopt;
    g[i] = v;
    p = r.ptr;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end) return std::nullopt;
  return g;
}

}  // namespace

AutoStore AutoStore::Parse(std::string_view text) {
  AutoStore store;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    Line l;
    const size_t tab = line.find('\t');
    const std::optional<Gains> g =
        tab == std::string_view::npos ? std::nullopt : ParseGains(line.substr(0, tab));
    if (g && tab + 1 < line.size()) {
      l.path = std::string(line.substr(tab + 1));
      l.gains = *g;
      // A later line of the same file wins, as a store written twice would mean.
      if (Line* earlier = store.FindLine(l.path)) {
        *earlier = std::move(l);
        continue;
      }
    } else {
      l.kept = std::string(line);
    }
    store.lines_.push_back(std::move(l));
  }
  return store;
}

std::string AutoStore::Serialize() const {
  std::string out;
  for (const Line& l : lines_) {
    if (l.path.empty()) {
      out += l.kept;
    } else {
      for (int i = 0; i < kGainCount; ++i) {
        if (i) out += ' ';
        out += std::to_string(l.gains[i]);
      }
      out += '\t';
      out += l.path;
    }
    out += "\r\n";
  }
  return out;
}

AutoStore::Line* AutoStore::FindLine(std::string_view path) {
  for (Line& l : lines_) {
    if (!l.path.empty() && SamePath(l.path, path)) return &l;
  }
  return nullptr;
}

std::optional<Gains> AutoStore::Find(std::string_view path) const {
  if (path.empty()) return std::nullopt;
  for (const Line& l : lines_) {
    if (!l.path.empty() && SamePath(l.path, path)) return l.gains;
  }
  return std::nullopt;
}

void AutoStore::Set(std::string_view path, const Gains& gains) {
  // A path with a line break could not be read back as one line.
  if (path.empty() || path.find_first_of("\r\n") != std::string_view::npos) return;
  Gains clamped;
  for (int i = 0; i < kGainCount; ++i) clamped[i] = ClampGain(gains[i]);
  if (Line* l = FindLine(path)) {
    l->gains = clamped;
    return;
  }
  Line l;
  l.path = std::string(path);
  l.gains = clamped;
  lines_.push_back(std::move(l));
}

bool AutoStore::Remove(std::string_view path) {
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (!it->path.empty() && SamePath(it->path, path)) {
      lines_.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace equaliser
