/*
 * Exercises the table of favourites without a window or a player: slots and names, adding,
 * deleting and reordering entries, and choosing what to play. The shown favourite and the playing
 * one are kept apart, and many tests make them differ, since edits go to the shown one while title
 * and length belong to the playing one. cur_index must follow its entry whenever rows move.
 * Requests to play come back as values, with an empty optional where there is nothing to send.
 */
#include "skinplugin/playlist/playlist_model.h"

#include <gtest/gtest.h>

#include <set>

#include "common/host_protocol.h"

namespace playlist_logic {
namespace {

// A table with the three default favourites; `n` entries e0..e(n-1) in the first (shown) one.
struct Table : ::testing::Test {
  // Must stand before table, which is built from it: members are initialised in the order they are
  // declared.
  ShuffleRandom random;
  SlotTable table{random};
  // The first entry goes in with the clear flag, which also makes the shown favourite the playing
  // one with row 0 current. The later entries are only appended.
  void Fill(int n) {
    for (const char* title : kDefaultFavourites) table.AddFavourite(title);
    for (int i = 0; i < n; ++i)
      table.AddEntry("e" + std::to_string(i) + ".mp3", "E" + std::to_string(i), i == 0);
  }
  Favourite& shown() { return *table.shown(); }
  // Adds to the selection without clearing it. The rows must exist, because the index is not
  // checked.
  void Select(std::initializer_list<int> rows) {
    for (int r : rows) shown().selected[r] = true;
  }
};

TEST_F(Table, SlotsComeFromOneAndFreedSlotsAreReusedFirstInFirstOut) {
  Fill(0);
  EXPECT_EQ(table.order(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(table.show_scj(), 1);
  table.DeleteFavourite(2);
  table.DeleteFavourite(1);
  EXPECT_EQ(table.free_slots(), (std::deque<std::string>{"2", "1"}));
  EXPECT_EQ(table.AddFavourite("x"), 2);
  EXPECT_EQ(table.AddFavourite("y"), 1);
  EXPECT_EQ(table.AddFavourite("z"), 4);
  EXPECT_EQ(table.At(0), nullptr) << "slot 0 is never used";
}

// Blanks around a title do not hide its number, so the padded title still takes 1. The lowest gap
// is filled first: with 1 and 3 taken comes 2, then 4.
TEST_F(Table, NewFavouritesTakeTheFirstFreeNumber) {
  Fill(0);
  EXPECT_EQ(table.NewFavouriteName(), "我的音乐1");
  table.AddFavourite(" 我的音乐1 ");
  table.AddFavourite("我的音乐3");
  EXPECT_EQ(table.NewFavouriteName(), "我的音乐2");
  table.AddFavourite(table.NewFavouriteName());
  EXPECT_EQ(table.NewFavouriteName(), "我的音乐4");
}

// Slot 0 stays unused, so the slots run from 1 to kSlots - 1. A full table answers -1 and its
// order stays as it was.
TEST_F(Table, NoMoreThan9999Favourites) {
  for (int i = 1; i < SlotTable::kSlots; ++i) ASSERT_EQ(table.AddFavourite("f"), i);
  EXPECT_EQ(table.AddFavourite("one too many"), -1);
  EXPECT_EQ(table.order().size(), 9999u);
}

TEST_F(Table, AddWithClearOnTenEntriesLeavesOneCurrentAndPlaying) {
  Fill(10);
  table.Show(2);
  table.AddEntry("x", "X", false);
  table.Show(1);
  shown().cur_index = 7;
  // The clear must also reset cur_index: 7 would point past the single row that is left.
  EXPECT_TRUE(table.AddEntry("new.mp3", "New", true));
  EXPECT_EQ(shown().path_list, std::vector<std::string>{"new.mp3"});
  EXPECT_EQ(shown().time_list, std::vector<std::string>{""});
  EXPECT_EQ(shown().cur_index, 0);
  EXPECT_EQ(table.play_scj(), 1);
  EXPECT_FALSE(table.AddEntry("more.mp3", "More", false)) << "only a clear resets the length";
}

// A position equal to the row count appends, as 4 does with four rows; 6 with five rows is
// dropped. cur_index stays 1 and so now means in.mp3 instead of e1.mp3, until the caller corrects
// it.
TEST_F(Table, InsertPlacesAtThePositionAndIgnoresOneBeyondTheRows) {
  Fill(3);
  shown().cur_index = 1;
  table.InsertEntry("in.mp3", "In", false, 1);
  table.InsertEntry("end.mp3", "End", false, 4);
  table.InsertEntry("far.mp3", "Far", false, 6);
  EXPECT_EQ(shown().path_list,
            (std::vector<std::string>{"e0.mp3", "in.mp3", "e1.mp3", "e2.mp3", "end.mp3"}));
  EXPECT_EQ(shown().cur_index, 1) << "the caller moves cur_index";
}

struct DeleteCase {
  const char* what;
  std::vector<int> selected;
  int32_t cur_before;
  std::vector<std::string> left;
  int32_t cur_after;
  bool still_playing;
};

// Each deleted row above the current one moves cur_index up by one: with 2 and 5 gone, 7 becomes 5
// and still means e7.mp3. When the current row itself goes, cur_index stays at 3, now e4.mp3, but
// no row counts as playing.
TEST_F(Table, DeleteSelectedKeepsTheCurrentEntryWhereItCan) {
  const DeleteCase cases[] = {
      {"rows 2 and 5 before current 7", {2, 5}, 7,
       {"e0.mp3", "e1.mp3", "e3.mp3", "e4.mp3", "e6.mp3", "e7.mp3", "e8.mp3", "e9.mp3"}, 5, true},
      {"the current row itself", {3}, 3,
       {"e0.mp3", "e1.mp3", "e2.mp3", "e4.mp3", "e5.mp3", "e6.mp3", "e7.mp3", "e8.mp3", "e9.mp3"}, 3,
       false},
      {"rows after current", {8, 9}, 1,
       {"e0.mp3", "e1.mp3", "e2.mp3", "e3.mp3", "e4.mp3", "e5.mp3", "e6.mp3", "e7.mp3"}, 1, true},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh table, as Fill adds three more favourites every time.
    table = SlotTable(random);
    Fill(10);
    shown().cur_index = c.cur_before;
    for (int r : c.selected) shown().selected[r] = true;
    table.DeleteSelected();
    EXPECT_EQ(shown().path_list, c.left);
    EXPECT_EQ(shown().name_list.size(), c.left.size());
    EXPECT_EQ(shown().time_list.size(), c.left.size());
    EXPECT_EQ(shown().cur_index, c.cur_after);
    EXPECT_EQ(table.PlayingRow() >= 0, c.still_playing);
  }
}

TEST_F(Table, CropKeepsTheSelectedRowsAndDeleteAllEmpties) {
  Fill(5);
  shown().cur_index = 4;
  Select({1, 4});
  table.DeleteUnselected();
  EXPECT_EQ(shown().path_list, (std::vector<std::string>{"e1.mp3", "e4.mp3"}));
  EXPECT_EQ(shown().selected, (std::vector<bool>{true, true}));
  EXPECT_EQ(shown().cur_index, 1);
  table.DeleteAll();
  EXPECT_EQ(shown().count(), 0);
  EXPECT_EQ(shown().cur_index, 0);
  EXPECT_EQ(table.play_scj(), -1);
}

// Deleting in a favourite that does not hold the playing entry leaves that entry playing.
TEST_F(Table, DeletingInAnotherFavouriteKeepsThePlayingEntry) {
  Fill(3);
  shown().cur_index = 1;
  table.Show(2);
  for (int i = 0; i < 3; ++i) table.AddEntry("o", "O", false);
  // Both favourites have row 1 current, so code that mixed up the shown and the playing one would
  // take this deletion for that of the playing entry.
  table.shown()->cur_index = 1;
  table.shown()->selected[1] = true;
  table.DeleteSelected();
  EXPECT_EQ(table.PlayingName(), "E1");
  table.DeleteAll();
  EXPECT_EQ(table.PlayingName(), "E1");
  EXPECT_EQ(table.play_scj(), 1);
}

// The argument is the target row; the other row is the selected one. The two change places and
// nothing between them shifts: SwapRows(0) turns e0 e2 e3 e1 into e1 e2 e3 e0. Selection and
// cur_index go along with the entry.
TEST_F(Table, SwapRowsCarriesTheSelectedEntryAndTheCurrentMark) {
  Fill(4);
  shown().cur_index = 1;
  Select({1});
  table.SwapRows(2);  // drag the current entry down one row, then another
  table.SwapRows(3);
  EXPECT_EQ(shown().path_list, (std::vector<std::string>{"e0.mp3", "e2.mp3", "e3.mp3", "e1.mp3"}));
  EXPECT_EQ(shown().selected, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(shown().cur_index, 3);
  table.SwapRows(0);  // over the first row: the first comes down to the selected one's place
  EXPECT_EQ(shown().path_list, (std::vector<std::string>{"e1.mp3", "e2.mp3", "e3.mp3", "e0.mp3"}));
  EXPECT_EQ(shown().cur_index, 0);
  table.SwapRows(7);  // no row there
  table.SwapRows(0);  // the selected row itself
  EXPECT_EQ(shown().path_list, (std::vector<std::string>{"e1.mp3", "e2.mp3", "e3.mp3", "e0.mp3"}));
}

// Here the playing entry is the one pushed away, from row 2 to row 0, and cur_index must go with
// it. Otherwise the next entry would not be e1.mp3.
TEST_F(Table, SwapOntoThePlayingRowTakesThePlayingMarkAlong) {
  Fill(4);
  shown().cur_index = 2;
  Select({0});
  table.SwapRows(2);  // the selected first entry dragged onto the one playing
  EXPECT_EQ(shown().path_list, (std::vector<std::string>{"e2.mp3", "e1.mp3", "e0.mp3", "e3.mp3"}));
  EXPECT_EQ(table.PlayingRow(), 0);
  EXPECT_EQ(table.NextEntry(false), "e1.mp3");
}

// Each call also moves cur_index, so the second PrevEntry starts from the row the first one
// reached.
TEST_F(Table, NextWrapsToTheFirstAndPreviousToTheLast) {
  Fill(4);
  shown().cur_index = 3;
  EXPECT_EQ(table.NextEntry(false), "e0.mp3");
  EXPECT_EQ(table.PrevEntry(false), "e3.mp3");
  EXPECT_EQ(table.PrevEntry(false), "e2.mp3");
  EXPECT_EQ(table.play_scj(), 1);
}

// NextEntry works on the shown favourite, not the playing one. Merely showing another favourite
// keeps the playing title; it is this call on an empty one that ends it.
TEST_F(Table, NextOnAnEmptyShownFavouriteSendsNothingAndNothingShowsAsPlaying) {
  Fill(4);
  table.Show(2);
  EXPECT_EQ(table.NextEntry(false), std::nullopt);
  EXPECT_EQ(table.PlayingRow(), -1);
  EXPECT_EQ(table.PlayingName(), std::nullopt);
}

// A fresh generator starts from seed 0, so the 200 draws are the same in every run. A call that
// returned nothing would put "none" into the set and fail the comparison.
TEST_F(Table, ShuffleReachesEveryEntryIncludingTheLast) {
  Fill(4);
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(table.NextEntry(true).value_or("none"));
  EXPECT_EQ(drawn, (std::set<std::string>{"e0.mp3", "e1.mp3", "e2.mp3", "e3.mp3"}));
  std::set<std::string> back;
  for (int i = 0; i < 200; ++i) back.insert(table.PrevEntry(true).value_or("none"));
  EXPECT_EQ(back.count("e3.mp3"), 1u);
}

TEST_F(Table, ShuffleWithOneEntryReplaysIt) {
  Fill(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table.NextEntry(true), "e0.mp3");
}

TEST(ShuffleRandom, TheSameSeedGivesTheSameOrderAndAnotherSeedAnother) {
  auto order = [](uint32_t seed) {
    ShuffleRandom r;
    r.Seed(seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(r.Draw(10));
    return out;
  };
  EXPECT_EQ(order(12345), order(12345));
  EXPECT_NE(order(12345), order(54321));
  // The generator's steps from seed 0: 1, then 134775814; draws from 2^31 values show them.
  ShuffleRandom r;
  // With a range of 2^31 a draw is half the generator's value, rounded down: 1 gives 0, and
  // 134775814 gives 67387907.
  EXPECT_EQ(r.Draw(0x80000000u), 0u);
  EXPECT_EQ(r.Draw(0x80000000u), 67387907u);
}

// Resuming sends no path and leaves both the selection and cur_index alone, even though row 2 is
// selected.
TEST_F(Table, PlayCommandWhilePausedOnlyResumes) {
  Fill(4);
  Select({2});
  EXPECT_EQ(table.PlayCommand(true), (PlayRequest{host::HM_PLAY, {}}));
  EXPECT_EQ(shown().cur_index, 0);
  EXPECT_EQ(shown().selected[2], true);
}

// A selected row wins over the current one and becomes current, and drag_flag is cleared along the
// way. An empty favourite gives no request.
TEST_F(Table, PlayCommandPlaysTheSelectedRowElseReplaysTheCurrent) {
  Fill(4);
  shown().cur_index = 1;
  EXPECT_EQ(table.PlayCommand(false), (PlayRequest{host::HM_PLAY_PATH, "e1.mp3"}));
  Select({3});
  table.drag_flag = true;
  EXPECT_EQ(table.PlayCommand(false), (PlayRequest{host::HM_PLAY_PATH, "e3.mp3"}));
  EXPECT_EQ(shown().cur_index, 3);
  EXPECT_FALSE(table.drag_flag);
  table.DeleteAll();
  EXPECT_EQ(table.PlayCommand(false), std::nullopt);
}

TEST_F(Table, PlaySelectedNeedsASelectedRow) {
  Fill(3);
  EXPECT_EQ(table.PlaySelected(), std::nullopt);
  EXPECT_EQ(table.SelectedPath(), "");
  Select({1, 2});
  // With several rows selected, the first one counts.
  EXPECT_EQ(table.SelectedPath(), "e1.mp3");
  EXPECT_EQ(table.PlaySelected(), "e1.mp3");
  EXPECT_EQ(shown().cur_index, 1);
}

// With another favourite shown, the length and the title belong to the playing favourite's
// own current entry, not to the row number of the shown one.
TEST_F(Table, LengthAndTitleFollowThePlayingFavouritesOwnCurrentEntry) {
  Fill(4);
  shown().cur_index = 2;
  table.Show(2);
  for (int i = 0; i < 3; ++i) table.AddEntry("o" + std::to_string(i), "O" + std::to_string(i), false);
  table.shown()->cur_index = 0;
  // True means the stored time changed. The same time again gives false, and 000:00 is refused and
  // does not overwrite the time already there.
  EXPECT_TRUE(table.StoreLength("003:45"));
  EXPECT_FALSE(table.StoreLength("003:45"));
  EXPECT_FALSE(table.StoreLength("000:00"));
  EXPECT_EQ(table.At(1)->time_list, (std::vector<std::string>{"", "", "003:45", ""}));
  EXPECT_EQ(table.At(2)->time_list, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(table.PlayingName(), "E2");
}

struct DropCase {
  const char* what;
  int32_t row;  // -1: below the last row
  int32_t cur_before;
  std::vector<std::string> paths;
  int32_t cur_after;
};

// Three files dropped: the window sends each with the found row's index at that moment, so
// they keep their order; the current entry moves down when it was at or after the drop.
TEST_F(Table, DroppedFilesLandAtTheRowAndMoveTheCurrentEntry) {
  const DropCase cases[] = {
      {"onto row 4, current 6", 4, 6,
       {"e0.mp3", "e1.mp3", "e2.mp3", "e3.mp3", "x.mp3", "y.mp3", "z.mp3", "e4.mp3", "e5.mp3",
        "e6.mp3"}, 9},
      {"onto row 4, current 4", 4, 4,
       {"e0.mp3", "e1.mp3", "e2.mp3", "e3.mp3", "x.mp3", "y.mp3", "z.mp3", "e4.mp3", "e5.mp3",
        "e6.mp3"}, 7},
      {"onto row 8... of seven: below", -1, 6,
       {"e0.mp3", "e1.mp3", "e2.mp3", "e3.mp3", "e4.mp3", "e5.mp3", "e6.mp3", "x.mp3", "y.mp3",
        "z.mp3"}, 6},
  };
  // Row goes up after each file, or the files would land in reverse order. Each insert at or above
  // the current entry moves it by one: from 4, the inserts at 4, 5 and 6 take it to 5, 6 and 7.
  // Below the last row, the count before the insert is the position.
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    table = SlotTable(random);
    Fill(7);
    shown().cur_index = c.cur_before;
    int32_t row = c.row;
    for (const char* p : {"x.mp3", "y.mp3", "z.mp3"}) {
      const int32_t before = shown().count();
      table.InsertEntry(p, p, false, row < 0 ? before : row);
      table.AfterDrop(row, before, shown().count());
      if (row >= 0) ++row;
    }
    EXPECT_EQ(shown().path_list, c.paths);
    EXPECT_EQ(shown().cur_index, c.cur_after);
  }
  table = SlotTable(random);
  Fill(10);
  shown().cur_index = 6;
  for (int32_t row = 8; row < 11; ++row) {
    table.InsertEntry("x", "x", false, row);
    table.AfterDrop(row, shown().count() - 1, shown().count());
  }
  EXPECT_EQ(shown().cur_index, 6) << "onto row 8 leaves it";
  // A list file may store any index; one past the rows does not move (nor overflow).
  shown().cur_index = INT32_MAX;
  table.InsertEntry("x", "x", false, 0);
  table.AfterDrop(0, shown().count() - 1, shown().count());
  EXPECT_EQ(shown().cur_index, INT32_MAX);
}

// FirstSelected gives -1 once no row is selected.
TEST_F(Table, SelectionMenuCommands) {
  Fill(4);
  Select({0, 2});
  table.InvertSelection();
  EXPECT_EQ(shown().selected, (std::vector<bool>{false, true, false, true}));
  table.SelectAll(true);
  EXPECT_EQ(shown().selected, (std::vector<bool>{true, true, true, true}));
  table.SelectAll(false);
  EXPECT_EQ(shown().FirstSelected(), -1);
}

}  // namespace
}  // namespace playlist_logic
