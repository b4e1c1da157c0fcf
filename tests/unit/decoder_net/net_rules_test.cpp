// Addresses, redirects, back-off and station files.
#include <gtest/gtest.h>

#include "plugins/decoder/net/net_rules.h"

namespace {

using namespace quor::net;

TEST(NetRules, AddressesTakenAndRefused) {
  // The scheme is matched in any case, but the host keeps its own. User name, password, fragment
  // and the brackets of an IPv6 host are removed, and a bare query gets a slash before it. A
  // missing port becomes 80 or 443; a given one must be 1 to 65535. In refused rows the columns
  // after the problem are fillers and are not compared.
  struct Row {
    const char* text;
    UrlProblem problem;
    bool https;
    const char* host;
    int port;
    const char* path;
  } rows[] = {
      {"http://127.0.0.1:8000/live.mp3", UrlProblem::None, false, "127.0.0.1", 8000, "/live.mp3"},
      {"HTTPS://Radio.Example", UrlProblem::None, true, "Radio.Example", 443, "/"},
      {"  http://h/a?b=c#frag ", UrlProblem::None, false, "h", 80, "/a?b=c"},
      {"http://user:pw@h:81/x", UrlProblem::None, false, "h", 81, "/x"},
      {"http://[::1]:9/s", UrlProblem::None, false, "::1", 9, "/s"},
      {"http://h?q", UrlProblem::None, false, "h", 80, "/?q"},
      {"ftp://h/a.mp3", UrlProblem::OtherScheme, false, "", 0, ""},
      {"mms://h/a", UrlProblem::OtherScheme, false, "", 0, ""},
      {"file:///c:/a.mp3", UrlProblem::OtherScheme, false, "", 0, ""},
      {"c:\\music\\a.mp3", UrlProblem::NotAnAddress, false, "", 0, ""},
      {"http:///a", UrlProblem::BadHost, false, "", 0, ""},
      {"http://h h/a", UrlProblem::BadHost, false, "", 0, ""},
      {"http://h:0/", UrlProblem::BadPort, false, "", 0, ""},
      {"http://h:65536/", UrlProblem::BadPort, false, "", 0, ""},
      {"http://h:8x/", UrlProblem::BadPort, false, "", 0, ""},
  };
  for (const auto& r : rows) {
    // Left unset on purpose of the check below: ParseUrl has to write it on success too, as None.
    UrlProblem p;
    auto u = ParseUrl(r.text, &p);
    EXPECT_EQ(p, r.problem) << r.text;
    // This has to stop the test on a mismatch, since the lines below dereference the result.
    ASSERT_EQ(u.has_value(), r.problem == UrlProblem::None) << r.text;
    if (!u) continue;
    EXPECT_EQ(u->https, r.https) << r.text;
    EXPECT_EQ(u->host, r.host) << r.text;
    EXPECT_EQ(u->port, r.port) << r.text;
    EXPECT_EQ(u->path, r.path) << r.text;
  }
}

TEST(NetRules, RedirectTargets) {
  // The base has a port, a directory and a query so that each relative form shows what it keeps.
  // Two slashes keep only the scheme, one slash keeps host and port, and a bare name replaces
  // live.mp3 and its query within /dir/.
  const Url base = *ParseUrl("http://a.example:8000/dir/live.mp3?x=1");
  struct Row { const char* location; const char* want; } rows[] = {
      {"http://b.example/x.mp3", "http://b.example/x.mp3"},
      {"//c.example/y", "http://c.example/y"},
      {"/top", "http://a.example:8000/top"},
      {"other.mp3", "http://a.example:8000/dir/other.mp3"},
      {"ftp://d.example/z", nullptr},
      {"", nullptr},
  };
  for (const auto& r : rows) {
    auto u = ResolveLocation(base, r.location);
    if (!r.want) {
      EXPECT_FALSE(u) << r.location;
      continue;
    }
    ASSERT_TRUE(u) << r.location;
    // FormatUrl leaves out the default port, so b.example comes back without :80 while :8000
    // stays.
    EXPECT_EQ(FormatUrl(*u), r.want);
  }
}

// Tries count from 1 and the wait is 500 ms doubled for each further one: try 5 gives 500 * 16 =
// 8000. Outside 1 to 5 there is no value at all, which is different from a wait of 0.
TEST(NetRules, BackoffDoublesForFiveTriesThenGivesUp) {
  EXPECT_EQ(BackoffMs(1), 500);
  EXPECT_EQ(BackoffMs(2), 1000);
  EXPECT_EQ(BackoffMs(5), 8000);
  EXPECT_FALSE(BackoffMs(6));
  EXPECT_FALSE(BackoffMs(0));
}

TEST(NetRules, StationFileKinds) {
  // The path's extension is read without its query and in any case, and it decides even against a
  // text/plain type. The type helps where the path has no extension, with its parameters ignored.
  // The last row shows that pls without a dot is not an extension.
  struct Row { const char* path; const char* type; StationKind want; } rows[] = {
      {"/listen.pls", "", StationKind::Pls},
      {"/LISTEN.M3U?sid=1", "text/plain", StationKind::M3u},
      {"/a.m3u8", "", StationKind::M3u},
      {"/stream", "audio/x-scpls", StationKind::Pls},
      {"/stream", "audio/x-mpegurl; charset=utf-8", StationKind::M3u},
      {"/live.mp3", "audio/mpeg", StationKind::None},
      {"/pls", "", StationKind::None},
  };
  for (const auto& r : rows) EXPECT_EQ(StationKindOf(r.path, r.type), r.want) << r.path;
}

TEST(NetRules, StationFilesListTheirStreamsInOrder) {
  // Entries are sorted by number, not by position or as text: File2 stands before File1 here, and
  // File10 would sort before File2 as text. The byte order mark is skipped, the ftp entry is left
  // out, and File10 counts although NumberOfEntries says 3.
  const std::string pls =
      "\xEF\xBB\xBF[playlist]\r\nNumberOfEntries=3\r\nFile2=http://b.example/2\r\n"
      "Title2=Two\r\nfile1 = ignored\r\nFile1=http://a.example/1\r\nFile3=ftp://c.example/3\r\n"
      "File10=https://d.example/10\r\nVersion=2\r\n";
  EXPECT_EQ(ParseStationFile(StationKind::Pls, pls),
            (std::vector<std::string>{"http://a.example/1", "http://b.example/2",
                                      "https://d.example/10"}));
  // Comment lines, blank lines and the relative name are left out. Spaces and a carriage return
  // around an address are trimmed.
  const std::string m3u =
      "#EXTM3U\n#EXTINF:-1,Station\nhttp://a.example:8000/live\n\nrelative.mp3\n"
      "  https://b.example/x  \r\n";
  EXPECT_EQ(ParseStationFile(StationKind::M3u, m3u),
            (std::vector<std::string>{"http://a.example:8000/live", "https://b.example/x"}));
  std::string many;
  for (int i = 0; i < 200; ++i) many += "http://h/" + std::to_string(i) + "\n";
  // The list is capped at 64 entries, so a huge station file cannot grow it further.
  EXPECT_EQ(ParseStationFile(StationKind::M3u, many).size(), 64u);
  EXPECT_TRUE(ParseStationFile(StationKind::None, m3u).empty());
}

}  // namespace
