// The configuration reader, which reads each section with one call, against the system's own
// per-key read over the same files: every key asked gives the same answer both ways. And the
// writer, which leaves out writes that would change nothing, against writing every key: the
// files end byte for byte the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/core/profile_ini_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

using std::string_literals::operator""s;

// The per-key read, as the shell did it before: a default no file holds tells missing keys.
std::optional<std::string> PerKey(const std::string& path, const std::string& section,
                                  const std::string& key) {
  // Returned by the call when the key is missing, so an existing key with an empty value still
  // comes back as "" and not as nullopt. No test file may hold this text as a value.
  static const char kNone[] = "\x01none\x01";
  char buf[2048];
  // The result counts the characters copied without the closing null, which is why it serves as
  // the string's length below. A value of more than 2047 characters would be cut, so the test
  // values stay shorter.
  const DWORD n =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), kNone, buf, sizeof buf, path.c_str());
  std::string v(buf, n);
  if (v == kNone) return std::nullopt;
  return v;
}

// The text goes to disk byte for byte, line ends included; `what` names the case in a failure
// message.
struct FileCase {
  const char* what;
  std::string text;
};

std::string BigSection() {
  // Larger than the first buffer the reader tries.
  std::string t = "[BIG]\r\n";
  // The 3000 lines come to about 80 KB. The key after them shows that the end of the section is
  // reached, and the small section after that shows that a long one does not hide what follows it.
  for (int i = 0; i < 3000; ++i)
    t += "key_" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  return t + "last=end\r\n[PLAYER]\r\nfast_nx=9\r\n";
}

