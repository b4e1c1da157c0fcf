/*
 * Prepares a player folder with the skin plug-in, then starts the player in it and holds its
 * window handles for the tests. SetUp() must succeed first, since it copies the plug-in.
 * WriteIni() and MakeDigitSkin() put settings and skin files in place for a later Run(), which
 * fills main_ and list_. Insert() then sends files to the running player.
 */
#include "tests/wine/shell/skinned_player_fixture_win.h"

#include <new>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"

const std::vector<IniRow> kWindowsApart = {
    {"SKINS MAINFORM", "left", "100"}, {"SKINS MAINFORM", "top", "100"},
    {"SKINS LISTFORM", "left", "100"}, {"SKINS LISTFORM", "top", "400"},
    {"SKINS WINMAP_MOVE", "is_wz", "0"}};

void SkinnedPlayer::SetUp() {
  CommandTest::SetUp();
  // A fatal assertion in the base SetUp() only returns from that function, so it has to be checked
  // here.
  if (HasFatalFailure()) return;
  // Every runner of these tests builds and names it: missing, it is a fault, not a reason to skip.
  ASSERT_TRUE(!build_paths::Vexillo().empty() && wt::FileExists(build_paths::Vexillo()))
      << "no Vexillo.dll at '" << wt::WideToAnsi(build_paths::Vexillo()) << "'";
  ASSERT_TRUE(folder_.Copy(build_paths::Vexillo(), L"Plugins\\Vexillo.dll"));
}

void SkinnedPlayer::Run(int windows, const std::function<bool()>& ready, DWORD timeout_ms,
                        const std::wstring& args) {
  // A fresh process object each run: one still running from before is ended by its handle.
  player_.~Process();
  // The destructor was called by hand, so a new object must be built in place before Start() or
  // the fixture's own destructor uses it.
  new (&player_) wt::Process();
  main_ = list_ = nullptr;
  Start(args);
  if (HasFatalFailure()) return;
  const auto shown = [&](const wchar_t* class_name, HWND& window) {
    window = wt::WaitForWindow(player_.Id(), class_name, 100);
    return window && IsWindowVisible(window);
  };
  const bool ready_in_time = wt::WaitUntil([&] {
    // Short-circuiting keeps the order: ready() is called only once the requested windows are
    // visible. A window not asked for leaves its handle null.
    return (!(windows & kMainWindow) || shown(L"Tquor_skins_main", main_)) &&
           (!(windows & kListWindow) || shown(L"Tlist_form", list_)) && (!ready || ready());
  }, timeout_ms);
  ASSERT_TRUE(ready_in_time)
      << ((windows & kMainWindow) && !(main_ && IsWindowVisible(main_)) ? "no visible main window"
          : (windows & kListWindow) && !(list_ && IsWindowVisible(list_))
              ? "no visible playlist window"
              : "the windows showed, the player was not ready");
  WaitForInputIdle(player_.Handle(), 10000);
}

void SkinnedPlayer::WriteIni(const std::vector<IniRow>& rows) {
  for (const IniRow& r : rows)
    ASSERT_TRUE(wt::IniWrite(Ini(), r.section, r.key, r.value)) << r.section << " " << r.key;
}

void SkinnedPlayer::MakeDigitSkin(const std::string& name) {
  wt::Picture digits;
  digits.width = 11 * kDigitW;
  digits.height = kDigitH;
  // Pixels go row by row, 99 to a row: x = 17 gives 17 / 9 = cell 1, and x = 90 to 98 give cell
  // 10, the black one.
  for (int y = 0; y < kDigitH; ++y)
    for (int x = 0; x < digits.width; ++x)
      digits.pixels.push_back(x / kDigitW < 10 ? DigitColour(x / kDigitW) : wt::Rgb(0, 0, 0));
  const std::wstring folder = L"skins\\" + wt::AnsiToWide(name);
  ASSERT_TRUE(folder_.MakeDir(folder));
  ASSERT_TRUE(wt::SaveBmp24(digits, folder_.Path(folder + L"\\numbers.bmp")));
  ASSERT_TRUE(wt::IniWrite(Ini(), "SKINS_DATA", "cur_skins_name", name));
}

void SkinnedPlayer::Insert(const std::vector<std::string>& paths) {
  // The LPARAM is the index within this call, so it starts again at 0 each time.
  for (size_t i = 0; i < paths.size(); ++i)
    SendText(host::HM_INSERT_FILE, paths[i], static_cast<LPARAM>(i));
}
