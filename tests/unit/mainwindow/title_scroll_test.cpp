/*
 * Checks the texts built from a song's title and length, and the pixel arithmetic that scrolls a
 * title through a panel as two copies. ScrollStart gives the left edges of both copies, and
 * ScrollStep moves them by one tick and reports refresh when the cycle is over; the loops here
 * feed each result into the next call. StripFor and StripOffset express the same movement as a
 * panel-wide window sliding over one strip that holds both copies, so the two forms have to agree
 * from tick to tick.
 */
#include "skinplugin/mainwindow/title_scroll.h"

#include <gtest/gtest.h>

namespace main_logic {
namespace {

constexpr int kPanel = 154;

// One leading zero is dropped, but a full three-digit minute count stays whole. An empty title
// still gets its brackets, while an empty or malformed length gives no text at all.
TEST(Title, LengthInFullWidthBracketsWithoutALeadingZero) {
  struct Row {
    const wchar_t* title;
    const wchar_t* length;
    std::optional<std::wstring> expected;
  };
  const Row rows[] = {
      {L"歌曲", L"003:45", L"歌曲（03:45）"},
      {L"歌曲", L"123:45", L"歌曲（123:45）"},
      {L"", L"000:00", L"（00:00）"},
      {L"歌曲", L"x03:45", std::nullopt},
      {L"歌曲", L"", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(TitleWithLength(r.title, r.length), r.expected) << r.length;
}

TEST(Title, GapAppendedFromOnePixelNarrowerThanThePanel) {
  EXPECT_FALSE(NeedsScrollGap(kPanel - 2, kPanel));
  EXPECT_TRUE(NeedsScrollGap(kPanel - 1, kPanel));
  EXPECT_TRUE(NeedsScrollGap(400, kPanel));
  EXPECT_EQ(kScrollGap, L"  *** ");
}

TEST(TitleScroll, NarrowTitleRunsWithItsCopyOnePanelBehind) {
  TitleScroll s = ScrollStart(kPanel);
  EXPECT_EQ(s, (TitleScroll{1, kPanel + 1}));
  int ticks = 0;
  for (;;) {
    const ScrollTick t = ScrollStep(s, 60, kPanel);
    ++ticks;
    // The tick that would bring the copy to 1 returns the start position instead and still counts:
    // 153 moves take the copy from 155 to 2, and tick 154 wraps.
    if (t.refresh) {
      EXPECT_EQ(t.next, ScrollStart(kPanel));
      break;
    }
    EXPECT_EQ(t.next.second - t.next.first, kPanel);
    s = t.next;
    ASSERT_LT(ticks, 1000);
  }
  EXPECT_EQ(ticks, kPanel);  // the copy reaches the start after one panel width
}

TEST(TitleScroll, WideTitleCopyFollowsOnceTheEndIsTenPixelsInside) {
  const int width = 300;
  TitleScroll s = ScrollStart(kPanel);
  int ticks = 0;
  bool copy_moving = false;
  for (;;) {
    const ScrollTick t = ScrollStep(s, width, kPanel);
    ++ticks;
    if (t.refresh) break;
    if (!copy_moving && t.next.second != s.second) {
      copy_moving = true;
      // The first label is at -156 here, so its end is at 144; the copy leaves 155 in this same
      // tick, not in the next one.
      EXPECT_EQ(t.next.first + width, kPanel - 10);
    }
    if (!copy_moving) {
      EXPECT_EQ(t.next.second, kPanel + 1);
    }
    s = t.next;
    ASSERT_LT(ticks, 1000);
  }
  EXPECT_TRUE(copy_moving);
  // The copy starts on tick 157 (first label at -156) and needs 154 moves to reach 1.
  EXPECT_EQ(ticks, (width - kPanel + 10 + 1) + (kPanel - 1));
}

TEST(TitleStrip, HoldsBothCopiesAtTheDistanceTheyRun) {
  struct Row {
    int text_width;
    TitleStrip expected;
  };
  const Row rows[] = {
      {60, {154 + 154, 155}},        // narrow: the copy one panel behind
      {154, {154 + 154, 155}},       // as wide as the panel: still narrow
      {155, {165 + 154, 166}},       // wider: the copy 10 pixels after the end
      {300, {310 + 154, 311}},
  };
  for (const Row& r : rows) {
    const TitleStrip s = StripFor(r.text_width, kPanel);
    EXPECT_EQ(s.width, r.expected.width) << r.text_width;
    EXPECT_EQ(s.second, r.expected.second) << r.text_width;
  }
}

TEST(TitleStrip, OffsetFollowsTheFirstCopyOnlyWhileTheSecondMatches) {
  struct Row {
    TitleScroll labels;
    int text_width;
    std::optional<int> offset;
  };
  // The offset is 1 - first, and the second label must be where the strip puts it: at first = -157
  // the offset is 158 and the copy sits at 311 - 158 = 153. At first = -200 the strip would show
  // the copy at 110, so a label still at 155 matches no window.
  const Row rows[] = {
      {{1, 155}, 60, 0},
      {{-9, 145}, 60, 10},
      {{-152, 2}, 60, 153},
      {{1, 155}, 300, 0},             // the wide copy waits outside the panel
      {{-155, 155}, 300, 156},
      {{-156, 154}, 300, 157},        // it starts at the right edge, still unseen
      {{-157, 153}, 300, 158},
      {{-9, 100}, 60, std::nullopt},  // copies at another distance
      {{-200, 155}, 300, std::nullopt},
      {{5, 159}, 60, std::nullopt},   // right of the start
      {{-400, -246}, 60, std::nullopt},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(StripOffset(r.labels, r.text_width, kPanel), r.offset)
        << r.labels.first << "," << r.labels.second << " width " << r.text_width;
  }
}

TEST(TitleStrip, EveryStepOfACycleIsOneWindowOfTheStrip) {
  // The widths lie on both sides of 154, where the narrow and the wide rules meet.
  for (const int width : {1, 60, 153, 154, 155, 300, 2000}) {
    SCOPED_TRACE(width);
    TitleScroll s = ScrollStart(kPanel);
    for (int tick = 0; tick < 5000; ++tick) {
      ASSERT_EQ(StripOffset(s, width, kPanel), 1 - s.first) << "tick " << tick;
      const ScrollTick t = ScrollStep(s, width, kPanel);
      if (t.refresh) break;
      s = t.next;
    }
  }
}

TEST(TitleScroll, LabelsShowForANonBlankTitleWithoutTheStatusLine) {
  EXPECT_TRUE(ScrollLabelsVisible(L"a", false));
  EXPECT_FALSE(ScrollLabelsVisible(L"a", true));
  EXPECT_FALSE(ScrollLabelsVisible(L" \t ", false));
  EXPECT_FALSE(ScrollLabelsVisible(L"", false));
}

// The index counts from 0 and the label from 1. A leading zero becomes a space, so the time keeps
// its six characters.
TEST(PlaylistLabels, NumberedTitleAndLengthWithoutLeadingZero) {
  EXPECT_EQ(PlaylistTitleLabel(0, L"歌"), L"1. 歌");
  EXPECT_EQ(PlaylistTitleLabel(11, L"x"), L"12. x");
  EXPECT_EQ(PlaylistTimeLabel(L"003:45"), L" 03:45");
  EXPECT_EQ(PlaylistTimeLabel(L"123:45"), L"123:45");
  EXPECT_EQ(PlaylistTimeLabel(L""), L"");
}

}  // namespace
}  // namespace main_logic
