/*
 * Tabulates the timer interval: while playing, a positive skin interval is held between 10 and
 * 1000 ms; not playing, zero or negative gives 0.
 */
#include "shell/playback/vis_pacing.h"

#include <gtest/gtest.h>

namespace {

TEST(VisPacing, FramesOnlyWhilePlayingAndWanted) {
  struct Case { int32_t skin_ms; bool playing; int timer_ms; } cases[] = {
      {33, true, 33},   {33, false, 0}, {0, true, 0},       {-5, true, 0},
      {1, true, 10},    {10, true, 10}, {5000, true, 1000}, {1000, true, 1000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::VisTimerMs(c.skin_ms, c.playing), c.timer_ms) << c.skin_ms << " " << c.playing;
}

}  // namespace
