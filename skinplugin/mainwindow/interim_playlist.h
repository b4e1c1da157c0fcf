// The playlist as far as the main window can use it before the playlist window exists: one
// list of entries (path, display name, length) with a current entry and nothing drawn. It
// follows the playlist model's rules for a single list - play the current entry, next and
// previous with wrap-around, the shuffle draw that never picks the last entry - so the main
// window's transport buttons, dropped files and title already work end to end. The shell fills
// it through insert_file. The playlist window replaces it behind PlaylistLink.
//
// Ownership: the library owns it (and the ShuffleRandom it draws from). UI thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "skinplugin/mainwindow/playlist_link.h"

namespace main_logic {

// The playlist's random source: seed := seed × 134775813 + 1 (mod 2^32), and a draw from m
// values is the high half of m × seed. Seeded 0 at library load and never again, so every run
// shuffles in the same order.
class ShuffleRandom {
 public:
  uint32_t Draw(uint32_t m);

 private:
  uint32_t seed_ = 0;
};

struct PlaylistEntry {
  std::string path;
  std::string name;
  std::string length;  // empty until the shell reports it
};

class InterimPlaylist : public PlaylistLink {
 public:
  explicit InterimPlaylist(ShuffleRandom& random) : random_(random) {}

  // insert_file: entry at `index` (0..count; beyond inserts nothing); `clear` empties the list
  // first and makes it the playing list with the first entry current.
  void Insert(std::string path, std::string name, bool clear, int32_t index);

  const std::vector<PlaylistEntry>& entries() const { return entries_; }
  int32_t current() const { return current_; }

  std::optional<PlayRequest> PlayCommand(bool paused) override;
  std::optional<std::string> NextEntry(bool shuffle) override;
  std::optional<std::string> PrevEntry(bool shuffle) override;
  void StoreLength(std::string_view length_text) override;
  std::optional<std::string> PlayingName() const override;
  int32_t ShownCount() const override { return static_cast<int32_t>(entries_.size()); }
  void ClearShown() override;
  void MakeFirstCurrent() override;
  // No playlist window yet: nothing to draw.
  void ShowTimeDigits(const TimeDigits&) override {}
  void HideTimeDigits() override {}
  void BlinkTimeDigits(const BlinkStep&) override {}
  void RefreshLabels() override {}

 private:
  bool CurrentValid() const {
    return current_ >= 0 && current_ < static_cast<int32_t>(entries_.size());
  }
  std::optional<std::string> Step(bool shuffle, int32_t direction);

  ShuffleRandom& random_;
  std::vector<PlaylistEntry> entries_;
  int32_t current_ = 0;
  bool holds_playing_ = false;  // this list holds the playing entry
};

}  // namespace main_logic
