// Vexillo's INI reads - key by key and a section at once - against the system's per-key read
// over the same files; reads seeing every change of the file; and writes that leave out
// what would change nothing, against writing every key: files end byte for byte the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinplugin/base/ini_file_win.h"
#include "skinplugin/base/plugin_config.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

// The per-key read as the system answers it for Vexillo's keys: a 64-character buffer, empty
// for a missing key.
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

TEST(IniRead, ReadsAnswerAsThePerKeyRead) {
  const std::string long_digits(70, '1');
  std::string large = "[SKINS MAINFORM]\r\n";  // beyond the first buffer the reader tries
  for (int i = 0; i < 2000; ++i)
    large += "filler_" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  large += "top=5\r\n[SKINS WINMAP_MOVE]\r\nwz=6\r\n";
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
      {"large section", large},
      {"empty file", ""},
      {"playlist keys", "[SKINS LISTFORM]\r\nTop=1\r\nleft = 2\r\nwidth=\"300\"\r\nheight=\r\n"
                        "scj_width=-4\r\nscj_visible\r\nscj_visible=1\r\n[SKINS LISTFORM]\r\nwidth=9\r\n"},
  };
  const char* sections[] = {"SKINS MAINFORM", "SKINS WINMAP_MOVE", "SKINS LISTFORM"};
  const char* keys[] = {"top", "left", "vol", "is_min_bar", "is_open_pl", "is_open_sj",
                        "wz_id", "wz", "is_wz", "width", "height", "scj_width", "scj_visible"};
  wt::TempFolder dir(L"vxini");
  int n = 0;
  for (const FileCase& f : files) {
    const std::wstring path = dir.Path(L"case" + std::to_wstring(n++) + L".ini");
    ASSERT_TRUE(wt::WriteBytes(path, f.text));
    const base::IniFile ini(path);
    ini.PrepareForAccess();
    for (const char* section : sections) {
      const std::vector<std::optional<int32_t>> at_once =
          ini.ReadInts(section, {"top", "left", "vol", "is_min_bar", "is_open_pl", "is_open_sj",
                                 "wz_id", "wz", "is_wz", "width", "height", "scj_width",
                                 "scj_visible"});
      ASSERT_EQ(at_once.size(), std::size(keys));
      for (size_t k = 0; k < std::size(keys); ++k) {
        const std::optional<int32_t> expected = PerKey(path, section, keys[k]);
        EXPECT_EQ(ini.ReadInt(section, keys[k]), expected)
            << f.what << ": [" << section << "] " << keys[k];
        EXPECT_EQ(at_once[k], expected) << f.what << ": [" << section << "] " << keys[k] << " (section)";
      }
    }
  }
  // No file at all: every key missing, both ways.
  const base::IniFile none(dir.Path(L"none.ini"));
  EXPECT_EQ(none.ReadInts("SKINS MAINFORM", {"top", "left"}),
            (std::vector<std::optional<int32_t>>{std::nullopt, std::nullopt}));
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

struct WriteCase {
  const char* what;
  std::string before;
  std::vector<std::pair<const char*, int32_t>> writes;  // key in SKINS MAINFORM, value
};