TEST(ProfileRead, SectionReaderAnswersAsThePerKeyRead) {
  // Each text bends one rule of the format: quoting, blanks, letter case, duplicates, broken
  // headers, line ends. The expected answers are not written down, because the system's own read
  // of the same file supplies them.
  const FileCase files[] = {
      {"plain", "[PLAYER]\r\nfast_nx=5\r\nprev_check=0\r\n[PLAYER_DISFORM]\r\ndis_left=10\r\n"},
      {"empty values and missing keys", "[PLAYER]\r\nfast_nx=\r\nskins_plugins_dir=\r\n"},
      {"quotes", "[PLAYER]\r\nskins_plugins_dir=\"C:\\a b\\\"\r\ninput_plugins_dir='x'\r\n"
                 "tool_plugins_dir=\"\r\ncur_skins_plugins_name=\"\"\r\nfast_nx=\"7\r\n"
                 "prev_check=\"1\"\r\nplay_check= ' 1 ' \r\n"},
      {"spaces and tabs", "  [PLAYER]  \r\n  fast_nx  =  12  \r\n\tprev_check\t=\t0\t\r\n"
                          "skins_plugins_dir = C:\\with space \r\n"},
      {"comments", ";[PLAYER]\r\n[PLAYER]\r\n;fast_nx=3\r\nfast_nx=4 ; trailing\r\n"
                   "# hash=1\r\nprev_check=1\r\n"},
      {"duplicate keys", "[PLAYER]\r\nfast_nx=1\r\nFAST_NX=2\r\nfast_nx=3\r\n"},
      {"duplicate sections", "[PLAYER]\r\nfast_nx=1\r\n[DISFORM]\r\nz_dir=0\r\n[player]\r\n"
                             "fast_nx=2\r\nprev_check=0\r\n"},
      {"odd case",
       "[player_disform]\r\nDIS_LEFT=3\r\nDis_Top=4\r\n[Skins MainForm]\r\nIS_TOP=1\r\n"},
      {"line without =", "[PLAYER]\r\nfast_nx\r\nfast_nx=6\r\nprev_check\r\n"},
      {"keys before any section", "fast_nx=1\r\n[PLAYER]\r\nprev_check=0\r\n"},
      {"empty section", "[PLAYER]\r\n[DISFORM]\r\nz_dir=1\r\n"},
      {"blank lines, LF ends, no final end", "\n\n[PLAYER]\n\nfast_nx=8\n\n\nprev_check=1"},
      {"equals signs and odd text", "[PLAYER]\r\nskins_plugins_dir=a=b=c\r\n=orphan\r\n"
                                    "fast_nx=0x1F\r\nprev_check=-1\r\n"},
      {"spaces inside brackets", "[ PLAYER ]\r\nfast_nx=2\r\n[SKINS  MAINFORM]\r\nis_top=1\r\n"},
      {"GBK text", "[SKINS_DATA]\r\ncur_skins_name=\xce\xd2\xb5\xc4\xc6\xa4\xb7\xf4.wsz\r\n"
                   "skins_dir=D:\\\xd2\xf4\xc0\xd6\\\r\n[xh_hotkey]\r\nedit1=\xce\xde\r\n"},
      {"unterminated section header", "[PLAYER\r\nfast_nx=1\r\n[DISFORM]\r\nz_dir=0\r\n"},
      {"large section", BigSection()},
      {"empty file", ""},
  };
  // The shell's sections and keys, some odd spellings, and keys no file holds.
  const std::vector<std::pair<std::string, std::string>> asked = {
      {"PLAYER", "fast_nx"},         {"PLAYER", "prev_check"},
      {"PLAYER", "play_check"},      {"PLAYER", "skins_plugins_dir"},
      {"PLAYER", "input_plugins_dir"}, {"PLAYER", "tool_plugins_dir"},
      {"PLAYER", "cur_skins_plugins_name"}, {"PLAYER", "hash"},
      {"PLAYER", "# hash"},          {"PLAYER", "FAST_NX"},
      {"player", " fast_nx "},       {"PLAYER_DISFORM", "dis_left"},
      {"PLAYER_DISFORM", "dis_top"}, {"DISFORM", "z_dir"},
      {"SKINS MAINFORM", "is_top"},  {"SKINS  MAINFORM", "is_top"},
      {"SKINS_DATA", "cur_skins_name"}, {"SKINS_DATA", "skins_dir"},
      {"xh_hotkey", "edit1"},        {"BIG", "key_0"},
      {"BIG", "key_2999"},           {"BIG", "last"},
      {"NOWHERE", "fast_nx"},        {"", "fast_nx"},
  };
  wt::TempFolder dir(L"ini");
  int n = 0;
  for (const FileCase& f : files) {
    // A new name for each case (case0.ini, case1.ini and so on) keeps one file's content out of
    // the next one's answers.
    const std::wstring name = L"case" + std::to_wstring(n++) + L".ini";
    ASSERT_TRUE(dir.Write(name, f.text));
    const std::string path = wt::WideToAnsi(dir.Path(name));
    // Must come after the write, so that the reader meets the finished file.
    const config::ProfileIni reader(path);  // one reader per file, as one read pass
    // The whole list is put to each file, so a key that a file lacks is tested too. The optionals
    // keep missing and empty apart: nullopt on one side and "" on the other is a failure.
    for (const auto& [section, key] : asked)
      EXPECT_EQ(reader.Get(section, key), PerKey(path, section, key))
          << f.what << ": [" << section << "] " << key;
  }
  // A file that is not there: every key missing both ways.
  const std::string none = wt::WideToAnsi(dir.Path(L"absent.ini"));
  // Nothing ever writes absent.ini. The reader has to cope with that and also say so through
  // Exists(), which the per-key call has no way to tell.
  const config::ProfileIni reader(none);
  EXPECT_FALSE(reader.Exists());
  for (const auto& [section, key] : asked)
    EXPECT_EQ(reader.Get(section, key), PerKey(none, section, key))
        << "[" << section << "] " << key;
}

// The comparison above must not pass by both sides failing the same way: a few answers the
// system is documented to give.
TEST(ProfileRead, KnownAnswers) {
  wt::TempFolder dir(L"ini");
  // One line carries several rules at once: a blank before the key, blanks around the equals sign,
  // quotes around the value and a section and key in another letter case. The second fast_nx is
  // there to lose.
  ASSERT_TRUE(dir.Write(L"k.ini", "[Player]\r\n Fast_NX = \"12\" \r\nfast_nx=3\r\nempty=\r\n"));
  const config::ProfileIni reader(wt::WideToAnsi(dir.Path(L"k.ini")));
  // The first of the two spellings wins, without its quotes: 12, not 3.
  EXPECT_EQ(reader.Get("PLAYER", "fast_nx"), "12");
  // A key with nothing after the equals sign exists, so the answer is an empty string; the next
  // two lines show the missing key and the missing section.
  EXPECT_EQ(reader.Get("PLAYER", "empty"), "");
  EXPECT_EQ(reader.Get("PLAYER", "none"), std::nullopt);
  EXPECT_EQ(reader.Get("OTHER", "fast_nx"), std::nullopt);
}

