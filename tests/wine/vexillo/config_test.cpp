// The keys Vexillo shares with the shell's INI file: read at creation and at the first showing,
// with their range rules, and written when the windows are freed.
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;

// The values are kept as text, so a case can also store what is not a plain integer, such as "ten"
// or "1e2".
struct Key {
  const char* section;
  const char* key;
  const char* value;
};

// Call this before CreateAndLoad, since the library reads the keys at creation and at the first
// showing. A failed ASSERT_TRUE leaves only this helper, skipping the remaining keys; the calling
// test runs on.
void WriteIni(const std::vector<Key>& keys) {
  for (const Key& k : keys) ASSERT_TRUE(wt::IniWrite(IniPath(), k.section, k.key, k.value));
}

// An absent key comes back as the text "<missing>", so a comparison fails with a readable value
// instead of reading an empty optional.
std::string Ini(const char* section, const char* key) {
  return wt::IniValue(IniPath(), section, key).value_or("<missing>");
}

// Screen coordinates with right and bottom exclusive: width is right - left, and left and top
// compare directly with the stored keys.
RECT Bounds(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Each axis is judged by itself, so one key can be rejected while the other is kept. The rows list
// the keys top first, but the flags and expected numbers left first; a 0 beside a false flag is
// only a filler.
struct PlaceCase {
  const char* note;
  bool file;
  std::vector<Key> keys;
  bool left_kept, top_kept;  // else centred on that axis
  int left, top;             // expected when kept
};

constexpr char kMain[] = "SKINS MAINFORM";

// The screen of the test display is 1280 x 1024; the window 275 x 116.
const PlaceCase kPlaces[] = {
    {"no INI file: centred", false, {}, false, false, 0, 0},
    {"file without the keys: centred", true, {{kMain, "vol", "10"}}, false, false, 0, 0},
    {"both in range", true, {{kMain, "top", "100"}, {kMain, "left", "200"}}, true, true, 200, 100},
    {"top -10 rejected", true, {{kMain, "top", "-10"}, {kMain, "left", "200"}}, true, false, 200, 0},
    {"top -9 kept", true, {{kMain, "top", "-9"}, {kMain, "left", "200"}}, true, true, 200, -9},
    {"top screen height - 20 rejected", true, {{kMain, "top", "1004"}, {kMain, "left", "0"}},
     true, false, 0, 0},
    {"top screen height - 21 kept", true, {{kMain, "top", "1003"}, {kMain, "left", "0"}}, true,
     true, 0, 1003},
    {"left screen width - 20 rejected", true, {{kMain, "top", "10"}, {kMain, "left", "1260"}},
     false, true, 0, 10},
    {"left screen width - 21 kept", true, {{kMain, "top", "10"}, {kMain, "left", "1259"}}, true,
     true, 1259, 10},
    {"left 20 - width rejected", true, {{kMain, "top", "10"}, {kMain, "left", "-255"}}, false,
     true, 0, 10},
    {"left 21 - width kept", true, {{kMain, "top", "10"}, {kMain, "left", "-254"}}, true, true,
     -254, 10},
    {"not a number counts as missing", true, {{kMain, "top", "ten"}, {kMain, "left", "1e2"}},
     false, false, 0, 0},
};

class FirstShowing : public VexilloTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(FirstShowing, PlacesTheMainWindowByTheStoredKeys) {
  const PlaceCase& c = GetParam();
  if (c.file) WriteIni(c.keys);
  CreateAndLoad(temp().Path(L"empty"));
  const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  // The limits in kPlaces are literals worked out for this screen, such as 1024 - 20 = 1004 and
  // 1280 - 20 = 1260, so any other size stops the test here.
  ASSERT_EQ(screen_w, 1280);
  ASSERT_EQ(screen_h, 1024);
  const RECT main = Bounds(MainWindow());
  const RECT list = Bounds(ListWindow());
  // The division is in integers: 640 - 137 = 503.
  const int centred_left = screen_w / 2 - 275 / 2;
  // The top lies two window heights above the middle of the screen, not half of one: 512 - 232 =
  // 280. The main window then ends at 396, where the playlist is expected to start.
  const int centred_top = screen_h / 2 - 2 * 116;
  EXPECT_EQ(main.left, c.left_kept ? c.left : centred_left);
  EXPECT_EQ(main.top, c.top_kept ? c.top : centred_top);
  // A centred axis brings the playlist window along: below the main window, same left.
  if (!c.left_kept) {
    EXPECT_EQ(list.left, main.left);
  }
  if (!c.top_kept) {
    EXPECT_EQ(list.top, main.bottom);
  }
}

INSTANTIATE_TEST_SUITE_P(Vexillo, FirstShowing, ::testing::ValuesIn(kPlaces));

TEST_F(VexilloTest, KeysAreWrittenWhenTheWindowsAreFreed) {
  WriteIni({{kMain, "top", "100"}, {kMain, "left", "200"}, {kMain, "is_top", "1"}});
  CreateAndLoad(temp().Path(L"empty"));
  // Moving the window away from the stored 200, 100 shows that Free writes the current place and
  // not the values read earlier. The zero size is ignored because of SWP_NOSIZE.
  SetWindowPos(MainWindow(), nullptr, 220, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  lib().Free();
  EXPECT_EQ(Ini(kMain, "top"), "130");
  EXPECT_EQ(Ini(kMain, "left"), "220");
  EXPECT_EQ(Ini(kMain, "vol"), "55") << "full volume: knob at bar width 68 - knob 13";
  EXPECT_EQ(Ini(kMain, "is_min_bar"), "0");
  EXPECT_EQ(Ini(kMain, "is_open_pl"), "1");
  EXPECT_EQ(Ini(kMain, "is_open_sj"), "0");
  EXPECT_EQ(Ini(kMain, "is_top"), "1") << "the shell's key stays as it was";
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "wz_id"), "3");
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "is_wz"), "1");
}

