/*
 * Holds the favourites with their entries and picks the path to play. A favourite keeps its slot
 * number for life, while order_ lists the slots in use in their display order. show_scj_ names the
 * favourite that the entry methods edit, play_scj_ the one marked as playing, and picking a path
 * to play moves that mark to the shown favourite. Inside a favourite the path, name, time and
 * selection lists run in parallel, and cur_index points into them, so deleting or swapping rows
 * has to correct it too.
 */
#include "skinplugin/playlist/playlist_model.h"

#include <utility>

#include "common/host_protocol.h"

namespace playlist_logic {

uint32_t ShuffleRandom::Draw(uint32_t m) {
  seed_ = seed_ * 134775813u + 1u;
  // The upper half of the 64-bit product scales the seed to 0..m-1: m 10 with seed 0x80000000
  // gives 5. Without the widening to 64 bits that half would be lost.
  return static_cast<uint32_t>((uint64_t{m} * seed_) >> 32);
}

int32_t Favourite::FirstSelected() const {
  for (size_t i = 0; i < selected.size(); ++i) {
    if (selected[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

// `at` must be within 0..count. cur_index is not moved here, so an insertion in front of the
// current entry needs AfterDrop afterwards.
void Favourite::Insert(int32_t at, std::string path, std::string name) {
  path_list.insert(path_list.begin() + at, std::move(path));
  name_list.insert(name_list.begin() + at, std::move(name));
  time_list.insert(time_list.begin() + at, std::string());
  selected.insert(selected.begin() + at, false);
}

// Leaves cur_index to the caller; DeleteSelected adjusts it after each removal.
void Favourite::Erase(int32_t at) {
  path_list.erase(path_list.begin() + at);
  name_list.erase(name_list.begin() + at);
  time_list.erase(time_list.begin() + at);
  selected.erase(selected.begin() + at);
}

void Favourite::Clear() {
  path_list.clear();
  name_list.clear();
  time_list.clear();
  selected.clear();
}

// ---- favourites ----

int32_t SlotTable::AddFavourite(std::string title) {
  int32_t slot;
  if (!free_slots_.empty()) {
    // The slot freed first is reused first: after deleting 2 and then 1, the next favourite gets
    // 2.
    slot = std::stoi(free_slots_.front());
    free_slots_.pop_front();
  } else {
    slot = static_cast<int32_t>(order_.size()) + 1;
  }
  if (slot < 1 || slot >= kSlots) return -1;
  if (static_cast<size_t>(slot) >= slots_.size()) slots_.resize(slot + 1);
  slots_[slot] = std::make_unique<Favourite>();
  slots_[slot]->title = std::move(title);
  order_.push_back(slot);
  // Changes the view only if the shown slot holds no favourite, as when the first one is added.
  if (!At(show_scj_)) show_scj_ = slot;
  return slot;
}

void SlotTable::DeleteFavourite(int32_t slot) {
  if (!At(slot)) return;
  slots_[slot].reset();
  std::erase(order_, slot);
  free_slots_.push_back(std::to_string(slot));
  if (play_scj_ == slot) play_scj_ = -1;
  // order_ no longer holds the deleted slot at this point, so front() is a remaining one. With
  // none left, 0 makes At return null.
  if (show_scj_ == slot) show_scj_ = order_.empty() ? 0 : order_.front();
}

std::string SlotTable::NewFavouriteName() const {
  auto trimmed = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  for (int n = 1; n <= 10000; ++n) {
    const std::string name = "我的音乐" + std::to_string(n);
    bool taken = false;
    // Every slot in order_ must hold a favourite, because At's result is used unchecked. Titles
    // are compared without outer spaces, so a padded title still counts as taken.
    for (int32_t slot : order_) taken = taken || trimmed(At(slot)->title) == name;
    if (!taken) return name;
  }
  return "我的音乐";
}

int32_t SlotTable::PositionOf(int32_t slot) const {
  for (size_t i = 0; i < order_.size(); ++i) {
    if (order_[i] == slot) return static_cast<int32_t>(i);
  }
  return -1;
}

// Only the display order changes. The shown and playing marks hold slot numbers, not positions,
// and so stay correct.
void SlotTable::SwapFavourites(size_t a, size_t b) {
  if (a < order_.size() && b < order_.size()) std::swap(order_[a], order_[b]);
}

Favourite* SlotTable::At(int32_t slot) {
  // Slot numbers start at 1; 0 and -1 serve as "none" and give null here.
  return slot > 0 && static_cast<size_t>(slot) < slots_.size() ? slots_[slot].get() : nullptr;
}
const Favourite* SlotTable::At(int32_t slot) const {
  return slot > 0 && static_cast<size_t>(slot) < slots_.size() ? slots_[slot].get() : nullptr;
}

void SlotTable::Show(int32_t slot) {
  if (At(slot)) show_scj_ = slot;
}

// ---- entries ----

bool SlotTable::AddEntry(std::string path, std::string name, bool clear) {
  Favourite* f = shown();
  if (!f) return false;
  // When clearing, the position must be 0, as the present count would lie past the end of the
  // emptied list.
  return InsertEntry(std::move(path), std::move(name), clear, clear ? 0 : f->count());
}

bool SlotTable::InsertEntry(std::string path, std::string name, bool clear, int32_t position) {
  Favourite* f = shown();
  if (!f) return false;
  if (clear) f->Clear();
  // Checked after the clearing, so with `clear` set only position 0 inserts anything. A position
  // out of range drops the entry, but the steps below still run.
  if (position >= 0 && position <= f->count()) f->Insert(position, std::move(path), std::move(name));
  if (clear) {
    f->cur_index = 0;
    play_scj_ = show_scj_;
  }
  if (f->cur_index < 0) f->cur_index = 0;
  return clear;
}

void SlotTable::DeleteSelected() {
  Favourite* f = shown();
  if (!f) return;
  // Runs from the back so that an erase does not shift rows still to be visited. With current row
  // 3 and rows 1 and 4 selected, erasing 4 changes nothing and erasing 1 makes the current row 2.
  for (int32_t i = f->count() - 1; i >= 0; --i) {
    if (!f->selected[i]) continue;
    f->Erase(i);
    if (i == f->cur_index) {
      // The entry that moved into the place is current now, but nothing plays from here.
      if (play_scj_ == show_scj_) play_scj_ = -1;
    } else if (i < f->cur_index) {
      --f->cur_index;
    }
  }
}

void SlotTable::DeleteUnselected() {
  Favourite* f = shown();
  if (!f) return;
  f->selected.flip();
  DeleteSelected();
  // The survivors are the rows selected at the start, unselected by the first flip; this one
  // selects them again.
  f->selected.flip();
}

void SlotTable::DeleteAll() {
  Favourite* f = shown();
  if (!f) return;
  f->Clear();
  f->cur_index = 0;
  // Another favourite's playing entry stays the playing one.
  if (play_scj_ == show_scj_) play_scj_ = -1;
}

void SlotTable::SwapRows(int32_t t) {
  Favourite* f = shown();
  if (!f || !f->Has(t)) return;
  const int32_t s = f->FirstSelected();
  if (s < 0 || s == t) return;
  // Both are read before cur_index changes; testing afterwards would move it to t and straight
  // back to s. The current mark thus follows its entry to the new row.
  const bool s_current = s == f->cur_index;
  const bool t_current = t == f->cur_index;
  std::swap(f->path_list[s], f->path_list[t]);
  std::swap(f->name_list[s], f->name_list[t]);
  std::swap(f->time_list[s], f->time_list[t]);
  f->selected[s] = false;
  f->selected[t] = true;
  if (s_current) f->cur_index = t;
  if (t_current) f->cur_index = s;
}

void SlotTable::SelectAll(bool on) {
  if (Favourite* f = shown()) f->selected.assign(f->selected.size(), on);
}

void SlotTable::InvertSelection() {
  if (Favourite* f = shown()) f->selected.flip();
}

void SlotTable::SelectOnly(int32_t row) {
  Favourite* f = shown();
  if (!f) return;
  f->selected.assign(f->selected.size(), false);
  // A row that does not exist leaves nothing selected.
  if (f->Has(row)) f->selected[row] = true;
}

void SlotTable::MakeFirstCurrent() {
  Favourite* f = shown();
  if (!f) return;
  f->cur_index = 0;
  play_scj_ = show_scj_;
}

// ---- what plays ----

std::optional<std::string> SlotTable::PlaySelected() {
  Favourite* f = shown();
  if (!f) return std::nullopt;
  const int32_t r = f->FirstSelected();
  if (r < 0) return std::nullopt;
  play_scj_ = show_scj_;
  f->cur_index = r;
  drag_flag = false;
  return f->path_list[r];
}

std::optional<PlayRequest> SlotTable::PlayCommand(bool paused) {
  drag_flag = false;
  // While paused, HM_PLAY goes out without a path, whatever is selected.
  if (paused) return PlayRequest{host::HM_PLAY, {}};
  Favourite* f = shown();
  if (!f) return std::nullopt;
  // A selected row goes before the current one, and PlaySelected then makes it current. Its result
  // can be dereferenced because a shown favourite and a selection were just found.
  if (f->FirstSelected() >= 0) return PlayRequest{host::HM_PLAY_PATH, *PlaySelected()};
  if (!f->Has(f->cur_index)) return std::nullopt;
  play_scj_ = show_scj_;
  return PlayRequest{host::HM_PLAY_PATH, f->path_list[f->cur_index]};
}

std::optional<std::string> SlotTable::Step(bool shuffle, int direction) {
  Favourite* f = shown();
  if (!f) return std::nullopt;
  // The playing mark moves to the shown favourite even when it is empty: then no row shows as
  // playing. Everything else counts in the shown favourite, whose entry is the one sent.
  play_scj_ = show_scj_;
  const int32_t n = f->count();
  if (n == 0) return std::nullopt;
  if (shuffle) {
    // Any of the n entries, the current one included.
    f->cur_index = static_cast<int32_t>(random_->Draw(static_cast<uint32_t>(n)));
  } else if (direction > 0) {
    f->cur_index = f->cur_index < n - 1 ? f->cur_index + 1 : 0;
  } else {
    f->cur_index = f->cur_index > 0 ? f->cur_index - 1 : n - 1;
  }
  // A stored index may lie far past the rows: stepping back from 50 in a list of 3 gives 49, which
  // falls back to the first row.
  if (!f->Has(f->cur_index)) f->cur_index = 0;
  return f->path_list[f->cur_index];
}

std::optional<std::string> SlotTable::NextEntry(bool shuffle) { return Step(shuffle, 1); }
std::optional<std::string> SlotTable::PrevEntry(bool shuffle) { return Step(shuffle, -1); }

int32_t SlotTable::PlayingRow() const {
  const Favourite* f = At(play_scj_);
  return f && f->Has(f->cur_index) ? f->cur_index : -1;
}

bool SlotTable::StoreLength(std::string_view length_text) {
  const int32_t row = PlayingRow();
  // Returns true only when the stored text changed. A "000:00" never replaces a length already
  // known.
  if (row < 0 || length_text == "000:00") return false;
  std::string& time = At(play_scj_)->time_list[row];
  if (time == length_text) return false;
  time = length_text;
  return true;
}

std::optional<std::string> SlotTable::PlayingName() const {
  const int32_t row = PlayingRow();
  if (row < 0) return std::nullopt;
  return At(play_scj_)->name_list[row];
}

const std::string& SlotTable::SelectedPath() const {
  // Static, because the method returns a reference that must outlive the call. A reference to a
  // real path holds only until the list changes.
  static const std::string kEmpty;
  const Favourite* f = shown();
  const int32_t r = f ? f->FirstSelected() : -1;
  return r < 0 ? kEmpty : f->path_list[r];
}

// Keeps cur_index on its entry after a drop, with the row counts from before and after it. Row 2
// with counts 5 and 6 gives position 2, so a current row of 3 becomes 4 while 1 stays.
void SlotTable::AfterDrop(int32_t row, int32_t before, int32_t after) {
  Favourite* f = shown();
  if (!f || row < 0 || after <= before) return;
  // The found row has moved down by what was inserted in front of it.
  const int32_t position = row + (after - before) - 1;
  // A stored index past the rows (a list file may hold any) names no entry: it stays.
  if (f->cur_index >= position && f->cur_index < before) f->cur_index += after - before;
}

}  // namespace playlist_logic
