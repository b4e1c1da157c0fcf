// One section of an INI file, read with a single section call of the profile API and then
// looked up key by key the way the per-key string read answers: keys compared without regard
// to ASCII case, blanks around keys and values dropped, the first of duplicate keys wins (a
// first line without "=" hides later ones: the per-key read gives its default for it), one pair
// of enclosing quotes (" or ') stripped, the value cut to what the caller's buffer would hold.
// Under the API's own file cache a per-key read still opens and checks the file each time;
// reading a section once saves that for every further key.
//
// The block is the section call's result: entries "key=value" (or "key"), each ended by a NUL,
// the list ended by a second NUL. Comment lines (";...") are skipped: some systems return them.
//
// Thread: pure; a Section is a value.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

template <class C>
class Section {
 public:
  using String = std::basic_string<C>;
  using View = std::basic_string_view<C>;

  // `value_limit` is the per-key read's buffer size in characters (the value keeps one less).
  static Section Parse(View block, size_t value_limit) {
    Section s;
    s.limit_ = value_limit;
    size_t at = 0;
    while (at < block.size() && block[at] != C(0)) {
      size_t end = block.find(C(0), at);
      if (end == View::npos) end = block.size();
      s.AddLine(block.substr(at, end - at));
      at = end + 1;
    }
    return s;
  }

  // The value the per-key read would give, or nullopt where it would give its default.
  std::optional<String> Get(View key) const {
    if (const Entry* e = Find(key); e && e->value) return Cut(Unquote(*e->value));
    return std::nullopt;
  }

  // The value's text as the file holds it (blanks around it dropped, quotes kept, not cut):
  // what a write of the key compares with. nullopt for a missing key or a line without "=".
  std::optional<String> Stored(View key) const {
    if (const Entry* e = Find(key)) return e->value;
    return std::nullopt;
  }

 private:
  struct Entry {
    String key;
    std::optional<String> value;  // none: a line without "="
  };

  const Entry* Find(View key) const {
    const View wanted = Trim(key);
    for (const Entry& e : entries_)
      if (SameKey(e.key, wanted)) return &e;
    return nullptr;
  }

  static bool IsBlank(C c) {
    // The profile API's blanks: white space and the end-of-file mark of old editors.
    return c == C(' ') || c == C('\t') || c == C('\r') || c == C('\n') || c == C('\v') ||
           c == C('\f') || c == C(0x1A);
  }

  static View Trim(View v) {
    while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
    return v;
  }

  // A byte of 0x81..0xFE starts a double-byte character in the ANSI code pages in use; its
  // trail byte may be an ASCII letter that must not be folded. Wide text has no such pairs.
  static bool IsLead(C c) {
    if constexpr (sizeof(C) == 1) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 0x81 && u <= 0xFE;
    } else {
      return false;
    }
  }

  static C Fold(C c) { return (c >= C('A') && c <= C('Z')) ? C(c - C('A') + C('a')) : c; }

  static bool SameKey(View a, View b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (IsLead(a[i]) && i + 1 < a.size()) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        ++i;
      } else if (Fold(a[i]) != Fold(b[i])) {
        return false;
      }
    }
    return true;
  }

  static String Unquote(const String& v) {
    if (v.size() >= 2 && (v.front() == C('"') || v.front() == C('\'')) && v.back() == v.front())
      return v.substr(1, v.size() - 2);
    return v;
  }

  String Cut(String v) const {
    if (limit_ > 0 && v.size() > limit_ - 1) v.resize(limit_ - 1);
    return v;
  }

  void AddLine(View line) {
    line = Trim(line);
    if (line.empty() || line.front() == C(';')) return;
    const size_t eq = line.find(C('='));
    Entry e;
    if (eq == View::npos) {
      e.key = String(line);
    } else {
      e.key = String(Trim(line.substr(0, eq)));
      e.value = String(Trim(line.substr(eq + 1)));
    }
    entries_.push_back(std::move(e));
  }

  std::vector<Entry> entries_;
  size_t limit_ = 0;
};

}  // namespace profile
