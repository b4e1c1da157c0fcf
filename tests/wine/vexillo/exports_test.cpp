// The library's face to the shell: its exports, what they answer without windows, the
// lifecycle of its two windows, its messages to the host and its about box.
#include <cstring>

#include "common/host_protocol.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

using main_ui::MainElement;

constexpr const char* kExports[] = {
    "get_bsf", "skins_create", "skins_free", "aboutform", "change_cur_skins", "is_true_skins",
    "change_skins", "set_position", "get_dis_name", "read_player_zt", "get_vol", "set_vol",
    "set_skins_bal", "set_top", "min_run", "play", "pause", "stop", "prev_file", "next_file",
    "is_loop", "open_and_close_loop", "is_shuffle", "open_and_close_shuffle", "is_open_list",
    "open_and_close_list", "add_file", "insert_file", "delete_sx_file", "delete_all_file",
    "get_cur_select_filepath", "create_new_scj", "open_scj", "close_scj", "open_list_file",
    "save_list_file", "open_list_dlg", "get_list_filter"};

TEST_F(VexilloTest, ExportsAllThirtyEightUnderPlainNames) {
  static_assert(std::size(kExports) == 38);
  for (const char* name : kExports) EXPECT_NE(lib().Find(name), nullptr) << name;
  // Decorated stdcall names (name@bytes) would mean the .def file was not applied.
  EXPECT_EQ(lib().Find("change_cur_skins@4"), nullptr);
  EXPECT_EQ(lib().Find("change_cur_skins@8"), nullptr);
}

// Every export answers its "no windows" value, and touches no output, before skins_create and
// after skins_free; the signature and the list filter are constants and answer always.
void ExpectNoWindowAnswers(const Library& l) {
  EXPECT_STREQ(l.Export<get_bsf_fn>("get_bsf")(), "QUOR SKINS LIB");
  EXPECT_STREQ(l.Export<text_query_fn>("get_list_filter")(), "*.scj");
  EXPECT_EQ(l.Export<get_vol_fn>("get_vol")(), 0);
  EXPECT_EQ(l.Export<bool_query_fn>("is_loop")(), 0);
  EXPECT_EQ(l.Export<bool_query_fn>("is_shuffle")(), 0);
  EXPECT_EQ(l.Export<bool_query_fn>("is_open_list")(), 0);
  EXPECT_STREQ(l.Export<text_query_fn>("get_cur_select_filepath")(), "");
  int32_t state = 77;
  l.Export<read_player_zt_fn>("read_player_zt")(&state);
  EXPECT_EQ(state, 77);
  const char* name = "untouched";
  const char* other = "untouched";
  l.Export<get_dis_name_fn>("get_dis_name")("C:\\a.mp3", &name, &other);
  EXPECT_STREQ(name, "untouched");
  EXPECT_STREQ(other, "untouched");
  // Nothing creates a window, nothing reaches the host, nothing faults.
  l.Export<change_cur_skins_fn>("change_cur_skins")("");
  l.Export<change_skins_fn>("change_skins")("C:\\");
  l.Export<aboutform_fn>("aboutform")();
  l.Export<skin_set_position_fn>("set_position")("001:02", "003:04", 10, 100);
  l.Export<set_vol_fn>("set_vol")(50);
  l.Export<set_skins_bal_fn>("set_skins_bal")(1);
  l.Export<set_top_fn>("set_top")(1);
  l.Export<add_file_fn>("add_file")("C:\\a.mp3", "a", 1);
  l.Export<insert_file_fn>("insert_file")("C:\\a.mp3", "a", 0, 0);
  l.Export<text_arg_fn>("open_list_file")("C:\\a.scj");
  l.Export<int_setter_fn>("open_and_close_list")(1);
  for (const char* v : {"min_run", "play", "pause", "stop", "prev_file", "next_file",
                        "delete_sx_file", "delete_all_file", "open_scj", "close_scj"}) {
    l.Export<void_fn>(v)();
  }
  EXPECT_EQ(MainWindow(), nullptr);
  EXPECT_EQ(ListWindow(), nullptr);
}

TEST_F(VexilloTest, ExportsWithoutWindowsAnswerNothingBeforeCreateAndAfterFree) {
  ExpectNoWindowAnswers(lib());
  lib().Create();
  ASSERT_NE(MainWindow(), nullptr);
  lib().Free();
  Pump(0);
  ExpectNoWindowAnswers(lib());
  // Only the balance report of a skin load reaches the host: no load ran here.
  EXPECT_TRUE(host().received().empty());
}

struct TrueSkinsCase {
  const char* path;  // relative to the temporary folder when it does not start with a drive
  bool make_folder;
  abi_bool expected;
  const char* note;
};

TEST_F(VexilloTest, IsTrueSkinsTakesFoldersAndArchiveNamesWithoutLookingInside) {
  const TrueSkinsCase cases[] = {
      {"skins\\Blue", true, 1, "an existing folder"},
      {"skins\\Blue.bmp", true, 1, "a folder, whatever its name ends in"},
      {"skins\\Missing.WSZ", false, 1, "archive name in capitals, no such file"},
      {"skins\\Missing.Zip", false, 1, "mixed case"},
      {"skins\\picture.bmp", false, 0, "a bitmap name"},
      {"skins\\NoExtension", false, 0, "no extension, not a folder"},
      {"skins\\wsz", false, 0, "the letters without the dot"},
  };
  auto is_true = lib().Export<is_true_skins_fn>("is_true_skins");
  for (const TrueSkinsCase& c : cases) {
    const std::wstring path = temp().Path(wt::AnsiToWide(c.path));
    if (c.make_folder) temp().MakeDir(wt::AnsiToWide(c.path));
    EXPECT_EQ(is_true(wt::WideToAnsi(path).c_str()), c.expected) << c.note;
  }
  EXPECT_EQ(is_true(""), 0);
}

