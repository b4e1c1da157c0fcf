// Integer values as the profile integer read takes them.
#include <gtest/gtest.h>

#include "shell/core/profile_int.h"

namespace {

struct IntCase {
  const char* text;
  std::optional<int32_t> value;
};

TEST(ProfileInt, Table) {
  // Hexadecimal text may fill all 32 bits, so 0xFFFFFFFF reads as -1, while decimal text must fit
  // the signed range: 2147483647 passes and 2147483648 gives nullopt. Nothing is clamped or read
  // in part, so "12a" is no value rather than 12.
  const IntCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"-10", -10},
      {"+7", 7},
      {"0x10", 16},
      {"0XfF", 255},
      {"0xFF8000", 16744448},
      {"0xFFFFFFFF", -1},
      {"0x100000000", std::nullopt},
      {"0x", std::nullopt},
      {"0xG1", std::nullopt},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12a", std::nullopt},
      {"text", std::nullopt},
      {"1 2", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const IntCase& c : cases) EXPECT_EQ(config::ParseProfileInt(c.text), c.value) << c.text;
}

}  // namespace
