/*
 * Checks the playlist's stepping, shuffling, inserting and length storing, along with the random
 * generator that shuffle draws from. The list is built on a ShuffleRandom and tracks the playing
 * entry apart from the entries shown, so clearing the list can leave a playing entry that is no
 * longer in it. Several tests depend on the calls made before them, since each step moves the
 * current entry.
 */
#include "skinplugin/mainwindow/interim_playlist.h"

#include <gtest/gtest.h>

#include <set>

#include "common/host_protocol.h"

namespace main_logic {
namespace {

// Four entries a..d, inserted as the shell does for dropped files (clear, then append).
struct FourEntries : ::testing::Test {
  // Has to be declared before list, which is constructed from it.
  ShuffleRandom random;
  InterimPlaylist list{random};
  void SetUp() override {
    // The true flag empties the list and makes this entry the playing one; the others are appended
    // with false, so every test starts on a.mp3.
    list.Insert("a.mp3", "A", true, 0);
    for (const char* p : {"b.mp3", "c.mp3", "d.mp3"}) {
      list.Insert(p, std::string(1, static_cast<char>(p[0] - 32)), false, list.ShownCount());
    }
  }
};

TEST_F(FourEntries, NextWrapsFromTheLastToTheFirstAndPreviousTheOtherWay) {
  std::vector<std::string> next;
  for (int i = 0; i < 5; ++i) next.push_back(list.NextEntry(false).value_or("none"));
  EXPECT_EQ(next, (std::vector<std::string>{"b.mp3", "c.mp3", "d.mp3", "a.mp3", "b.mp3"}));
  EXPECT_EQ(list.PrevEntry(false), "a.mp3");
  EXPECT_EQ(list.PrevEntry(false), "d.mp3") << "previous on the first plays the fourth";
}

TEST_F(FourEntries, ShuffleNeverDrawsTheLastEntry) {
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(list.NextEntry(true).value_or("none"));
  // The fourth entry stays out of reach in both directions. The 200 draws cannot give a chance
  // failure, because a new generator repeats the same sequence.
  EXPECT_EQ(drawn, (std::set<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
  for (int i = 0; i < 50; ++i) EXPECT_NE(list.PrevEntry(true), "d.mp3");
}

TEST(ShuffleRandom, EveryRunDrawsTheSameOrder) {
  ShuffleRandom first, second;
  std::vector<uint32_t> a, b;
  for (int i = 0; i < 20; ++i) {
    a.push_back(first.Draw(7));
    b.push_back(second.Draw(7));
  }
  EXPECT_EQ(a, b);
  EXPECT_GT(std::set<uint32_t>(a.begin(), a.end()).size(), 3u) << "it does vary";
  // The generator's first steps: seed 1, then 134775814; draws from 2^31 values show them.
  ShuffleRandom third;
  EXPECT_EQ(third.Draw(0x80000000u), 0u);         // 1 / 2
  EXPECT_EQ(third.Draw(0x80000000u), 67387907u);  // 134775814 / 2
}

TEST(ShuffleRandom, OneEntryAlwaysReplaysIt) {
  ShuffleRandom random;
  InterimPlaylist list(random);
  list.Insert("only.mp3", "Only", true, 0);
  // Leaving out the last entry must not apply here, where the only entry is also the last.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.NextEntry(true), "only.mp3");
}

TEST_F(FourEntries, PlayReplaysTheCurrentEntryAndOnlyResumesWhilePaused) {
  list.NextEntry(false);
  EXPECT_EQ(list.PlayCommand(false), (PlayRequest{host::HM_PLAY_PATH, "b.mp3"}));
  // Resuming needs no path, so it also works on an empty list.
  EXPECT_EQ(list.PlayCommand(true), (PlayRequest{host::HM_PLAY, ""}));
  EXPECT_EQ(list.PlayingName(), "B");
}

TEST(InterimPlaylist, AnEmptyListSendsNothingButResumeWhilePaused) {
  ShuffleRandom random;
  InterimPlaylist list(random);
  EXPECT_FALSE(list.PlayCommand(false));
  EXPECT_EQ(list.PlayCommand(true), (PlayRequest{host::HM_PLAY, ""}));
  EXPECT_FALSE(list.NextEntry(false));
  EXPECT_FALSE(list.PrevEntry(true));
  EXPECT_FALSE(list.PlayingName());
}

TEST(InterimPlaylist, InsertPlacesEntriesAndIgnoresPositionsBeyondTheEnd) {
  ShuffleRandom random;
  InterimPlaylist list(random);
  list.Insert("b.mp3", "B", false, 0);
  list.Insert("a.mp3", "A", false, 0);
  // Position 5 is beyond the two entries and is dropped. Position 2 on the next line equals the
  // count, so it appends.
  list.Insert("x.mp3", "X", false, 5);
  list.Insert("c.mp3", "C", false, 2);
  ASSERT_EQ(list.ShownCount(), 3);
  EXPECT_EQ(list.entries()[0].path, "a.mp3");
  EXPECT_EQ(list.entries()[2].path, "c.mp3");
  EXPECT_FALSE(list.PlayingName()) << "nothing was played from this list yet";
  list.Insert("n.mp3", "N", true, 0);
  EXPECT_EQ(list.ShownCount(), 1);
  EXPECT_EQ(list.PlayingName(), "N") << "a cleared list holds the playing entry";
}

TEST_F(FourEntries, LengthGoesToThePlayingEntryOnly) {
  list.StoreLength("003:45");
  EXPECT_EQ(list.entries()[0].length, "003:45");
  list.ClearShown();
  list.Insert("e.mp3", "E", false, 0);
  // e.mp3 was inserted without becoming the playing entry, so this length must not reach it until
  // MakeFirstCurrent ties the two together.
  list.StoreLength("001:00");
  EXPECT_EQ(list.entries()[0].length, "") << "the emptied list no longer holds the playing entry";
  list.MakeFirstCurrent();
  list.StoreLength("001:00");
  EXPECT_EQ(list.entries()[0].length, "001:00");
  EXPECT_EQ(list.PlayingName(), "E");
}

}  // namespace
}  // namespace main_logic