TEST_F(VexilloTest, CreateMakesTwoParkedWindowsThatFreeDestroys) {
  lib().Create();
  const HWND main = MainWindow();
  const HWND list = ListWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(wt::WindowText(main), L"Sonarelle");
  // A skinned window draws its own title bar: no caption, no border.
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(IsWindowVisible(main));
  // The playlist window is owned by the main window and parked beyond the screen's top left,
  // hidden: off screen it would show nothing, and mapping it there only to unmap it at the
  // first skin load cost every start two round trips to the window server.
  EXPECT_EQ(GetWindow(list, GW_OWNER), main);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(lib().Export<bool_query_fn>("is_open_list")(), 0) << "nothing of it is on screen";
  RECT r;
  GetWindowRect(list, &r);
  EXPECT_EQ(r.left, -GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.top, -GetSystemMetrics(SM_CYSCREEN));
  // The main window waits beyond the screen's bottom right.
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 2 * GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.top, 2 * GetSystemMetrics(SM_CYSCREEN));

  lib().Free();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(list));
  // The classes go with the windows, so the library can be unloaded cleanly.
  WNDCLASSEXW wc{sizeof wc};
  EXPECT_FALSE(GetClassInfoExW(lib().module(), L"Tquor_skins_main", &wc));
}

TEST_F(VexilloTest, SecondCreateKeepsTheWindowsItHas) {
  lib().Create();
  const HWND main = MainWindow();
  lib().Create();
  EXPECT_EQ(MainWindow(), main);
  EXPECT_EQ(wt::TopWindows(GetCurrentProcessId(), L"Tquor_skins_main").size(), 1u);
}

TEST_F(VexilloTest, FirstLoadUnparksThePlaylistWindowAndShowsTheMainWindow) {
  CreateAndLoad(temp().Path(L"no such folder"));
  const HWND list = ListWindow();
  RECT r;
  GetWindowRect(list, &r);
  EXPECT_TRUE(IsWindowVisible(list)) << "the playlist is open at a first start";
  EXPECT_GT(r.left, -GetSystemMetrics(SM_CXSCREEN));
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
  // Every reload lowers the playlist window by 20 before its layout gives the height back.
  const int height = r.bottom - r.top;
  lib().ChangeSkin(temp().Path(L"no such folder"));
  lib().Export<change_skins_fn>("change_skins")("");
  GetWindowRect(list, &r);
  EXPECT_EQ(r.bottom - r.top, height);
}

TEST_F(VexilloTest, CloseRequestIsPostedToTheHost) {
  CreateAndLoad(temp().Path(L"empty"));
  host().Clear();
  SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(host().Count(host::HM_CLOSE), 0u) << "must be posted, not sent";
  Pump();
  ASSERT_EQ(host().Count(host::HM_CLOSE), 1u);
  EXPECT_TRUE(host().received().back().posted);
  EXPECT_TRUE(IsWindow(MainWindow())) << "the shell decides when the windows go";
}

TEST_F(VexilloTest, SkinLoadReportsTheBalanceToTheHost) {
  CreateAndLoad(temp().Path(L"empty"));
  // The knob starts centred: "both channels", wParam 0, lParam 0.
  ASSERT_EQ(host().Count(host::HM_BAL_MID), 1u);
  const HostMessage& m = host().received().front();
  EXPECT_EQ(m.wparam, 0u);
  EXPECT_EQ(m.lparam, 0);
  EXPECT_FALSE(m.posted);
}

TEST_F(VexilloTest, SkinLoadCompletesWithoutHostWindow) {
  host().Leave();  // no "Tquorplayer" window: every message goes nowhere
  CreateAndLoad(temp().Path(L"empty"));
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
}

TEST_F(VexilloTest, AboutBoxIsModalOverTheMainWindowAndNamesTheMaker) {
  CreateAndLoad(temp().Path(L"empty"));
  wt::Picture shot;
  DialogWatcher watcher(IDOK, [&](HWND box) {
    Sleep(200);  // let it paint
    RECT r{};
    GetWindowRect(box, &r);
    shot = wt::CaptureScreen(r);
  });
  lib().Export<aboutform_fn>("aboutform")();  // returns once the watcher closed the box
  ASSERT_EQ(watcher.Count(), 1);
  EXPECT_EQ(watcher.LastOwner(), MainWindow());
  const std::wstring text = watcher.LastText();
  EXPECT_EQ(watcher.LastCaption(), wt::Utf8ToWide("关于"));
  EXPECT_NE(text.find(wt::Utf8ToWide("Sonarelle （WINAMP皮肤调用）插件  V1.0")), std::wstring::npos)
      << text;
  EXPECT_NE(text.find(L"Vexillo skin plug-in for Sonarelle"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"Version "), std::wstring::npos) << text;
  EXPECT_NE(text.find(wt::Utf8ToWide("© 2026 the Sonarelle developers")), std::wstring::npos);
  EXPECT_TRUE(IsWindowEnabled(MainWindow())) << "the owner is enabled again after the box";
  if (!ShotsFolder().empty() && !shot.Empty()) wt::SaveBmp24(shot, ShotsFolder() + L"vexillo-about.bmp");
}

}  // namespace
}  // namespace vt