// An empty `before` means that no file exists at the start, not that an empty one does. The order
// of `writes` matters, since a later write may name the same key again.
struct WriteCase {
  const char* what;
  std::string before;
  std::vector<config::IniWrite> writes;
};

TEST(ProfileWrite, SkippedWritesLeaveTheFileAsWritingEveryKey) {
  const std::vector<config::IniWrite> usual = {
      {"PLAYER", "skins_plugins_dir", "C:\\p\\"}, {"PLAYER_DISFORM", "dis_left", "10"},
      {"DISFORM", "z_dir", "1"}, {"PLAYER", "fast_nx", "8"}, {"HINT_FORM", "HINT_FORM_COLOR", "0"}};
  // Holds all five of the usual writes with equal values, so with this start there is nothing to
  // change.
  const std::string same =
      "[PLAYER]\r\nskins_plugins_dir=C:\\p\\\r\nfast_nx=8\r\n[PLAYER_DISFORM]\r\ndis_left=10\r\n"
      "[DISFORM]\r\nz_dir=1\r\n[HINT_FORM]\r\nHINT_FORM_COLOR=0\r\n";
  // The cases aim at skips that would be wrong. With fast_nx=8 on disk and the writes 9, then 8,
  // comparing the second one with the original file would skip it and leave 9; the other-spellings
  // case sets the same trap through "player" and " FAST_NX ". In the quoted case the value reads
  // as 8 although the bytes differ, so an equal answer alone does not prove an equal file.
  const WriteCase cases[] = {
      {"no file", "", usual},
      {"all unchanged", same, usual},
      {"some changed",
       "[PLAYER]\r\nskins_plugins_dir=C:\\old\\\r\nfast_nx=8\r\n[DISFORM]\r\nz_dir=0\r\n",
       usual},
      {"odd case, blanks, comments",
       "; mine\r\n[player]\r\n  FAST_NX = 8 \r\n;x=1\r\n[Disform]\r\nZ_Dir=1\r\n",
       usual},
      {"quoted equal text", "[PLAYER]\r\nfast_nx=\"8\"\r\n[DISFORM]\r\nz_dir='1'\r\n", usual},
      {"duplicate keys and sections",
       "[PLAYER]\r\nfast_nx=8\r\nfast_nx=9\r\n[DISFORM]\r\nz_dir=0\r\n[DISFORM]\r\nz_dir=1\r\n",
       usual},
      {"bare key", "[PLAYER]\r\nfast_nx\r\nfast_nx=8\r\n", usual},
      {"empty values", "[PLAYER]\r\nskins_plugins_dir=\r\n",
       {{"PLAYER", "skins_plugins_dir", ""}, {"PLAYER", "input_plugins_dir", ""}}},
      {"a key written twice", "[PLAYER]\r\nfast_nx=8\r\n",
       {{"PLAYER", "fast_nx", "9"}, {"PLAYER", "fast_nx", "8"}}},
      {"same key in other spellings", "[PLAYER]\r\nfast_nx=8\r\n",
       {{"PLAYER", "fast_nx", "9"}, {"player", " FAST_NX ", "8"}}},
      {"values with blanks", "[PLAYER]\r\nfast_nx=8\r\n",
       {{"PLAYER", "fast_nx", " 8"}, {"PLAYER", "prev_check", "1 "}}},
      {"GBK text", "[xh_hotkey]\r\nedit1=\xce\xde\r\nedit2=Ctrl+A\r\n",
       {{"xh_hotkey", "edit1", "\xce\xde"}, {"xh_hotkey", "edit2", "\xce\xde"}}},
  };
  wt::TempFolder dir(L"iniw");
  int n = 0;
  for (const WriteCase& c : cases) {
    const std::wstring every = dir.Path(L"every" + std::to_wstring(n) + L".ini");
    // The number moves on only here, so both files of a case share it: every0.ini and ours0.ini.
    const std::wstring ours = dir.Path(L"ours" + std::to_wstring(n++) + L".ini");
    if (!c.before.empty()) {
      ASSERT_TRUE(wt::WriteBytes(every, c.before));
      ASSERT_TRUE(wt::WriteBytes(ours, c.before));
    }
    // The reference file: each write goes to the system in order, with none left out.
    for (const config::IniWrite& w : c.writes)
      ASSERT_TRUE(WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(),
                                             wt::WideToAnsi(every).c_str()));
    // Success is expected even where every value is already in place and no write is needed.
    EXPECT_TRUE(config::WriteProfileByCalls(wt::WideToAnsi(ours), c.writes)) << c.what;
    // Compares raw bytes, so key order, blanks, comments and line ends count as well as values. In
    // the case without a file, the writer must also create the same one.
    EXPECT_EQ(wt::ReadBytes(ours), wt::ReadBytes(every)) << c.what;
  }
}

