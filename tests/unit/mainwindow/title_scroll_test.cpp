#include "skinplugin/mainwindow/title_scroll.h"

#include <gtest/gtest.h>

namespace main_logic {
namespace {

constexpr int kPanel = 154;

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

TEST(TitleScroll, LabelsShowForANonBlankTitleWithoutTheStatusLine) {
  EXPECT_TRUE(ScrollLabelsVisible(L"a", false));
  EXPECT_FALSE(ScrollLabelsVisible(L"a", true));
  EXPECT_FALSE(ScrollLabelsVisible(L" \t ", false));
  EXPECT_FALSE(ScrollLabelsVisible(L"", false));
}

TEST(PlaylistLabels, NumberedTitleAndLengthWithoutLeadingZero) {
  EXPECT_EQ(PlaylistTitleLabel(0, L"歌"), L"1. 歌");
  EXPECT_EQ(PlaylistTitleLabel(11, L"x"), L"12. x");
  EXPECT_EQ(PlaylistTimeLabel(L"003:45"), L" 03:45");
  EXPECT_EQ(PlaylistTimeLabel(L"123:45"), L"123:45");
  EXPECT_EQ(PlaylistTimeLabel(L""), L"");
}

}  // namespace
}  // namespace main_logic
