// The now-playing text a streaming program shows, and when it is written again.
#include <gtest/gtest.h>

#include "plugins/tool/now_playing.h"

namespace {

TEST(NowPlaying, TextHasTitleTimesStateAndFile) {
  struct Row { quor::PlayerReport r; const char* text; } rows[] = {
      {{"Band - Song", "C:\\m\\a.mp3", "001:02", "003:45", 1}, "Band - Song\r\n001:02 / 003:45\r\nplaying\r\nC:\\m\\a.mp3\r\n"},
      {{"Song", "C:\\a.wav", "", "", 3}, "Song\r\n\r\nstopped\r\nC:\\a.wav\r\n"},
      {{"\xE5\xA4\x9C\xE6\x9B\xB2", "x", "000:00", "000:00", 2}, "\xE5\xA4\x9C\xE6\x9B\xB2\r\n000:00 / 000:00\r\npaused\r\nx\r\n"},
  };
  for (const auto& row : rows) EXPECT_EQ(quor::NowPlayingText(row.r), row.text);
}

TEST(NowPlaying, WrittenOnlyWhenTheTextChanges) {
  quor::ChangeFilter f;
  EXPECT_TRUE(f.Changed("a"));  // nothing written yet
  f.Written("a");
  EXPECT_FALSE(f.Changed("a"));
  EXPECT_TRUE(f.Changed("b"));
  f.Forget();  // a new file path: write again
  EXPECT_TRUE(f.Changed("a"));
}

}  // namespace
