/*
 * Works out the order in which favourite files load, the names an exit writes them under and how
 * much of a stored file can be used. The load order rests on FavouriteNumber, and PlanExit
 * compares files with the same LoadsBefore that sorts them in FavouriteLoadOrder, so planning and
 * loading agree. On the byte side, ReadStoredFavourite rescues the whole lines of a cut file,
 * while EntriesThatFit and CutOnCharacter keep what is written within its limits.
 */
#include "skinplugin/playlist/favourites_store.h"

#include <algorithm>
#include <limits>

namespace playlist_logic {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts make UTF-8 bytes above 0x7F sort after ASCII, whether char is signed or not.
    return static_cast<uint8_t>(Lower(x)) < static_cast<uint8_t>(Lower(y));
  });
}

// Numbered names first, by number; then the others by text.
bool LoadsBefore(std::string_view a, std::string_view b) {
  const std::optional<uint32_t> na = FavouriteNumber(a), nb = FavouriteNumber(b);
  // By number 2 loads before 10, although "10" is the smaller text.
  if (na && nb) return *na != *nb ? *na < *nb : LessNoCase(a, b);
  if (na || nb) return na.has_value();
  return LessNoCase(a, b);
}

constexpr uint32_t kNoBound = std::numeric_limits<uint32_t>::max();

}  // namespace

std::optional<uint32_t> FavouriteNumber(std::string_view name) {
  constexpr std::string_view prefix = "my scj_", ext = ".scj";
  // At least one character must be left for the number, and the length test keeps the substr calls
  // in range.
  if (name.size() <= prefix.size() + ext.size() ||
      !EqualNoCase(name.substr(0, prefix.size()), prefix) ||
      !EqualNoCase(name.substr(name.size() - ext.size()), ext))
    return std::nullopt;
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
  // Nine digits end at 999999999, so the sum below cannot overflow. Refusing a leading zero gives
  // a number one spelling: "MY SCJ_07.scj" sorts among the other names.
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
  uint32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

std::vector<std::string> FavouriteLoadOrder(std::vector<std::string> names) {
  // Names that differ in ASCII case alone compare equal and keep their incoming order.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return LoadsBefore(a, b); });
  return names;
}

std::string NumberedFileName(uint32_t n) { return "MY SCJ_" + std::to_string(n) + ".scj"; }

bool IsOwnTempName(std::string_view name) {
  constexpr std::string_view prefix = "scj", ext = ".tmp";
  if (name.size() < prefix.size() + 1 + ext.size() || name.size() > prefix.size() + 4 + ext.size())
    return false;
  if (!EqualNoCase(name.substr(0, 3), prefix) || !EqualNoCase(name.substr(name.size() - 4), ext))
    return false;
  // "scj1A.tmp" has 9 characters, so 9 - 7 = 2 are taken here: "1A".
  const std::string_view hex = name.substr(3, name.size() - 7);
  return std::all_of(hex.begin(), hex.end(), [](char c) {
    return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f');
  });
}

std::string BackupName(std::string_view name,
                       const std::function<bool(const std::string&)>& exists) {
  std::string candidate = std::string(name) + ".damaged.bak";
  for (int i = 2; exists(candidate); ++i)
    candidate = std::string(name) + ".damaged-" + std::to_string(i) + ".bak";
  return candidate;
}

uint64_t Fingerprint(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    // Without the cast a byte such as 0xE6 could be sign-extended and flip the upper bits of the
    // hash too.
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::optional<StoredFavourite> ReadStoredFavourite(std::string_view bytes) {
  const std::optional<ListHeader> h = ReadListHeader(bytes);
  if (!h) return std::nullopt;
  StoredFavourite out;
  out.list.name = h->name;
  out.list.cur_index = h->cur_index;
  out.list.playing = h->playing;
  out.list.selected = h->selected;
  // Kept in 64 bits, because three 32-bit lengths can add up to more than 32 bits hold.
  uint64_t at = kListHeaderSize;
  std::vector<std::string>* blocks[] = {&out.list.paths, &out.list.names, &out.list.times};
  const uint32_t lengths[] = {h->paths_length, h->names_length, h->times_length};
  for (int b = 0; b < 3; ++b) {
    const uint64_t left = at < bytes.size() ? bytes.size() - at : 0;
    const uint64_t usable = std::min<uint64_t>({lengths[b], left, kMaxListBlock});
    std::string_view block = bytes.substr(std::min<uint64_t>(at, bytes.size()), usable);
    // A block stated as 100 bytes with 40 left in the file gives usable = 40: it is marked damaged
    // and loses what follows its last line break.
    if (usable < lengths[b]) {
      out.damaged = true;
      // Only whole lines: the last one may be a path cut in half.
      const size_t end = block.find_last_of("\r\n");
      block = end == std::string_view::npos ? std::string_view() : block.substr(0, end + 1);
    }
    *blocks[b] = SplitLines(block);
    // Moves on by the stated length, not the usable one, so an oversized block does not shift the
    // start of the next.
    at += lengths[b];
  }
  // Names and times are matched to paths by index, so both are padded with empty strings or cut to
  // the number of paths.
  out.list.names.resize(out.list.paths.size());
  out.list.times.resize(out.list.paths.size());
  return out;
}

ExitPlan PlanExit(const std::vector<ExitItem>& items, const std::vector<std::string>& taken) {
  const size_t n = items.size();
  ExitPlan plan;
  plan.target.resize(n);
  plan.write.assign(n, true);
  plan.old_file.resize(n);

  // The longest run of favourites whose files already load in the panel's order keeps them.
  std::vector<bool> kept(n, false);
  {
    std::vector<size_t> tails;  // index of the smallest last file of each run length
    std::vector<size_t> before(n, SIZE_MAX);
    for (size_t i = 0; i < n; ++i) {
      if (items[i].file.empty()) continue;
      // Finding the first tail that does not load before this file makes runs strictly rising, so
      // two favourites with the same file cannot both keep it.
      auto it = std::lower_bound(tails.begin(), tails.end(), i, [&](size_t t, size_t x) {
        return LoadsBefore(items[t].file, items[x].file);
      });
      if (it != tails.begin()) before[i] = *(it - 1);
      if (it == tails.end()) tails.push_back(i);
      else *it = i;
    }
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i])
      kept[i] = true;
  }
  // New files are numbered and load before every other name: a kept file of another name
  // cannot have a moved or new favourite after it.
  size_t last_moved = SIZE_MAX;
  // Files 1, 3, 2 in panel order keep 1 and 2 at first. Nothing is free between 1 and 2 for the
  // middle favourite, so the last one moves too, and they end in 1, 4 and 5.
  for (size_t i = 0; i < n; ++i)
    if (!kept[i]) last_moved = i;
  for (size_t i = 0; last_moved != SIZE_MAX && i < last_moved; ++i)
    if (kept[i] && !FavouriteNumber(items[i].file)) kept[i] = false;

  // The numbers of favourites about to move count as used as well, so removing an old file later
  // cannot hit a file just written.
  std::vector<uint32_t> used;
  for (const std::string& t : taken)
    if (const std::optional<uint32_t> k = FavouriteNumber(t)) used.push_back(*k);
  for (const ExitItem& item : items)
    if (const std::optional<uint32_t> k = FavouriteNumber(item.file)) used.push_back(*k);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  auto is_used = [&](uint32_t k) { return std::binary_search(used.begin(), used.end(), k); };
  // Free numbers strictly between lo and hi.
  auto free_between = [&](uint32_t lo, uint32_t hi) -> uint64_t {
    if (hi == kNoBound) return kNoBound;
    if (hi <= lo + 1) return 0;
    const auto a = std::upper_bound(used.begin(), used.end(), lo);
    const auto b = std::lower_bound(used.begin(), used.end(), hi);
    // With lo 2, hi 6 and 2, 4, 6 used, one used number lies between, which leaves 6 - 2 - 1 - 1 =
    // 2 free: 3 and 5.
    return uint64_t{hi} - lo - 1 - static_cast<uint64_t>(b - a);
  };

  uint32_t lo = 0;
  for (size_t i = 0; i < n;) {
    if (kept[i]) {
      plan.target[i] = items[i].file;
      plan.write[i] = items[i].changed;
      if (const std::optional<uint32_t> k = FavouriteNumber(items[i].file)) lo = *k;
      ++i;
      continue;
    }
    size_t j = i;
    for (;;) {
      while (j < n && !kept[j]) ++j;
      const std::optional<uint32_t> bound = j < n ? FavouriteNumber(items[j].file) : std::nullopt;
      const uint32_t hi = bound ? *bound : kNoBound;
      // The end of the list and a kept file of another name both count as endless room, so the
      // line below is reached only for a numbered file at a valid j.
      if (free_between(lo, hi) >= j - i) break;
      kept[j] = false;  // not enough room before it: it moves too
    }
    for (size_t m = i; m < j; ++m) {
      uint32_t k = lo + 1;
      while (is_used(k)) ++k;
      // Inserted in place, because the binary searches need `used` to stay sorted.
      used.insert(std::upper_bound(used.begin(), used.end(), k), k);
      lo = k;
      plan.target[m] = NumberedFileName(k);
      plan.old_file[m] = items[m].file;
    }
    i = j;
  }
  return plan;
}