TEST(IniRead, SkippedWritesLeaveTheFileAsWritingEveryKey) {
  const std::vector<std::pair<const char*, int32_t>> exit_keys = {
      {"top", 100}, {"left", 200}, {"vol", 40}, {"is_min_bar", 0}, {"is_open_pl", 1}};
  const WriteCase cases[] = {
      {"no file", "", exit_keys},
      {"all unchanged", "[SKINS MAINFORM]\r\ntop=100\r\nleft=200\r\nvol=40\r\n"
                        "is_min_bar=0\r\nis_open_pl=1\r\n", exit_keys},
      {"some changed", "[SKINS MAINFORM]\r\ntop=90\r\nleft=200\r\nvol=41\r\n", exit_keys},
      {"quoted, padded, odd case", "[skins mainform]\r\nTOP=\"100\"\r\n  Left  =  200 \r\n"
                                   "vol=+40\r\nis_min_bar=00\r\n", exit_keys},
      {"duplicates and bare keys", "[SKINS MAINFORM]\r\ntop=100\r\ntop=1\r\nleft\r\nleft=200\r\n"
                                   "[SKINS MAINFORM]\r\nvol=40\r\n", exit_keys},
      {"a key written twice", "[SKINS MAINFORM]\r\ntop=100\r\n", {{"top", 5}, {"top", 100}}},
  };
  wt::TempFolder dir(L"vxiniw");
  int n = 0;
  for (const WriteCase& c : cases) {
    const std::wstring every = dir.Path(L"every" + std::to_wstring(n) + L".ini");
    const std::wstring ours = dir.Path(L"ours" + std::to_wstring(n++) + L".ini");
    if (!c.before.empty()) {
      ASSERT_TRUE(wt::WriteBytes(every, c.before));
      ASSERT_TRUE(wt::WriteBytes(ours, c.before));
    }
    const base::IniFile ini(ours);
    ini.PrepareForAccess();
    for (const auto& [key, value] : c.writes) {
      WritePrivateProfileStringW(L"SKINS MAINFORM", wt::AnsiToWide(key).c_str(),
                                 std::to_wstring(value).c_str(), every.c_str());
      ini.WriteInt("SKINS MAINFORM", key, value);
    }
    EXPECT_EQ(wt::ReadBytes(ours), wt::ReadBytes(every)) << c.what;
    // And the reads after the writes see them.
    for (const auto& [key, value] : c.writes)
      EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", key), PerKey(ours, "SKINS MAINFORM", key)) << c.what;
  }
}

}  // namespace

// Before a pass the file is made archive alone, whatever it was; the answer says whether it is
// there. A file already archive alone is left as it is (that write would open it for nothing).
TEST(IniRead, PrepareLeavesTheFileArchiveAlone) {
  struct AttributeCase {
    const char* what;
    bool file;           // a file at the path (else a folder, or nothing)
    bool folder;
    DWORD attributes;    // set before the call (0: as created)
  };
  const AttributeCase cases[] = {
      {"as created", true, false, 0},
      {"archive alone", true, false, FILE_ATTRIBUTE_ARCHIVE},
      {"read-only", true, false, FILE_ATTRIBUTE_READONLY},
      {"read-only archive", true, false, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
      {"hidden system read-only", true, false,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
      {"normal", true, false, FILE_ATTRIBUTE_NORMAL},
      {"missing", false, false, 0},
      {"a folder", false, true, 0},
  };
  wt::TempFolder dir(L"vxiniattr");
  int n = 0;
  for (const AttributeCase& c : cases) {
    const std::wstring path = dir.Path(L"case" + std::to_wstring(n++) + L".ini");
    if (c.file) ASSERT_TRUE(wt::WriteBytes(path, "[SKINS MAINFORM]\r\ntop=5\r\n")) << c.what;
    if (c.folder) ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << c.what;
    if (c.attributes) ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.attributes)) << c.what;
    const DWORD folder_before = GetFileAttributesW(path.c_str());
    const base::IniFile ini(path);
    EXPECT_EQ(ini.PrepareForAccess(), c.file) << c.what;
    EXPECT_EQ(ini.Exists(), c.file) << c.what;
    if (c.file) {
      EXPECT_EQ(GetFileAttributesW(path.c_str()), DWORD{FILE_ATTRIBUTE_ARCHIVE}) << c.what;
      EXPECT_EQ(ini.ReadInt("SKINS MAINFORM", "top"), 5) << c.what;
    } else {
      EXPECT_EQ(GetFileAttributesW(path.c_str()), folder_before) << c.what << ": left alone";
    }
  }
  EXPECT_FALSE(base::IniFile().PrepareForAccess()) << "no path";
}
