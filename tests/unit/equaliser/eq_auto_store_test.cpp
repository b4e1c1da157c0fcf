#include "skinplugin/equaliser/eq_auto_store.h"

#include <gtest/gtest.h>

namespace equaliser {
namespace {

TEST(EqAutoStore, AHandWrittenStoreIsReadAndWrittenBackByteForByte) {
  const std::string text =
      "0 120 0 0 0 0 0 0 0 0 -120\tC:\\Music\\a.mp3\r\n"
      "-30 10 20 30 40 50 60 70 80 90 100\tD:\\\x83\x5C\\b.flac\r\n"
      "this line is not ours\r\n";
  AutoStore store = AutoStore::Parse(text);
  EXPECT_EQ(store.Serialize(), text);
  const Gains a{0, 120, 0, 0, 0, 0, 0, 0, 0, 0, -120};
  EXPECT_EQ(store.Find("C:\\Music\\a.mp3"), a);
  EXPECT_EQ(store.Find("c:/music/A.MP3"), a);  // as Windows compares paths
  ASSERT_TRUE(store.Find("D:\\\x83\x5C\\b.flac"));
  EXPECT_EQ((*store.Find("D:\\\x83\x5C\\b.flac"))[0], -30);
  // The trail byte 0x5C is part of a character, not a separator to fold.
  EXPECT_FALSE(store.Find("D:\\\x83/\\b.flac"));
  EXPECT_FALSE(store.Find("C:\\Music\\other.mp3"));
  EXPECT_FALSE(store.Find(""));
}

TEST(EqAutoStore, SetReplacesRemoveDeletesAndBadLinesStay) {
  AutoStore store = AutoStore::Parse("1 2 3\tC:\\short.mp3\n0 0 0 0 0 0 0 0 0 0 999\tC:\\big.mp3\n");
  EXPECT_EQ(store.size(), 2u);  // both kept as they were: too few values, out of range
  EXPECT_FALSE(store.Find("C:\\short.mp3"));
  Gains g{};
  g[1] = 500;  // held at +12 dB
  store.Set("C:\\x.mp3", g);
  g[1] = 70;
  store.Set("c:\\X.MP3", g);
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ((*store.Find("C:\\x.mp3"))[1], 70);
  store.Set("C:\\bad\r\nname.mp3", g);  // could not be read back as one line
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ(store.Serialize(),
            "1 2 3\tC:\\short.mp3\r\n"
            "0 0 0 0 0 0 0 0 0 0 999\tC:\\big.mp3\r\n"
            "0 70 0 0 0 0 0 0 0 0 0\tC:\\x.mp3\r\n");
  EXPECT_TRUE(store.Remove("C:/X.mp3"));
  EXPECT_FALSE(store.Remove("C:/X.mp3"));
  EXPECT_EQ(store.size(), 2u);
}

}  // namespace
}  // namespace equaliser