size_t EntriesThatFit(const std::vector<std::string>& paths, const std::vector<std::string>& names,
                      const std::vector<std::string>& times) {
  uint64_t sizes[3] = {0, 0, 0};
  const std::vector<std::string>* blocks[] = {&paths, &names, &times};
  for (size_t i = 0; i < paths.size(); ++i) {
    for (int b = 0; b < 3; ++b) {
      const uint64_t text = i < blocks[b]->size() ? (*blocks[b])[i].size() : 0;
      // The 2 is counted for an entry without a name or time as well. Returning i means entries 0
      // to i - 1 fit.
      if (sizes[b] + text + 2 > kMaxListBlock) return i;
      sizes[b] += text + 2;
    }
  }
  return paths.size();
}

std::string CutOnCharacter(std::string_view ansi, size_t max,
                           const std::function<bool(unsigned char)>& is_lead) {
  // Walks from the start, because a trail byte seen alone can look like a lead byte. Two
  // double-byte characters with max 3 give 2 bytes.
  size_t at = 0;
  while (at < ansi.size()) {
    const size_t width =
        is_lead(static_cast<unsigned char>(ansi[at])) && at + 1 < ansi.size() ? 2 : 1;
    if (at + width > max) break;
    at += width;
  }
  return std::string(ansi.substr(0, at));
}

}  // namespace playlist_logic
