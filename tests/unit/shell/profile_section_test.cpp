// A section read once and answered key by key as the per-key profile read answers.
#include <gtest/gtest.h>

#include <string>

#include "common/profile_section.h"

namespace {

using std::string_literals::operator""s;

struct KeyCase {
  std::string block;  // the section call's result: NUL-ended entries, a second NUL at the end
  const char* key;
  std::optional<std::string> value;
};

TEST(ProfileSection, AnswersAsThePerKeyRead) {
  const KeyCase cases[] = {
      {"a=1\0b=2\0\0"s, "b", "2"},
      {"a=1\0\0"s, "missing", std::nullopt},
      {"\0"s, "a", std::nullopt},                      // empty or absent section
      {""s, "a", std::nullopt},                        // nothing returned at all
      {"a=\0\0"s, "a", ""},                            // empty value: present, not missing
      {"a\0a=1\0\0"s, "a", std::nullopt},              // no "=": default, and it hides the next
      {"Dis_Left=5\0\0"s, "DIS_LEFT", "5"},            // ASCII case ignored
      {"  key  =  some value  \0\0"s, "key", "some value"},
      {"\tkey\t=\t7\t\0\0"s, "key", "7"},
      {"k=1\0\0"s, "  k ", "1"},                       // blanks around the asked key too
      {"k=\"quoted value\"\0\0"s, "k", "quoted value"},
      {"k='single'\0\0"s, "k", "single"},
      {"k=\"\"\0\0"s, "k", ""},
      {"k=\"\0\0"s, "k", "\""},                        // one quote alone stays
      {"k=\"open\0\0"s, "k", "\"open"},
      {"k=\"mixed'\0\0"s, "k", "\"mixed'"},
      {"k=\"a\" \"b\"\0\0"s, "k", "a\" \"b"},          // only the outer pair goes
      {"k= \"  padded \" \0\0"s, "k", "  padded "},    // blanks inside quotes stay
      {"k=1\0k=2\0\0"s, "k", "1"},                     // first duplicate wins
      {"K=1\0k=2\0\0"s, "k", "1"},
      {";k=comment\0k=real\0\0"s, "k", "real"},        // comment lines some systems return
      {"k=1 ; not a comment\0\0"s, "k", "1 ; not a comment"},
      {"k=a=b\0\0"s, "k", "a=b"},
      {"=orphan\0k=1\0\0"s, "k", "1"},
      {"path=C:\\Program Files\\x\\\0\0"s, "path", "C:\\Program Files\\x\\"},
      // GBK: the trail byte of 0x8A 0x41 is the letter A and must not be folded.
      {"\x8a\x41=1\0\0"s, "\x8a\x41", "1"},
      {"\x8a\x41=1\0\0"s, "\x8a\x61", std::nullopt},
      {"\xce\xde=\xd6\xd0\xce\xc4\0\0"s, "\xce\xde", "\xd6\xd0\xce\xc4"},
  };
  for (const KeyCase& c : cases) {
    const auto s = profile::Section<char>::Parse(c.block, 2048);
    EXPECT_EQ(s.Get(c.key), c.value)
        << "key " << c.key << " in " << testing::PrintToString(c.block);
  }
}

TEST(ProfileSection, ValueCutToTheBuffer) {
  // A buffer of 8 characters holds 7 and the terminating NUL; quotes go before the cut.
  const auto s = profile::Section<char>::Parse("long=123456789\0q=\"123456789\"\0\0"s, 8);
  EXPECT_EQ(s.Get("long"), "1234567");
  EXPECT_EQ(s.Get("q"), "1234567");
}

TEST(ProfileSection, WideText) {
  const auto s = profile::Section<wchar_t>::Parse(L"Top=12\0is_MIN_bar= \"1\" \0\0"s, 64);
  EXPECT_EQ(s.Get(L"top"), L"12");
  EXPECT_EQ(s.Get(L"IS_MIN_BAR"), L"1");
  EXPECT_EQ(s.Get(L"vol"), std::nullopt);
}

TEST(ProfileSection, StoredTextIsWhatAWriteComparesWith) {
  const auto s = profile::Section<char>::Parse(
      "a= \"1\" \0b=\0bare\0bare=2\0long=123456789\0\0"s, 4);
  EXPECT_EQ(s.Stored("a"), "\"1\"");  // quotes kept
  EXPECT_EQ(s.Stored("B"), "");
  EXPECT_EQ(s.Stored("bare"), std::nullopt);
  EXPECT_EQ(s.Stored("long"), "123456789");  // not cut
  EXPECT_EQ(s.Stored("none"), std::nullopt);
}

}  // namespace
