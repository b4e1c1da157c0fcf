/*
 * Holds the window-free logic of the shell's dialogs: keeping an address history as INI keys,
 * matching names against patterns, walking folders, and turning tree nodes and steps into indexes.
 * The functions keep no state of their own; callers pass in the list, source or callbacks to work
 * on. ReadUrlHistory and UrlHistoryWrites share one section and one key scheme, so the two must
 * change together, while EnterAddress edits the list between them.
 */
#include "shell/dialogs/dialog_rules.h"

#include <algorithm>
#include <cstdlib>

#include "shell/core/ansi_text.h"

namespace dialogs {
namespace {

constexpr char kUrlSection[] = "OPEN_URL_COUNT";

// Both sides already lower-cased (aware of two-byte characters).
bool Glob(std::string_view p, std::string_view s) {
  // After a mismatch the scan goes back to the last star and lets it take one more character. For
  // "*.mp3" against "a.b.mp3" the star first takes "a", fails at "b" against "m", then grows to
  // "a.b".
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

std::vector<std::string> ReadUrlHistory(const config::IniSource& ini) {
  std::vector<std::string> items;
  if (!ini.Exists()) return items;
  const auto count_text = ini.Get(kUrlSection, "count");
  const long count = count_text ? std::strtol(count_text->c_str(), nullptr, 10) : 0;
  // The negative test must come first: the limit is a size_t, so a negative count compared with it
  // would turn huge and read as the limit.
  const long kept = count < 0 ? 0 : count > kUrlHistoryLimit ? kUrlHistoryLimit : count;
  std::string previous;
  for (long i = 0; i < kept; ++i) {
    previous = ini.Get(kUrlSection, "URL_" + std::to_string(i)).value_or(previous);
    items.push_back(previous);
  }
  return items;
}

std::vector<config::IniWrite> UrlHistoryWrites(const std::vector<std::string>& items) {
  const size_t kept = std::min<size_t>(items.size(), kUrlHistoryLimit);
  std::vector<config::IniWrite> w;
  w.push_back({kUrlSection, "count", std::to_string(kept)});
  for (size_t i = 0; i < kept; ++i)
    w.push_back({kUrlSection, "URL_" + std::to_string(i), items[i]});
  return w;
}

std::string EnterAddress(std::vector<std::string>& items, std::string_view typed) {
  std::string t = text::Trim(typed);
  if (t.empty()) return t;
  const std::string lower = text::Lower(t);
  // A repeated address leaves the order alone; it is not moved to the front.
  for (const std::string& item : items)
    if (text::Lower(item) == lower) return t;
  items.insert(items.begin(), t);
  if (items.size() > kUrlHistoryLimit) items.resize(kUrlHistoryLimit);
  return t;
}

bool MatchesPatterns(std::string_view name, std::string_view patterns) {
  const std::string lname = text::Lower(name);
  size_t start = 0;
  // "*.mp3;*.wav;" has 12 characters, so pieces start at 0, 6 and 12; the last is empty and
  // skipped.
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    const std::string p = text::Lower(text::Trim(patterns.substr(start, end - start)));
    if (!p.empty() && Glob(p, lname)) return true;
    start = end + 1;
  }
  return false;
}

void WalkFolder(const std::string& folder, const ListFolderFn& list,
                const std::function<void(const std::string&)>& offer,
                const std::function<void()>& pump) {
  const std::string base = text::WithBackslash(folder);
  for (const WalkEntry& e : list(base)) {
    if (pump) pump();
    // Skipping dot names before the folder test keeps "." and ".." out of the recursion.
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.folder) WalkFolder(base + e.name, list, offer, pump);
    else offer(base + e.name);
  }
}

int PageOfNode(int node) {
  // Nodes in tree order show pages 1, 2, 3, 4, 10, 5, 6, 7, 8, 9.
  static constexpr int kPages[kNodeCount] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8};
  return node >= 0 && node < kNodeCount ? kPages[node] : -1;
}

int FastEntryOfStep(int step) { return step >= 1 && step <= kFastEntries ? step - 1 : -1; }

}  // namespace dialogs
