// Joining the command line's arguments back into the one file name they came from.
#include <gtest/gtest.h>

#include "shell/core/command_line.h"

namespace {

struct JoinCase {
  const char* note;
  std::vector<std::string> args;
  std::string joined;
};

const JoinCase kCases[] = {
    {"a name with a space split over two arguments", {"C:\\My", "Song.mp3"}, "C:\\My Song.mp3"},
    {"one quoted argument", {"C:\\My Song.mp3"}, "C:\\My Song.mp3"},
    {"each argument is trimmed", {"  C:\\a  ", "\tb.mp3 "}, "C:\\a b.mp3"},
    {"no arguments", {}, ""},
    {"an empty first argument leaves no leading space", {"", "x.mp3"}, "x.mp3"},
    {"an empty middle argument keeps its space", {"a", "", "b"}, "a  b"},
    {"two spaces inside an argument stay", {"C:\\a  b.mp3"}, "C:\\a  b.mp3"},
};

TEST(JoinCommandLine, Table) {
  for (const JoinCase& c : kCases) EXPECT_EQ(shell::JoinCommandLine(c.args), c.joined) << c.note;
}

}  // namespace
