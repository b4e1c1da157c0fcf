// The test doubles and the Wine support library, checked on their own: the shell's tests rely
// on a lacking export really being absent, on the logs being complete, and on reading windows
// of another process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

using build_paths::Double;

// One row of the parameter table. The test copies the built file under its test name, so one
// library can be checked under an awkward name.
struct DoubleKind {
  const wchar_t* built;     // file built by tests/doubles
  const wchar_t* copy_as;   // name in the test folder
  const char* signature;    // default get_bsf answer; empty: no get_bsf
  std::vector<const char*> exports;
  // Each entry must also stand in `exports`: the test walks `exports` and looks names up here, so
  // a name found only here would go unchecked.
  std::vector<const char*> lack;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DoubleKind. Without it a failing parameter is printed as raw bytes.
void PrintTo(const DoubleKind& k, std::ostream* os) { *os << wt::WideToAnsi(k.copy_as); }

// GetProcAddress compares names case-sensitively, so the spelling here must match the export
// exactly. Some names, such as set_top and set_position, belong to decoders as well and do not
// tell the kinds apart.
const std::vector<const char*> kSkinExports = {
    "get_bsf", "skins_create", "skins_free", "aboutform", "change_cur_skins", "is_true_skins",
    "change_skins", "set_position", "get_dis_name", "read_player_zt", "get_vol", "set_vol",
    "set_skins_bal", "set_top", "min_run", "play", "pause", "stop", "prev_file", "next_file",
    "is_loop", "open_and_close_loop", "is_shuffle", "open_and_close_shuffle", "is_open_list",
    "open_and_close_list", "add_file", "insert_file", "delete_sx_file", "delete_all_file",
    "get_cur_select_filepath", "create_new_scj", "open_scj", "close_scj", "open_list_file",
    "save_list_file", "open_list_dlg", "get_list_filter"};
const std::vector<const char*> kDecoderExports = {
    "get_bsf", "get_filter", "get_sm", "aboutform", "preferences", "player_create", "play_file",
    "open_URL", "set_play", "set_pause", "set_stop", "get_time", "set_position", "set_vol",
    "set_bal_left", "set_bal_right", "set_bal_mid", "fast_n", "get_dis_name", "set_top",
    "get_windows_zt", "get_formvisible", "set_windows_size", "is_cur_dis_windows",
    "set_disform_wz", "fileinfo", "player_free"};
const std::vector<const char*> kToolExports = {"get_bsf", "Execute_Tool", "get_sm", "aboutform",
                                               "preferences", "get_player_data", "close_tool"};

// Serves both TEST_P and TEST_F tests. Only the TEST_P test has a parameter, so GetParam must not
// be called from the others.
class TestDouble : public ::testing::TestWithParam<DoubleKind> {
 protected:
  // The variable belongs to this process, into which the doubles are loaded, and it is set before
  // a test loads one.
  void SetUp() override {
    ASSERT_TRUE(folder_.MakeDir(L"logs"));
    SetEnvironmentVariableW(L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs").c_str());
  }
  // The process environment outlives the fixture, so the variable is deleted here; otherwise a
  // later test would inherit the path of this test's folder.
  void TearDown() override { SetEnvironmentVariableW(L"SONARELLE_DOUBLE_LOG_DIR", nullptr); }

  // A full path makes Windows load this test's copy instead of searching for the name. The caller
  // checks for null and balances each load with FreeLibrary.
  HMODULE Load(const std::wstring& name) { return LoadLibraryW(folder_.Path(name).c_str()); }

  wt::TempFolder folder_{L"doubles"};
};

// The script sits beside the library, named after it with ".script" for its last extension.
std::wstring ScriptName(const std::wstring& dll) {
  // Only the last extension goes: "My Skin.DLL" gives "My Skin.script" and "x.dll.bak" gives
  // "x.dll.script". A name without a dot is kept whole, since rfind then returns npos.
  return dll.substr(0, dll.rfind(L'.')) + L".script";
}

// Runs once per row, in two halves: first with a script that hides some exports, then with the
// script deleted, when the same copy must show them all.
TEST_P(TestDouble, ExportsItsKindAndHidesWhatItLacks) {
  const DoubleKind& k = GetParam();
  ASSERT_TRUE(folder_.Copy(Double(k.built), k.copy_as)) << "missing " << wt::WideToAnsi(Double(k.built));
  std::string lack = "lack=";
  for (const char* name : k.lack) lack += std::string(name) + ",";
  ASSERT_TRUE(folder_.Write(ScriptName(k.copy_as), lack + "\r\n"));

  HMODULE lib = Load(k.copy_as);
  ASSERT_NE(lib, nullptr);
  for (const char* name : k.exports) {
    // Both lists hold char pointers, so the names are compared as strings; comparing the pointers
    // would compare addresses.
    const bool lacking = std::find_if(k.lack.begin(), k.lack.end(), [&](const char* l) {
                           return std::string(l) == name;
                         }) != k.lack.end();
    // Checks both directions: a hidden name that can still be found fails, and so does a name that
    // vanished without being listed.
    EXPECT_EQ(GetProcAddress(lib, name) == nullptr, lacking) << name;
  }
  EXPECT_EQ(GetProcAddress(lib, "no_such_export"), nullptr);
  // The module has to be unloaded before the second half. LoadLibrary on a module that is still
  // loaded only raises its reference count, and the state set up under the first script would
  // remain.
  FreeLibrary(lib);

  // Without a script nothing lacks and get_bsf gives the kind's signature.
  ASSERT_TRUE(DeleteFileW(folder_.Path(ScriptName(k.copy_as)).c_str()));
  lib = Load(k.copy_as);
  ASSERT_NE(lib, nullptr);
  for (const char* name : k.exports) EXPECT_NE(GetProcAddress(lib, name), nullptr) << name;
  if (*k.signature) {
    // The fallback differs from every signature in the table, so an export that cannot be called
    // shows up as a mismatch.
    EXPECT_STREQ(plugin::CallOr<get_bsf_fn>(lib, "get_bsf", "(missing)"), k.signature);
  } else {
    EXPECT_EQ(GetProcAddress(lib, "get_bsf"), nullptr);
  }
  FreeLibrary(lib);
}

// The file names vary on purpose of the lookup: a space with an upper-case extension, a second
// extension after ".dll", and plain ones. The last row mixes functions of all three kinds but has
// no get_bsf.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TestDouble,
    ::testing::Values(
        DoubleKind{L"skin_double.dll", L"My Skin.DLL", "QUOR SKINS LIB", kSkinExports,
                   {"get_bsf", "set_top", "get_list_filter"}},
        DoubleKind{L"decoder_double.dll", L"x.dll.bak", "QUOR INPUT LIB", kDecoderExports,
                   {"get_filter", "player_free"}},
        DoubleKind{L"tool_double.dll", L"tool.dll", "QUOR TOOL LIB", kToolExports,
                   {"Execute_Tool"}},
        DoubleKind{L"no_signature_double.dll", L"nosig.dll", "",
                   {"skins_create", "get_filter", "Execute_Tool", "close_tool"},
                   {"close_tool"}}));

// The order of the calls below is itself under test: the log read at the end must list them one
// for one, including those that throw or fault.
TEST_F(TestDouble, AnswersFromItsScriptAndLogsEveryCall) {
  ASSERT_TRUE(folder_.Copy(Double(L"decoder_double.dll"), L"dec.dll"));
  ASSERT_TRUE(folder_.Write(L"dec.script",
                            "# a decoder that plays only .ogg\r\n"
                            "signature=QUOR OTHER LIB\r\n"
                            "filter=*.ogg;\r\n"
                            "time=001:02,003:45,62,225\r\n"
                            "time=001:03,003:45,63,225\r\n"
                            "throw=set_stop\r\n"
                            "fault=get_windows_zt\r\n"));
  HMODULE lib = Load(L"dec.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(plugin::CallOr<get_bsf_fn>(lib, "get_bsf", ""), "QUOR OTHER LIB");
  EXPECT_STREQ(plugin::CallOr<get_filter_fn>(lib, "get_filter", ""), "*.ogg;");

  std::vector<std::string> times;
  // Two time lines answer three calls: each call takes the next line, and the last line is
  // repeated once they run out. The first line reads 001:02 of 003:45, which is 62 of 225 seconds.
  for (int i = 0; i < 3; ++i) {
    const char* t = "";
    const char* l = "";
    // Starting at -1 makes an output the double failed to write visible in the comparison.
    int32_t pos = -1, len = -1;
    ASSERT_TRUE(plugin::Call<get_time_fn>(lib, "get_time", &t, &l, &pos, &len));
    times.push_back(std::string(t) + " " + l + " " + std::to_string(pos) + " " +
                    std::to_string(len));
  }
  EXPECT_EQ(times, (std::vector<std::string>{"001:02 003:45 62 225", "001:03 003:45 63 225",
                                             "001:03 003:45 63 225"}));

  // Only the low byte of a Boolean argument counts.
  ASSERT_TRUE(plugin::Call<set_top_fn>(lib, "set_top", 0x0101u));
  ASSERT_TRUE(plugin::Call<play_file_fn>(lib, "play_file", "C:\\a b\\c.ogg"));

  bool thrown = false;
  try {
    // Called directly, without plugin::Call, to prove that the exception really leaves the
    // library. The guarded call below must turn the same exception into false.
    reinterpret_cast<void_fn>(reinterpret_cast<void*>(GetProcAddress(lib, "set_stop")))();
  } catch (const std::exception&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_FALSE(plugin::Call<void_fn>(lib, "set_stop"));
  // The fault makes CallOr return the fallback, 7. The second call shows that the library can
  // still be called after a fault and that the fault repeats.
  EXPECT_EQ(plugin::CallOr<get_windows_zt_fn>(lib, "get_windows_zt", abi_bool{7}), 7);
  EXPECT_EQ(plugin::CallOr<get_windows_zt_fn>(lib, "get_windows_zt", abi_bool{7}), 7);
  FreeLibrary(lib);

  const auto calls = wt::ReadCalls(folder_.Path(L"logs\\dec.log"));
  EXPECT_EQ(wt::CallNames(calls),
            (std::vector<std::string>{"get_bsf", "get_filter", "get_time", "get_time",
                                      "get_time", "set_top", "play_file", "set_stop", "set_stop",
                                      "get_windows_zt", "get_windows_zt"}));
  // Fatal, unlike the check above, because the lines below index into the vector.
  ASSERT_EQ(calls.size(), 11u);
  // 0x0101 has the low byte 1; logging the whole value would give 257.
  EXPECT_EQ(calls[5].args, std::vector<std::string>{"1"});
  EXPECT_EQ(calls[6].args, std::vector<std::string>{"C:\\a b\\c.ogg"});
  // Equal stamps pass, so calls within one clock tick are fine; only a stamp that goes backwards
  // fails.
  EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end(),
                             [](const auto& a, const auto& b) { return a.stamp < b.stamp; }));
  EXPECT_FALSE(folder_.Exists(L"dec.log")) << "the log belongs in the log folder";
}

TEST_F(TestDouble, LogsBesideItselfWithoutALogFolder) {
  // Undoes what SetUp did, so the log is expected as t.log next to t.dll.
  SetEnvironmentVariableW(L"SONARELLE_DOUBLE_LOG_DIR", nullptr);
  ASSERT_TRUE(folder_.Copy(Double(L"tool_double.dll"), L"t.dll"));
  ASSERT_TRUE(folder_.Write(L"t.script", "probe=PLAYER/fast_nx\r\n"));
  HMODULE lib = Load(L"t.dll");
  ASSERT_NE(lib, nullptr);
  ASSERT_TRUE(plugin::Call<execute_tool_fn>(lib, "Execute_Tool"));
  FreeLibrary(lib);
  const auto calls = wt::ReadCalls(folder_.Path(L"t.log"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "Execute_Tool");
  // The probe reads the INI of the host program (this driver), which does not exist.
  EXPECT_EQ(calls[0].args, std::vector<std::string>{"ini=<none>"});
}

// ---- support library: windows of another process ----

class OtherProcess : public ::testing::Test {
 protected:
  // `then` tells the helper program what to do once its window is up. Returns void because the
  // ASSERT macros need that, and leaves the window in `window_` for the test.
  void Start(const std::wstring& then) {
    ASSERT_TRUE(proc_.Start({Double(L"first_window.exe"), L"- " + then, L"", {}}));
    window_ = wt::WaitForWindow(proc_.Id(), L"SonarelleFirstWindow", 10000);
    ASSERT_NE(window_, nullptr);
  }
  wt::Process proc_;
  HWND window_ = nullptr;
};

TEST_F(OtherProcess, ItsWindowCanBeCaptured) {
  Start(L"stay");
  wt::Picture pic;
  // The window is drawn shortly after it is shown.
  wt::WaitUntil([&] {
    // Kept outside the lambda, so the checks below examine the last capture taken, even when the
    // wait ran out.
    pic = wt::CaptureWindow(window_);
    return !pic.Empty() && pic.At(100, 80) == wt::Rgb(20, 120, 220);
  }, 5000, 50);
  ASSERT_EQ(pic.width, 200);
  ASSERT_EQ(pic.height, 120);
  EXPECT_EQ(pic.At(100, 80), wt::Rgb(20, 120, 220));
  EXPECT_EQ(pic.At(10, 10), wt::Rgb(250, 200, 0));
  // The last pixel inside the rectangle; its right and bottom edges, 50 and 40, are exclusive, so
  // (50, 40) already shows the background.
  EXPECT_EQ(pic.At(49, 39), wt::Rgb(250, 200, 0));
  EXPECT_EQ(pic.At(50, 40), wt::Rgb(20, 120, 220));

  wt::TempFolder out(L"bmp");
  ASSERT_TRUE(wt::SaveBmp24(pic, out.Path(L"w.bmp")));
  const std::string bmp = wt::ReadBytes(out.Path(L"w.bmp"));
  // 54 bytes of headers, then 120 rows of 200 * 3 = 600 bytes. 600 is a multiple of four, so the
  // rows need no padding.
  ASSERT_EQ(bmp.size(), 54u + 600u * 120u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Rows bottom first, pixels blue-green-red: (10, 10) is in row 109 from the start.
  const size_t mark = 54 + 600 * 109 + 10 * 3;
  // Red is the third byte of a pixel and green the second, hence the offsets 2 and 1.
  EXPECT_EQ(static_cast<unsigned char>(bmp[mark + 2]), 250);
  EXPECT_EQ(static_cast<unsigned char>(bmp[mark + 1]), 200);

  EXPECT_TRUE(proc_.EndByMessage(window_, WM_CLOSE, 5000));
}

TEST(OwnWindow, PrintsItselfIntoACapture) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PrintedWindow";
  // Paints only when asked to print, into the device context passed in wParam. The rest must reach
  // DefWindowProcW, or the window could not even be created.
  wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg != WM_PRINTCLIENT) return DefWindowProcW(hwnd, msg, wp, lp);
    // Right and bottom are exclusive: the mark covers x 3 to 4 and y 4 to 5, so (3, 4) is black
    // and (5, 6) is white again.
    const RECT all = {0, 0, 64, 32}, mark = {3, 4, 5, 6};
    FillRect(reinterpret_cast<HDC>(wp), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(reinterpret_cast<HDC>(wp), &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return 0;
  };
  RegisterClassExW(&wc);
  HWND w = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr,
                           wc.hInstance, nullptr);
  ASSERT_NE(w, nullptr);
  const wt::Picture pic = wt::CaptureWindow(w);  // hidden: only printing can show it
  // The window goes first, as a class cannot be unregistered while one of its windows exists.
  DestroyWindow(w);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
  ASSERT_EQ(pic.width, 64);
  EXPECT_EQ(pic.At(0, 0), wt::Rgb(255, 255, 255));
  EXPECT_EQ(pic.At(3, 4), wt::Rgb(0, 0, 0));
  EXPECT_EQ(pic.At(5, 6), wt::Rgb(255, 255, 255));
}

TEST_F(OtherProcess, ItsMessageBoxCanBeReadAndAnswered) {
  Start(L"box");
  HWND box = wt::WaitForDialog(proc_.Id(), 10000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(wt::WindowText(box), wt::Utf8ToWide("提示信息"));
  EXPECT_EQ(wt::DialogText(box), wt::Utf8ToWide("第一行 (C:\\x y\\)\n第二行"));
  // Answering the box is enough to end the program; no message is sent to its main window.
  ASSERT_TRUE(wt::PressButton(box, IDOK));
  EXPECT_TRUE(proc_.WaitExit(5000));
}

}  // namespace