// Everything the profile functions read from a file: each section name they list, with the
// block the section call gives for it.
std::vector<std::pair<std::string, std::string>> AsRead(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  // Room for 65536 characters of names, each followed by a null. The count returned leaves out
  // just the final extra null, so the last name keeps its own.
  std::string names(1 << 16, '\0');
  const DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()),
                                                 path.c_str());
  names.resize(n);
  // Steps from null to null: for PLAYER and DISFORM the list is 15 long, the names start at 0 and
  // 7, and the next start, 15, ends the loop. This relies on the null after the last name being
  // counted.
  for (size_t at = 0; at < names.size();) {
    const size_t end = names.find('\0', at);
    const std::string name = names.substr(at, end - at);
    // 1 MiB is far more than the roughly 80 KB of the big section, so no test block is cut short.
    std::string block(1 << 20, '\0');
    const DWORD got = GetPrivateProfileSectionA(name.c_str(), block.data(),
                                                static_cast<DWORD>(block.size()), path.c_str());
    // Cutting to the returned length keeps the nulls between the entries, so the comparison sees
    // where each entry ends.
    block.resize(got);
    // A list of pairs rather than a map: the order of the sections and names that occur twice are
    // compared too.
    out.emplace_back(name, block);
    at = end + 1;
  }
  return out;
}

