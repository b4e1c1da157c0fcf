// Names for parameterised cases made from their notes, so that ctest and a failure say which
// case it was: letters and digits only (all GoogleTest accepts), each word capitalised, and the
// case's index after them so that two similar notes never give one name.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test_names {

template <class Case>
std::string FromNote(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  bool word_start = true;
  for (const char* p = info.param.note; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80 && std::isalnum(c)) {
      name += static_cast<char>(word_start ? std::toupper(c) : c);
      word_start = false;
    } else {
      word_start = true;
    }
  }
  return name + "_" + std::to_string(info.index);
}

}  // namespace test_names
