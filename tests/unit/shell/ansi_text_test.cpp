// Path and text rules over code page 936 text: a trail byte that looks like "\" or an ASCII
// letter belongs to its Chinese character. Under code page 1252 the same bytes are letters of
// their own.
#include <gtest/gtest.h>

#include "shell/core/ansi_text.h"

namespace {

// GBK: bytes 0x81 to 0xFE start a two-byte character.
text::LeadByteSet Gbk() {
  text::LeadByteSet set{};
  for (int c = 0x81; c <= 0xFE; ++c) set[c] = true;
  return set;
}

class AnsiText : public ::testing::Test {
 protected:
  void SetUp() override { text::SetLeadBytes(Gbk()); }
  void TearDown() override { text::SetLeadBytes({}); }
};

// A GBK character whose second byte is 0x5C, the code of "\".
constexpr char kTrailBackslash[] = "\x95\x5C";

TEST_F(AnsiText, TrailByteBackslashIsNotAPathDelimiter) {
  const std::string folder = std::string("D:\\skins") + kTrailBackslash;
  EXPECT_FALSE(text::EndsWithBackslash(folder));
  EXPECT_EQ(text::WithBackslash(folder), folder + "\\");
  EXPECT_EQ(text::WithBackslash("D:\\skins\\"), "D:\\skins\\");
  EXPECT_EQ(text::WithBackslash(""), "\\");
  const std::string file = std::string("C:\\dir\\") + kTrailBackslash + "ab.dll";
  EXPECT_EQ(text::FileNameOf(file), std::string(kTrailBackslash) + "ab.dll");
  EXPECT_EQ(text::FolderOf(file), "C:\\dir\\");
}

TEST_F(AnsiText, LowerTouchesAsciiLettersOnly) {
  // 0x81 0x41 is one character whose trail byte is the code of "A".
  EXPECT_EQ(text::Lower("AbC.DLL\x81\x41Z"), "abc.dll\x81\x41z");
}

TEST_F(AnsiText, TrimDropsSpacesAndControlCharacters) {
  EXPECT_EQ(text::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(text::Trim("   "), "");
}

struct ExtCase {
  const char* name;
  const char* ext;
};

TEST_F(AnsiText, ExtensionOfAFileName) {
  const ExtCase cases[] = {
      {"a.DLL", ".DLL"}, {"x.dll.bak", ".bak"}, {"noext", ""}, {"dir.d\\noext", ""},
      {".dll", ".dll"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ExtensionOf(c.name), c.ext) << c.name;
}

// Western code page 1252 has no lead bytes: "é" is 0xE9, which GBK would take for the start
// of a character swallowing the "\" after it.
struct WesternCase {
  const char* path;
  const char* folder;
  const char* file;
};

TEST(AnsiTextWestern, LatinOneNamesSplitAtEveryBackslash) {
  text::SetLeadBytes({});
  const WesternCase cases[] = {
      {"C:\\Caf\xE9\\Plugins\\a.dll", "C:\\Caf\xE9\\Plugins\\", "a.dll"},
      {"C:\\Caf\xE9\\Sonarelle.exe", "C:\\Caf\xE9\\", "Sonarelle.exe"},
      {"D:\\M\xFCsik\\\xC4\xD6.dll", "D:\\M\xFCsik\\", "\xC4\xD6.dll"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(text::FileNameOf(c.path), c.file) << c.path;
  }
  EXPECT_TRUE(text::EndsWithBackslash("C:\\Caf\xE9\\"));
  EXPECT_EQ(text::WithBackslash("C:\\Caf\xE9\\"), "C:\\Caf\xE9\\");
  EXPECT_EQ(text::Lower("CAF\xC9.DLL"), "caf\xC9.dll");
}

}  // namespace