TEST_F(VexilloTest, KeysReadAtCreationAndFirstShowingComeBackAtFree) {
  // Apart from is_min_bar, each value differs from what the library writes without stored keys
  // (vol 55, wz_id 3, is_wz 1 and so on), so a default written back cannot pass for a key that was
  // read.
  WriteIni({{kMain, "is_open_pl", "0"}, {kMain, "is_open_sj", "1"}, {kMain, "vol", "20"},
            {kMain, "is_min_bar", "0"}, {"SKINS WINMAP_MOVE", "wz_id", "1"},
            {"SKINS WINMAP_MOVE", "wz", "-7"}, {"SKINS WINMAP_MOVE", "is_wz", "0"}});
  const MadeSkin made = MakeSkin(1);
  CreateAndLoad(SkinFolder(made, L"keys"));
  // Shuffle on and playlist closed show on their buttons; volume 20 picks its row.
  const wt::Picture window = CaptureMain();
  namespace sr = layout::shufrep;
  const SheetPicture& shufrep = made.Sheet(layout::SHEET_SHUFREP);
  // Looks are compared by the middle pixel: the button in the captured window against the same
  // piece of the generated sheet. The capture has to come before Free, which takes the windows
  // away.
  EXPECT_EQ(MiddleOf(window, sj_button), shufrep.Middle(sr::RectOf(sr::SHUFFLE_ON)));
  EXPECT_EQ(MiddleOf(window, pl_button), shufrep.Middle(sr::RectOf(sr::PL_OFF)));
  EXPECT_EQ(MiddleOf(window, vol_pro),
            made.Sheet(layout::SHEET_VOLUME).Middle(layout::slider::VolumeRow(10, 68)))
      << "offset 20 of 54 is row 10";
  lib().Free();
  EXPECT_EQ(Ini(kMain, "is_open_pl"), "0");
  EXPECT_EQ(Ini(kMain, "is_open_sj"), "1");
  EXPECT_EQ(Ini(kMain, "vol"), "20");
  EXPECT_EQ(Ini(kMain, "is_min_bar"), "0");
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "wz_id"), "1");
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "wz"), "-7");
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "is_wz"), "0");
}

// Holds no section for the key to be checked; the test derives it from the key's name.
struct ValueCase {
  const char* note;
  std::vector<Key> stored;
  const char* key;
  const char* written;
};

// Out-of-range values keep what was there before them.
const ValueCase kValues[] = {
    {"vol beyond the bar keeps full volume", {{kMain, "vol", "56"}}, "vol", "55"},
    {"negative vol keeps full volume", {{kMain, "vol", "-1"}}, "vol", "55"},
    {"is_open_pl 2 counts as open", {{kMain, "is_open_pl", "2"}}, "is_open_pl", "1"},
    {"is_open_sj -1 counts as off", {{kMain, "is_open_sj", "-1"}}, "is_open_sj", "0"},
    {"is_wz 2 leaves docking as it was", {{"SKINS WINMAP_MOVE", "is_wz", "2"}}, "is_wz", "1"},
    {"wz_id 9 leaves the side as it was", {{"SKINS WINMAP_MOVE", "wz_id", "9"}}, "wz_id", "3"},
};

class StoredValues : public VexilloTest, public ::testing::WithParamInterface<ValueCase> {};

