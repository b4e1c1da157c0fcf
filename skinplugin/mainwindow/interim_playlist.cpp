#include "skinplugin/mainwindow/interim_playlist.h"

#include "common/host_protocol.h"

namespace main_logic {

uint32_t ShuffleRandom::Draw(uint32_t m) {
  seed_ = seed_ * 134775813u + 1u;
  return static_cast<uint32_t>((uint64_t{m} * seed_) >> 32);
}

void InterimPlaylist::Insert(std::string path, std::string name, bool clear, int32_t index) {
  if (clear) entries_.clear();
  if (index < 0 || index > static_cast<int32_t>(entries_.size())) return;
  entries_.insert(entries_.begin() + index, {std::move(path), std::move(name), {}});
  if (clear) {
    current_ = 0;
    holds_playing_ = true;
  }
  if (current_ < 0) current_ = 0;
}

std::optional<PlayRequest> InterimPlaylist::PlayCommand(bool paused) {
  if (paused) return PlayRequest{host::HM_PLAY, {}};
  if (!CurrentValid()) return std::nullopt;
  holds_playing_ = true;
  return PlayRequest{host::HM_PLAY_PATH, entries_[current_].path};
}

std::optional<std::string> InterimPlaylist::Step(bool shuffle, int32_t direction) {
  const int32_t n = static_cast<int32_t>(entries_.size());
  // The playing mark moves here even when the list is empty: nothing shows as playing then.
  holds_playing_ = true;
  if (n == 0) return std::nullopt;
  if (shuffle) {
    // n - 1 choices: the last entry is never drawn (with one entry, the draw is 0).
    current_ = static_cast<int32_t>(random_.Draw(static_cast<uint32_t>(n - 1)));
  } else if (direction > 0) {
    current_ = current_ < n - 1 ? current_ + 1 : 0;
  } else {
    current_ = current_ > 0 ? current_ - 1 : n - 1;
  }
  if (!CurrentValid()) current_ = 0;
  return entries_[current_].path;
}

std::optional<std::string> InterimPlaylist::NextEntry(bool shuffle) { return Step(shuffle, 1); }

std::optional<std::string> InterimPlaylist::PrevEntry(bool shuffle) { return Step(shuffle, -1); }

void InterimPlaylist::StoreLength(std::string_view length_text) {
  if (holds_playing_ && CurrentValid()) entries_[current_].length = length_text;
}

std::optional<std::string> InterimPlaylist::PlayingName() const {
  if (!holds_playing_ || !CurrentValid()) return std::nullopt;
  return entries_[current_].name;
}

void InterimPlaylist::ClearShown() {
  entries_.clear();
  current_ = 0;
  holds_playing_ = false;
}

void InterimPlaylist::MakeFirstCurrent() {
  current_ = 0;
  // The first dropped file is about to play: the list holds the playing entry, so the title
  // that get_dis_name asks for is that file's.
  holds_playing_ = true;
}

}  // namespace main_logic
