// Path and text rules over code page 936 text: a trail byte that looks like "\" or an ASCII
// letter belongs to its Chinese character.
#include <gtest/gtest.h>

#include "shell/core/ansi_text.h"

namespace {

// A GBK character whose second byte is 0x5C, the code of "\".
constexpr char kTrailBackslash[] = "\x95\x5C";

TEST(AnsiText, TrailByteBackslashIsNotAPathDelimiter) {
  const std::string folder = std::string("D:\\skins") + kTrailBackslash;
  EXPECT_FALSE(text::EndsWithBackslash(folder));
  EXPECT_EQ(text::WithBackslash(folder), folder + "\\");
  EXPECT_EQ(text::WithBackslash("D:\\skins\\"), "D:\\skins\\");
  EXPECT_EQ(text::WithBackslash(""), "\\");
  const std::string file = std::string("C:\\dir\\") + kTrailBackslash + "ab.dll";
  EXPECT_EQ(text::FileNameOf(file), std::string(kTrailBackslash) + "ab.dll");
  EXPECT_EQ(text::FolderOf(file), "C:\\dir\\");
}

TEST(AnsiText, LowerTouchesAsciiLettersOnly) {
  // 0x81 0x41 is one character whose trail byte is the code of "A".
  EXPECT_EQ(text::Lower("AbC.DLL\x81\x41Z"), "abc.dll\x81\x41z");
}

TEST(AnsiText, TrimDropsSpacesAndControlCharacters) {
  EXPECT_EQ(text::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(text::Trim("   "), "");
}

struct ExtCase {
  const char* name;
  const char* ext;
};

TEST(AnsiText, ExtensionOfAFileName) {
  const ExtCase cases[] = {
      {"a.DLL", ".DLL"}, {"x.dll.bak", ".bak"}, {"noext", ""}, {"dir.d\\noext", ""},
      {".dll", ".dll"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ExtensionOf(c.name), c.ext) << c.name;
}

}  // namespace
