// The playlist's data: favourites in a table of 10,000 slots (slot 0 unused), each with its
// display names, paths, time texts, current entry and row selection, plus which favourite is
// shown and which one holds the playing entry. The commands that choose what plays (play, next,
// previous, with the shuffle draw) return the request the caller sends to the shell; nothing
// here talks to a window.
//
// A favourite's rows are its entries: the view draws from these lists and keeps no copy, so
// the lists and the rows cannot drift apart.
//
// Ownership: the playlist window owns its SlotTable; the random source is the library's (one
// per load). Thread: UI thread only.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skinplugin/mainwindow/playlist_link.h"

namespace playlist_logic {

using main_logic::PlayRequest;

// seed := seed × 134775813 + 1 (mod 2^32); a draw from m values is the high half of m × seed.
// The library seeds it once per load from the clock, so runs differ; tests seed it themselves.
class ShuffleRandom {
 public:
  void Seed(uint32_t seed) { seed_ = seed; }
  uint32_t Draw(uint32_t m);

 private:
  uint32_t seed_ = 0;
};

struct Favourite {
  std::string title;  // the favourite's name (UTF-8)
  std::vector<std::string> name_list;
  std::vector<std::string> path_list;
  std::vector<std::string> time_list;
  std::vector<bool> selected;  // the view's multi-selection, one flag per row
  int32_t cur_index = 0;
  // On disk: the file it was read from or last written to (UTF-8 name, "" for none), the
  // fingerprint of what the exit would have written then, and whether that file was damaged.
  std::string file;
  std::optional<uint64_t> fingerprint;
  bool damaged = false;

  int32_t count() const { return static_cast<int32_t>(path_list.size()); }
  bool Has(int32_t i) const { return i >= 0 && i < count(); }
  // The first selected row, or -1.
  int32_t FirstSelected() const;
  void Insert(int32_t at, std::string path, std::string name);
  void Erase(int32_t at);
  void Clear();
};

class SlotTable {
 public:
  static constexpr int32_t kSlots = 10000;  // slots 1..9999 hold favourites

  explicit SlotTable(ShuffleRandom& random) : random_(&random) {}

  // ---- favourites ----
  // A new favourite in the first free slot (or the next one); -1 when all 9,999 are taken.
  int32_t AddFavourite(std::string title);
  // Frees the slot (appended to free_slots); the playing mark goes when it was there.
  void DeleteFavourite(int32_t slot);
  Favourite* At(int32_t slot);
  const Favourite* At(int32_t slot) const;
  // Slots in the order the favourites were made (the panel's order).
  const std::vector<int32_t>& order() const { return order_; }
  const std::deque<std::string>& free_slots() const { return free_slots_; }
  // A name for a favourite the user makes: "我的音乐" and the smallest number from 1 that no
  // favourite's name (trimmed) has yet (UTF-8).
  std::string NewFavouriteName() const;

  int32_t show_scj() const { return show_scj_; }
  void Show(int32_t slot);
  int32_t play_scj() const { return play_scj_; }
  // A loaded favourite held the playing entry when it was written.
  void SetPlaying(int32_t slot) {
    if (At(slot)) play_scj_ = slot;
  }
  // The favourite's position in the panel's order, or -1.
  int32_t PositionOf(int32_t slot) const;
  // Exchanges the favourites at two positions of the order (a drag in the panel); each keeps
  // its slot and entries.
  void SwapFavourites(size_t a, size_t b);
  // The shown favourite; null before the first one exists.
  Favourite* shown() { return At(show_scj_); }
  const Favourite* shown() const { return At(show_scj_); }
  bool drag_flag = false;

  // ---- entries of the shown favourite ----
  // `clear`: empties it first, makes it the playing favourite with the first entry current;
  // the return says so, for the caller to forget the length text last reported.
  bool AddEntry(std::string path, std::string name, bool clear);
  // At `position` (0..count); a position beyond the rows inserts nothing. cur_index stays.
  bool InsertEntry(std::string path, std::string name, bool clear, int32_t position);
  void DeleteSelected();
  void DeleteUnselected();
  void DeleteAll();
  // Moves the selected row to `target` by one swap (drag with the button held).
  void SwapRows(int32_t target);
  void SelectAll(bool on);
  void InvertSelection();
  void SelectOnly(int32_t row);
  // Files dropped on the main window replaced the shown favourite: its first entry is current
  // and it holds the playing entry.
  void MakeFirstCurrent();

  // ---- what plays ----
  std::optional<std::string> PlaySelected();
  std::optional<PlayRequest> PlayCommand(bool paused);
  std::optional<std::string> NextEntry(bool shuffle);
  std::optional<std::string> PrevEntry(bool shuffle);

  // The length the shell reported for the playing entry ("003:45"); never "000:00".
  // True when a row's text changed.
  bool StoreLength(std::string_view length_text);
  // The playing entry's display name, or none when no favourite holds it.
  std::optional<std::string> PlayingName() const;
  // The current entry of the playing favourite, or -1.
  int32_t PlayingRow() const;
  // Path of the first selected row of the shown favourite, or "".
  const std::string& SelectedPath() const;

  // Files dropped at `row` (-1 below the last row) grew the list from `before` to `after`
  // rows: the current entry moves down when it was at or after the insertion point.
  void AfterDrop(int32_t row, int32_t before, int32_t after);

 private:
  std::optional<std::string> Step(bool shuffle, int direction);

  ShuffleRandom* random_;
  // Grown to the highest slot in use, never past kSlots: most users have a few favourites.
  std::vector<std::unique_ptr<Favourite>> slots_;
  std::vector<int32_t> order_;
  std::deque<std::string> free_slots_;
  int32_t show_scj_ = 0;
  int32_t play_scj_ = -1;
};

// The default favourites made when none were stored (UTF-8).
inline constexpr std::array<const char*, 3> kDefaultFavourites = {"MP3", "MTV", "电影"};

}  // namespace playlist_logic
