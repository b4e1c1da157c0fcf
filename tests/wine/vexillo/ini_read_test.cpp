// Vexillo's INI reads, which take a section with one call, against the system's per-key read
// over the same files; and a kept section never hiding a later change of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinplugin/base/ini_file_win.h"
#include "skinplugin/base/plugin_config.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

// The per-key read as Vexillo did it before: a 64-character buffer, empty for a missing key.
std::optional<int32_t> PerKey(const std::wstring& path, const char* section, const char* key) {
  wchar_t buffer[64] = {};
  GetPrivateProfileStringW(wt::AnsiToWide(section).c_str(), wt::AnsiToWide(key).c_str(), L"",
                           buffer, 64, path.c_str());
  std::string ascii;
  for (const wchar_t* p = buffer; *p; ++p) {
    if (*p > 0x7F) return std::nullopt;
    ascii += static_cast<char>(*p);
  }
  return base::ParseIniInt(ascii);
}

struct FileCase {
  const char* what;
  std::string text;
};

TEST(IniRead, SectionReadsAnswerAsThePerKeyRead) {
  const std::string long_digits(70, '1');
  const FileCase files[] = {
      {"plain", "[SKINS MAINFORM]\r\ntop=100\r\nleft=-5\r\nvol=40\r\nis_min_bar=1\r\n"
                "[SKINS WINMAP_MOVE]\r\nwz_id=2\r\nwz=-12\r\nis_wz=1\r\n"},
      {"odd case and blanks", "[skins mainform]\r\n  TOP  =  7 \r\nLeft\t=\t8\r\n"},
      {"quotes", "[SKINS MAINFORM]\r\ntop=\"12\"\r\nleft='13'\r\nvol=\"14\r\nis_min_bar=\"\"\r\n"},
      {"empty and unreadable", "[SKINS MAINFORM]\r\ntop=\r\nleft=abc\r\nvol=1 2\r\n"
                               "is_min_bar=0x10\r\nis_open_pl=+3\r\nis_open_sj=99999999999\r\n"},
      {"duplicates", "[SKINS MAINFORM]\r\ntop=1\r\nTOP=2\r\n[SKINS MAINFORM]\r\nleft=3\r\n"
                     "[SKINS WINMAP_MOVE]\r\nwz=4\r\n[skins winmap_move]\r\nwz_id=5\r\n"},
      {"comments and bare names", "[SKINS MAINFORM]\r\n;top=1\r\ntop=2\r\nleft\r\nleft=3\r\n"},
      {"wide text", "[SKINS MAINFORM]\r\ntop=\xd6\xd0\r\nleft=\xa3\xb1\r\n"},
      {"value longer than the buffer", "[SKINS MAINFORM]\r\ntop=" + long_digits + "\r\n"},
      {"empty file", ""},
  };
  const char* sections[] = {"SKINS MAINFORM", "SKINS WINMAP_MOVE", "SKINS LISTFORM"};
  const char* keys[] = {"top", "left", "vol", "is_min_bar", "is_open_pl", "is_open_sj",
                        "wz_id", "wz", "is_wz"};
  wt::TempFolder dir(L"vxini");
  int n = 0;
  for (const FileCase& f : files) {
    const std::wstring path = dir.Path(L"case" + std::to_wstring(n++) + L".ini");
    ASSERT_TRUE(wt::WriteBytes(path, f.text));
    const base::IniFile ini(path);
    ini.PrepareForAccess();
    for (const char* section : sections)
      for (const char* key : keys)
        EXPECT_EQ(ini.ReadInt(section, key), PerKey(path, section, key))
            << f.what << ": [" << section << "] " << key;
  }
}

TEST(IniRead, KnownAnswersAndChangesSeen) {
  wt::TempFolder dir(L"vxini");
  const std::wstring path = dir.Path(L"v.ini");
  ASSERT_TRUE(wt::WriteBytes(path, "[SKINS MAINFORM]\r\n Top = \"12\" \r\ntop=3\r\nvol=\r\n"));
  const base::IniFile ini(path);
  ini.PrepareForAccess();
  EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "top"), 12);
  EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "vol"), std::nullopt);
  EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "left"), std::nullopt);
  // Another writer changes the file in the same pass: the next read sees it.
  ASSERT_TRUE(wt::IniWrite(path, "SKINS MAINFORM", "Top", "1234"));
  EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "top"), 1234);
  // Our own write is seen too.
  ini.WriteInt("SKINS MAINFORM", "left", 77);
  EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "left"), 77);
  // The file goes: every key missing.
  ASSERT_TRUE(DeleteFileW(path.c_str()));
  EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "top"), std::nullopt);
}

}  // namespace
