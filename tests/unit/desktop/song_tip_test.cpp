// The tray tip names the loaded song and fits the system's 63 bytes without splitting a
// double-byte character.
#include "shell/desktop/song_tip.h"

#include <gtest/gtest.h>

namespace {

// GBK's lead bytes, as the Chinese code page has them.
bool GbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

TEST(SongTip, NamesTheSongOrKeepsTheIdleTip) {
  EXPECT_EQ(desktop::SongTip("Song", "idle"), "Song - Sonarelle");
  EXPECT_EQ(desktop::SongTip("", "idle"), "idle");
}

TEST(SongTip, CutsAtCharacterBoundaries) {
  // "晴天" in GBK is C7 E7 CC EC.
  const std::string sunny = "\xC7\xE7\xCC\xEC";
  EXPECT_EQ(desktop::CutTip("a" + sunny, 4, GbkLead), "a\xC7\xE7");
  EXPECT_EQ(desktop::CutTip("a" + sunny, 5, GbkLead), "a" + sunny);
  EXPECT_EQ(desktop::CutTip(std::string(70, 'x'), 63, GbkLead), std::string(63, 'x'));
  EXPECT_EQ(desktop::CutTip("ab\xC7", 63, GbkLead), "ab\xC7");  // a lone last lead byte
  EXPECT_EQ(desktop::CutTip("", 63, GbkLead), "");
}

}  // namespace