// Nothing touches the windows between loading and Free, so the file shows what the library made of
// the stored value: "56" is one past the last volume offset and comes back as "55".
TEST_P(StoredValues, OutOfRangeKeepsTheDefault) {
  WriteIni(GetParam().stored);
  CreateAndLoad(temp().Path(L"empty"));
  lib().Free();
  // rfind with position 0 is a prefix test. "wz_id" passes it, "is_wz" does not and is compared by
  // name, and keys such as "vol" fall through to kMain.
  const std::string section =
      std::string(GetParam().key).rfind("wz", 0) == 0 || std::string(GetParam().key) == "is_wz"
          ? "SKINS WINMAP_MOVE"
          : kMain;
  EXPECT_EQ(Ini(section.c_str(), GetParam().key), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Vexillo, StoredValues, ::testing::ValuesIn(kValues));

// A window that never got a skin never read its place: the stored place must survive.
TEST_F(VexilloTest, FreeBeforeAnySkinKeepsTheStoredPlace) {
  WriteIni({{kMain, "top", "100"}, {kMain, "left", "200"}, {kMain, "vol", "30"}});
  // Create alone makes the windows without loading a skin, unlike CreateAndLoad in the other
  // tests.
  lib().Create();
  lib().Free();
  EXPECT_EQ(Ini(kMain, "top"), "100");
  EXPECT_EQ(Ini(kMain, "left"), "200");
  EXPECT_EQ(Ini(kMain, "vol"), "30");
  // This key was not stored above, so finding it proves that Free did write the file; the place
  // did not survive merely because nothing was saved.
  EXPECT_EQ(Ini(kMain, "is_open_pl"), "1");
}

// A stored shade flag folds the window at its first showing; a later skin keeps the strip,
// with the small digits at their places, and the flag is written back.
TEST_F(VexilloTest, StoredShadeFlagFoldsTheWindowAtFirstShowingAndSkinSwitchesKeepIt) {
  WriteIni({{kMain, "is_min_bar", "1"}, {kMain, "top", "100"}, {kMain, "left", "200"}});
  CreateAndLoad(temp().Path(L"empty"));
  RECT r = Bounds(MainWindow());
  EXPECT_EQ(r.right - r.left, 275);
  // Only the height changes when folded, from 116 to 14; the width stays 275.
  EXPECT_EQ(r.bottom - r.top, 14);
  EXPECT_EQ(r.top, 100) << "placed by the keys first, then folded";
  lib().ChangeSkin(SkinFolder(MakeSkin(2), L"second"));
  Pump();
  r = Bounds(MainWindow());
  EXPECT_EQ(r.bottom - r.top, 14);
  // Read after the skin change, so these numbers check the layout made for the second skin and not
  // the one from the first showing.
  const RECT digit = Element(right_time_img2).place;
  EXPECT_EQ(digit.left, 152);
  EXPECT_EQ(digit.right - digit.left, 5);
  const RECT bar = Element(pro).place;
  EXPECT_EQ(bar.left, 226);
  EXPECT_EQ(bar.right - bar.left, 17);
  lib().Free();
  EXPECT_EQ(Ini(kMain, "is_min_bar"), "1");
}

TEST_F(VexilloTest, ReadOnlyIniIsMadeWritable) {
  WriteIni({{kMain, "top", "100"}, {kMain, "left", "200"}});
  // Set after the keys are stored and before the library starts, so the library meets a file that
  // is already read-only.
  SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_READONLY);
  CreateAndLoad(temp().Path(L"empty"));
  SetWindowPos(MainWindow(), nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  lib().Free();
  // A missing file fails here too: GetFileAttributesW then returns all bits set, including the
  // read-only one.
  EXPECT_EQ(GetFileAttributesW(IniPath().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  // 310 differs from the stored 100, so the write itself must have got through, not just the
  // change of attribute.
  EXPECT_EQ(Ini(kMain, "top"), "310");
}

// Without WriteIni there are no stored keys, so the values read after Free are the library's own
// defaults.
TEST_F(VexilloTest, NoIniFileStartsWithThePlaylistDockedBelow) {
  CreateAndLoad(temp().Path(L"empty"));
  lib().Free();
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "wz_id"), "3");
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "is_wz"), "1");
  EXPECT_EQ(Ini("SKINS WINMAP_MOVE", "wz"), "0") << "same left as the main window";
  EXPECT_EQ(Ini(kMain, "is_open_pl"), "1");
  EXPECT_EQ(Ini(kMain, "is_open_sj"), "0");
}

}  // namespace
}  // namespace vt
