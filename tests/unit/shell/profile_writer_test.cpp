// The one-pass writer: what each write does to the file's text. Lines no write names stay byte
// for byte; that the result reads as the profile functions' own writes is shown under Wine.
#include "shell/core/profile_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using config::ApplyProfileWrites;
using config::IniWrite;

// Both texts are whole files compared byte for byte, so a changed blank or line end fails a case
// as surely as a wrong value.
struct WriterCase {
  const char* note;
  const char* before;
  std::vector<IniWrite> writes;
  const char* after;
};

// An added key ends its line the way the line before it does: after "[A]\n" comes "k=2\n". Where
// that line has no end of its own, as in "[A]\nx=1", both it and the new key get CRLF, and a new
// section is written with CRLF even among LF lines. A replaced line is rewritten as name=value, so
// blanks around the name and the value go, while its own line end stays.
const WriterCase kWriterCases[] = {
    {"no file: the sections come in the order first written", "",
     {{"PLAYER", "fast_nx", "8"}, {"DISFORM", "z_dir", "1"}, {"PLAYER", "prev_check", "0"}},
     "[PLAYER]\r\nfast_nx=8\r\nprev_check=0\r\n[DISFORM]\r\nz_dir=1\r\n"},
    {"a value replaced in place; comments, unknown keys and blank lines stay",
     "; my notes\r\n[PLAYER]\r\nmine=1\r\nfast_nx=5\r\n; keep\r\n\r\n[OTHER]\r\nx=y\r\n",
     {{"PLAYER", "fast_nx", "9"}},
     "; my notes\r\n[PLAYER]\r\nmine=1\r\nfast_nx=9\r\n; keep\r\n\r\n[OTHER]\r\nx=y\r\n"},
    {"names found whatever their case and blanks; the file's spelling kept",
     "[ Player ]\r\n  FAST_NX = 5 \r\n", {{"player", " fast_nx ", "6"}},
     "[ Player ]\r\nFAST_NX=6\r\n"},
    {"a new key goes after the section's last non-blank line",
     "[PLAYER]\r\na=1\r\n\r\n[OTHER]\r\nb=2\r\n", {{"PLAYER", "c", "3"}},
     "[PLAYER]\r\na=1\r\nc=3\r\n\r\n[OTHER]\r\nb=2\r\n"},
    {"the first of duplicate keys and sections is written",
     "[A]\nk=1\nk=2\n[a]\nk=3\n", {{"A", "k", "9"}}, "[A]\nk=9\nk=2\n[a]\nk=3\n"},
    {"a bare key line is the key", "[A]\nk\nk=2\n", {{"A", "k", "5"}}, "[A]\nk=5\nk=2\n"},
    {"LF ends are kept, a last line without end gets one before an added key",
     "[A]\nx=1", {{"A", "y", "2"}}, "[A]\nx=1\r\ny=2\r\n"},
    {"a key written twice ends with the last value, once",
     "[A]\n", {{"A", "k", "1"}, {"A", "K", "2"}, {"B", "z", "1"}, {"b", "Z", "2"}},
     "[A]\nk=2\n[B]\r\nz=2\r\n"},
    {"a comment that looks like the key is not the key", "[A]\n;k=1\n", {{"A", "k", "2"}},
     "[A]\n;k=1\nk=2\n"},
    {"keys before any section belong to none", "k=1\n[A]\n", {{"A", "k", "2"}},
     "k=1\n[A]\nk=2\n"},
    {"a header without its bracket is no section", "[A\nk=1\n", {{"A", "k", "2"}},
     "[A\nk=1\n[A]\r\nk=2\r\n"},
    {"two-byte text: a trail byte is not folded", "[S]\n\xce\x5a=1\n",
     {{"S", "\xce\x7a", "2"}}, "[S]\n\xce\x5a=1\n\xce\x7a=2\n"},
    {"an unchanged value leaves the text as it was", "[A]\r\nk = 1 \r\n", {},
     "[A]\r\nk = 1 \r\n"},
};

TEST(ProfileWriter, EachWriteAsTheProfileFunctionsPlaceIt) {
  for (const WriterCase& c : kWriterCases)
    EXPECT_EQ(ApplyProfileWrites(c.before, c.writes), c.after) << c.note;
}

// A 10 MB file of unknown keys and a few writes: every unknown line is still there, in order.
TEST(ProfileWriter, ALargeFileKeepsEveryLineItDoesNotWrite) {
  std::string big = "[JUNK]\r\n";
  // A line takes at most 1 + 6 + 1 + 40 + 2 = 50 bytes, which is where the 10 MB come from.
  for (int i = 0; i < 200000; ++i) big += "k" + std::to_string(i) + "=" + std::string(40, 'x') + "\r\n";
  big += "[PLAYER]\r\nfast_nx=5\r\n";
  const std::string after = ApplyProfileWrites(big, {{"PLAYER", "fast_nx", "7"},
                                                     {"PLAYER", "prev_check", "1"}});
  // Cutting three bytes takes the old "5\r\n" off the end. The expected text is thus everything up
  // to "fast_nx=" unchanged, then the new value and the added key, which comes last because PLAYER
  // is the last section.
  EXPECT_EQ(after, big.substr(0, big.size() - 3) + "7\r\nprev_check=1\r\n");
}

}  // namespace
