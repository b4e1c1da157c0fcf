// File types: filter items, the extension rule and the settings page's list.
#include "shell/desktop/file_types.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

using Items = std::vector<std::string>;

TEST(FilterItems, EachItemEndsInASemicolon) {
  struct Row {
    const char* filter;
    Items items;
    const char* note;
  };
  const Row rows[] = {
      {"*.mp3;*.wav;", {"*.mp3", "*.wav"}, "the usual form"},
      {"*.mp3;*.wav", {"*.mp3"}, "no final ';' drops the last item"},
      {"Audio *.mp3;*.ogg;", {"*.mp3", "*.ogg"}, "an item starts at its last '*'"},
      {"**.aac;", {"*.aac"}, "two stars"},
      {"", {}, "empty"},
      {";;*.mid;", {"*.mid"}, "empty items are left out"},
  };
  for (const Row& r : rows) EXPECT_EQ(FilterItems(r.filter), r.items) << r.note;
}

TEST(AssociationKey, DotsRemovedOnePutInFront) {
  struct Row {
    const char* extension;
    const char* key;
  };
  const Row rows[] = {{".mp3", ".mp3"}, {"mp3", ".mp3"}, {".m.p3", ".mp3"},
                      {"...", ""},      {"", ""},        {"scj", ".scj"}};
  for (const Row& r : rows) EXPECT_EQ(AssociationKey(r.extension), r.key) << r.extension;
}

TEST(ExtRows, BuildingFollowsTheStoredChecks) {
  std::array<bool, shell::kMaxExtEntries> checks{};
  const std::vector<std::string> names = {"*.MP3", "*.wav", "*.wav"};
  checks[0] = false;
  checks[1] = true;
  checks[2] = false;  // a later duplicate does not count
  const auto rows = BuildExtRows({"*.mp3;*.wav;", "*.ogg;*.mp3;"}, names, checks);
  ASSERT_EQ(rows.size(), 4u);
  const std::pair<const char*, bool> expected[] = {
      {"*.mp3", false}, {"*.wav", true}, {"*.ogg", true}, {"*.mp3", false}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].caption, expected[i].first) << i;
    EXPECT_EQ(rows[i].checked, expected[i].second) << i;
  }
}

TEST(ExtRows, ApplyingStoresEveryRowAndAssociatesTheCheckedOnes) {
  std::array<bool, shell::kMaxExtEntries> checks{};
  std::vector<std::string> names = {"*.a", "*.b", "*.c", "*.d"};
  checks.fill(true);
  const std::vector<ExtRow> rows = {{"*.mp3", true}, {"*.wav", false}, {"*.ogg", true}};
  const auto associate = ApplyExtRows(rows, names, checks);
  EXPECT_EQ(associate, (Items{".mp3", ".ogg"}));
  EXPECT_EQ(names, (Items{"*.mp3", "*.wav", "*.ogg"}));  // the surplus entry is gone
  EXPECT_TRUE(checks[0]);
  EXPECT_FALSE(checks[1]);  // unchecked: only the flag changes
  EXPECT_TRUE(checks[2]);

  names.clear();
  const auto grown = ApplyExtRows(rows, names, checks);
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(grown.size(), 2u);
}

}  // namespace
}  // namespace desktop

namespace {

// Only what a bound decoder plays (and the skin's list files) may open in the player; a type
// the system runs or follows never, whatever a filter or the stored list says: with .exe given
// to the player, every program the user starts would open in it instead.
TEST(MayAssociate, OnlyDecoderTypesAndTheListTypeNeverWhatTheSystemRuns) {
  const std::vector<std::string> filters = {"*.mp3;*.WAV;", "*.ogg;*.exe;*.Lnk;"};
  struct Case {
    const char* extension;
    const char* list_extension;
    bool allowed;
  };
  const Case cases[] = {
      {".mp3", ".m3u", true},   {"mp3", "", true},       {".MP3", "", true},
      {".wav", "", true},       {".ogg", "", true},      {".m3u", ".m3u", true},
      {".M3U", ".m3u", true},   {".m3u", "", false},     {".flac", ".m3u", false},
      {".exe", "", false},      {".EXE", ".exe", false}, {".lnk", "", false},
      {".com", "", false},      {".bat", "", false},     {".cmd", "", false},
      {".pif", "", false},      {".scr", "", false},     {".msi", "", false},
      {".ps1", "", false},      {".vbs", "", false},     {".js", "", false},
      {".url", "", false},      {"..exe", "", false},    {"", "", false},
      {".", "", false},         {".*", "", false},       {".mp3 ", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop::MayAssociate(c.extension, filters, c.list_extension), c.allowed)
        << "'" << c.extension << "' list '" << c.list_extension << "'";
}

}  // namespace
