/*
 * Checks two helpers with tables of cases: one turns a program's path into the path of its ini
 * file, the other reads a 32-bit decimal from ini text. Each row carries a note that is printed
 * when its check fails, because the rows share one loop and one line number.
 */
#include "skinplugin/base/plugin_config.h"

#include <gtest/gtest.h>

namespace base {
namespace {

struct IniPathCase {
  const wchar_t* program;
  const wchar_t* ini;
  const char* note;
};

TEST(IniPathForProgram, IsBesideTheProgramAndNamedAfterIt) {
  // Only a dot after the last backslash starts an extension: C:\dir.d\player keeps its folder name
  // and gains .ini.
  const IniPathCase cases[] = {
      {L"D:\\Player\\Sonarelle.exe", L"D:\\Player\\Sonarelle.ini", "plain"},
      {L"C:\\a.b\\Sonarelle.exe", L"C:\\a.b\\Sonarelle.ini", "dot in a folder name"},
      {L"C:\\dir.d\\player", L"C:\\dir.d\\player.ini", "no extension, dotted folder"},
      {L"C:\\x\\my.player.exe", L"C:\\x\\my.player.ini", "only the last extension goes"},
      {L"\\\\server\\share\\p.EXE", L"\\\\server\\share\\p.ini", "network path"},
      {L"\u97f3\u4e50\\\u64ad\u653e.exe", L"\u97f3\u4e50\\\u64ad\u653e.ini", "Chinese names"},
  };
  for (const IniPathCase& c : cases) EXPECT_EQ(IniPathForProgram(c.program), c.ini) << c.note;
}

struct IntCase {
  const char* text;
  std::optional<int32_t> value;
  const char* note;
};

// A rejected text gives nullopt, which keeps it apart from a stored 0. 2147483648, one past the
// largest int32_t, is neither wrapped nor clamped.
TEST(ParseIniInt, ReadsDecimalsAndTakesAnythingElseAsMissing) {
  const IntCase cases[] = {
      {"0", 0, "zero"},
      {"-10", -10, "negative"},
      {"+7", 7, "explicit plus"},
      {"  42 ", 42, "blanks around"},
      {"2147483647", 2147483647, "largest"},
      {"-2147483648", INT32_MIN, "smallest"},
      {"2147483648", std::nullopt, "beyond 32 bits"},
      {"", std::nullopt, "empty"},
      {"-", std::nullopt, "sign alone"},
      {"+-5", std::nullopt, "two signs"},
      {"12px", std::nullopt, "trailing letters"},
      {"0x10", std::nullopt, "hexadecimal"},
      {"1 2", std::nullopt, "two numbers"},
  };
  for (const IntCase& c : cases) EXPECT_EQ(ParseIniInt(c.text), c.value) << c.note;
}

}  // namespace
}  // namespace base