// The one-pass writer against the profile functions' own writes, on the files that prove the
// reader: both files read the same through the profile functions, section by section, and the
// lines no write names stay in ours as they were.
TEST(ProfileWrite, OnePassWriterReadsAsTheProfileFunctionsWrites) {
  // Results are compared here as the profile functions read them, so the one-pass writer may lay
  // out its bytes differently. The last text has keys that belong to the skin, left and top, which
  // must survive writes to a neighbouring key.
  const std::vector<std::string> files = {
      "",
      "[PLAYER]\r\nfast_nx=5\r\nprev_check=0\r\n[PLAYER_DISFORM]\r\ndis_left=10\r\n",
      "[PLAYER]\r\nfast_nx=\r\nskins_plugins_dir=\r\n",
      "[PLAYER]\r\nskins_plugins_dir=\"C:\\a b\\\"\r\ninput_plugins_dir='x'\r\nfast_nx=\"7\r\n",
      "  [PLAYER]  \r\n  fast_nx  =  12  \r\n\tprev_check\t=\t0\t\r\n",
      ";[PLAYER]\r\n[PLAYER]\r\n;fast_nx=3\r\nfast_nx=4 ; trailing\r\n# hash=1\r\nprev_check=1\r\n",
      "[PLAYER]\r\nfast_nx=1\r\nFAST_NX=2\r\nfast_nx=3\r\n",
      "[PLAYER]\r\nfast_nx=1\r\n[DISFORM]\r\nz_dir=0\r\n[player]\r\nfast_nx=2\r\nprev_check=0\r\n",
      "[player_disform]\r\nDIS_LEFT=3\r\nDis_Top=4\r\n[Skins MainForm]\r\nIS_TOP=1\r\n",
      "[PLAYER]\r\nfast_nx\r\nfast_nx=6\r\nprev_check\r\n",
      "fast_nx=1\r\n[PLAYER]\r\nprev_check=0\r\n",
      "[PLAYER]\r\n[DISFORM]\r\nz_dir=1\r\n",
      "\n\n[PLAYER]\n\nfast_nx=8\n\n\nprev_check=1",
      "[PLAYER]\r\nskins_plugins_dir=a=b=c\r\n=orphan\r\nfast_nx=0x1F\r\n",
      "[ PLAYER ]\r\nfast_nx=2\r\n[SKINS  MAINFORM]\r\nis_top=1\r\n",
      "[SKINS_DATA]\r\ncur_skins_name=\xce\xd2\xb5\xc4.wsz\r\n[xh_hotkey]\r\nedit1=\xce\xde\r\n",
      "[PLAYER\r\nfast_nx=1\r\n[DISFORM]\r\nz_dir=0\r\n",
      BigSection(),
      "[SKINS MAINFORM]\r\nleft=100\r\nis_top=1\r\n[SKINS LISTFORM]\r\ntop=400\r\n",
  };
  // What the exit writes, in other spellings too, and a key written twice.
  const std::vector<config::IniWrite> writes = {
      {"PLAYER", "skins_plugins_dir", "C:\\p\\"}, {"PLAYER", "fast_nx", "8"},
      {"PLAYER_DISFORM", "dis_left", "10"},     {"DISFORM", "z_dir", "1"},
      {"SKINS MAINFORM", "is_top", "0"},        {"player", " PREV_CHECK ", "1"},
      {"SKINS_DATA", "cur_skins_name", "\xce\xd2.wsz"}, {"xh_hotkey", "edit1", "CTRL+ALT+P"},
      {"HINT_FORM", "HINT_FORM_COLOR", "16744448"}, {"PLAYER", "fast_nx", "9"},
      {"OPEN_URL_COUNT", "count", "1"},         {"OPEN_URL_COUNT", "URL_0", "http://a/b c.mp3"},
      {"BIG", "key_17", "changed"},
  };
  wt::TempFolder dir(L"inio");
  int n = 0;
  for (const std::string& before : files) {
    // Set before the number moves on, so a failure names the text's index in the list, counted
    // from 0, and the two files with that number.
    SCOPED_TRACE("file " + std::to_string(n));
    const std::wstring every = dir.Path(L"every" + std::to_wstring(n) + L".ini");
    const std::wstring ours = dir.Path(L"ours" + std::to_wstring(n++) + L".ini");
    if (!before.empty()) {
      ASSERT_TRUE(wt::WriteBytes(every, before));
      ASSERT_TRUE(wt::WriteBytes(ours, before));
    }
    // PLAYER's fast_nx is written as 8 and later as 9, so 9 must remain. OPEN_URL_COUNT and
    // HINT_FORM occur in none of the starting texts and have to be added as new sections.
    for (const config::IniWrite& w : writes)
      ASSERT_TRUE(WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(),
                                             wt::WideToAnsi(every).c_str()));
    // All the writes go in with one call, so the writer itself must settle repeated keys and other
    // spellings in favour of the later write.
    EXPECT_TRUE(config::WriteProfile(wt::WideToAnsi(ours), writes));
    const auto theirs_read = AsRead(wt::WideToAnsi(every));
    // Two failed reads would be equal and pass the next check. Even the case without a file has
    // sections by now, so an empty list means that the reading went wrong.
    EXPECT_FALSE(theirs_read.empty());
    EXPECT_EQ(AsRead(wt::WideToAnsi(ours)), theirs_read);
    // Lines no write names are still there, unchanged.
    const std::string after = wt::ReadBytes(ours);
    // Looks in the raw bytes because the section blocks cannot show every loss: the line ;[PLAYER]
    // stands before the first section and so belongs to no block. Each line is asked for only
    // where the starting text had it.
    for (const char* kept : {";[PLAYER]\r\n", "# hash=1\r\n", "=orphan\r\n", "left=100\r\n"})
      if (before.find(kept) != std::string::npos)
        EXPECT_NE(after.find(kept), std::string::npos) << kept;
  }
}

}  // namespace
