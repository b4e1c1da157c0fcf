// Joining the command line's arguments back into the one file name they came from.
#include <gtest/gtest.h>

#include <iterator>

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

namespace {

// What the system's parser makes of the program's name: a quoted name ends at the next quote
// (text right after it is the first argument), an unquoted one at the first blank.
struct ArgumentsCase {
  const wchar_t* line;
  bool has_arguments;
};

const ArgumentsCase kArgumentCases[] = {
    {L"", false},
    {L"Sonarelle.exe", false},
    {L"Sonarelle.exe   \t ", false},
    {L"\"C:\\Program Files\\Sonarelle\\Sonarelle.exe\"", false},
    {L"\"C:\\Program Files\\Sonarelle\\Sonarelle.exe\"  ", false},
    {L"\"C:\\Program Files\\Sonarelle.exe", false},  // never closed: all of it is the name
    {L"\"C:\\Program Files\\Sonarelle\\Sonarelle.exe\" \"C:\\My Song.mp3\"", true},
    {L"\"C:\\Sonarelle.exe\"x.mp3", true},
    {L"Sonarelle.exe C:\\a.mp3", true},
    {L"Sonarelle.exe\tC:\\a.mp3", true},
    {L"Sonarelle.exe \"\"", true},  // one empty argument
    {L"C:\\Program Files\\Sonarelle.exe", true},  // unquoted: "Files..." is an argument
};

TEST(HasArguments, Table) {
  for (size_t i = 0; i < std::size(kArgumentCases); ++i)
    EXPECT_EQ(shell::HasArguments(kArgumentCases[i].line), kArgumentCases[i].has_arguments)
        << "row " << i;
}

}  // namespace
