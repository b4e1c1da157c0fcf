// The one rule the skins menu and the settings page use for "the current skin": 默认皮肤 for no
// name, otherwise the skin whose name matches in any ASCII letter case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/core/skin_names.h"

namespace shell::skins {
namespace {

TEST(SkinNames, CurrentEntryForMenuAndList) {
  const std::vector<std::string> names = {"Aaa", "base-2.91.wsz", "Fresh"};
  struct Case {
    const char* current;
    int entry;
    const char* note;
  };
  const Case cases[] = {
      {"", 0, "no name: the built-in skin, entry 0"},
      {"Aaa", 1, "the first skin"},
      {"BASE-2.91.WSZ", 2, "another letter case: the same file"},
      {"fresh", 3, "the last"},
      {"Gone.wsz", -1, "a skin no longer there: nothing checked"},
      {"Fresh ", -1, "a trailing space is another name"},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrentEntry(names, c.current), c.entry) << c.note;
  EXPECT_STREQ(kDefaultSkinCaption, "默认皮肤");
}

}  // namespace
}  // namespace shell::skins
