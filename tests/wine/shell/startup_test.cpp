// Start-up and shutdown as the test doubles see them, and the configuration file the player
// writes on the way.
#include <windows.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>

#include "common/host_protocol.h"
#include "tests/wine/shell/player_fixture_win.h"

namespace {

using call_log::Call;

// Names of the calls other than get_bsf, in order.
std::vector<std::string> KindCalls(const std::vector<Call>& calls) {
  std::vector<std::string> names;
  for (const Call& c : calls)
    if (c.name != "get_bsf") names.push_back(c.name);
  return names;
}

// (section, key) pairs of `keys` in the order a profile writer leaves them in a new file:
// sections in the order of their first write, keys in the order of their first write.
std::vector<std::pair<std::string, std::string>> FileOrder(const std::vector<IniKey>& keys) {
  std::vector<std::string> sections;
  for (const IniKey& k : keys)
    if (std::find(sections.begin(), sections.end(), k.section) == sections.end())
      sections.push_back(k.section);
  std::vector<std::pair<std::string, std::string>> order;
  for (const std::string& s : sections)
    for (const IniKey& k : keys)
      if (k.section == s) order.emplace_back(k.section, k.key);
  return order;
}

// Checks the file against every SaveConfig key: value and place.
void ExpectSaveConfigKeys(const std::wstring& ini, const std::vector<IniKey>& keys) {
  std::vector<std::pair<std::string, std::string>> found;
  std::map<std::pair<std::string, std::string>, std::string> values;
  for (const wt::IniEntry& e : wt::IniEntries(ini)) {
    values[{e.section, e.key}] = e.value;
    for (const IniKey& k : keys)
      if (e.section == k.section && e.key == k.key) found.emplace_back(e.section, e.key);
  }
  EXPECT_EQ(found, FileOrder(keys)) << "keys missing, doubled or out of order";
  for (const IniKey& k : keys) {
    auto it = values.find({k.section, k.key});
    if (it == values.end()) continue;  // reported above
    EXPECT_EQ(it->second, k.value) << "[" << k.section << "] " << k.key;
  }
}

class FirstStart : public PlayerTest {};

// A first start without a configuration file writes the whole file as LoadInputPlugins begins,
// and again at the end.
TEST_F(FirstStart, WritesEveryKeyAsTheDecoderScanBeginsAndAtExit) {
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kToolDouble, L"tool.dll");
  // The decoder double reports at every call what the file holds.
  AddPlugin(kDecoderDouble, L"decoder.dll", "probe=PLAYER/input_plugins_dir\r\n");
  Start();
  const auto decoder = WaitLog(L"decoder.dll", "get_filter");
  ASSERT_TRUE(player_.Running());
  ASSERT_TRUE(wt::FileExists(Ini())) << "no configuration file while the player runs";
  const auto keys = FirstStartKeys(BaseAnsi(), "skin.dll");
  ExpectSaveConfigKeys(Ini(), keys);

  // The skin and tool loaders scanned before the file existed; the decoder loader after.
  std::vector<std::string> seen;
  for (const Call& c : decoder) seen.push_back(c.name + " " + c.args.back());
  const std::string written = "ini=" + BaseAnsi() + "Plugins\\";
  EXPECT_EQ(seen, (std::vector<std::string>{"get_bsf ini=<none>", "get_bsf ini=<none>",
                                            "get_bsf " + written, "get_filter " + written}));

  ASSERT_TRUE(DeleteFileW(Ini().c_str()));
  EndPlayer();
  ASSERT_TRUE(wt::FileExists(Ini())) << "no configuration file after the end";
  ExpectSaveConfigKeys(Ini(), keys);
}

// ---- the skin plug-in's start and end, and the order of the shutdown ----

struct LifecycleCase {
  const char* note;
  std::string ini;              // configuration before the start ("" for none); % = folder
  std::wstring skin_folder;     // folder to create
  std::string skin_path;        // change_cur_skins argument; % = folder
  std::string top;              // set_top argument
  std::string fast_nx;          // the player's own value, written at the end
};
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.note; }


class Lifecycle : public PlayerTest, public ::testing::WithParamInterface<LifecycleCase> {
 protected:
  std::string Expand(std::string s) const {
    for (size_t at; (at = s.find('%')) != std::string::npos;) s.replace(at, 1, BaseAnsi());
    return s;
  }
};

TEST_P(Lifecycle, SkinIsStartedWithItsSkinAndFreedBeforeToolsCloseAndTheFileIsWritten) {
  const LifecycleCase& c = GetParam();
  SCOPED_TRACE(c.note);
  if (!c.ini.empty()) {
    ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", Expand(c.ini)));
  }
  if (!c.skin_folder.empty()) {
    ASSERT_TRUE(folder_.MakeDir(c.skin_folder));
  }
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kDecoderDouble, L"decoder.dll");
  // The tool double reports what the file holds when it is told to close.
  AddPlugin(kToolDouble, L"tool.dll", "probe=PLAYER/fast_nx\r\nquiet=get_player_data\r\n");
  Start();
  WaitStartUp(L"skin.dll");

  const auto skin = Log(L"skin.dll");
  std::vector<std::string> first3 = KindCalls(skin);
  first3.resize(std::min<size_t>(first3.size(), 3));
  ASSERT_EQ(first3, (std::vector<std::string>{"skins_create", "change_cur_skins", "set_top"}));
  const Call* create = wt::FindCall(skin, "skins_create");
  ASSERT_EQ(create->args.size(), 1u);
  EXPECT_NE(create->args[0], "0x0") << "skins_create gets the application window";
  EXPECT_EQ(wt::FindCall(skin, "change_cur_skins")->args, std::vector<std::string>{Expand(c.skin_path)});
  EXPECT_EQ(wt::FindCall(skin, "set_top")->args, std::vector<std::string>{c.top});
  // Skin, then tools, then decoders.
  const auto tool = Log(L"tool.dll");
  const auto decoder = Log(L"decoder.dll");
  const Call* executed = wt::FindCall(tool, "Execute_Tool");
  const Call* filtered = wt::FindCall(decoder, "get_filter");
  ASSERT_NE(executed, nullptr);
  ASSERT_NE(filtered, nullptr);
  EXPECT_LT(wt::FindCall(skin, "set_top")->stamp, executed->stamp);
  EXPECT_LT(executed->stamp, filtered->stamp);

  // Changed behind the player's back: the end must write its own value over it.
  ASSERT_TRUE(wt::IniWrite(Ini(), "PLAYER", "fast_nx", "33"));
  EndPlayer();

  const auto skin_end = Log(L"skin.dll");
  const auto tool_end = Log(L"tool.dll");
  const Call* freed = wt::FindCall(skin_end, "skins_free");
  const Call* closed = wt::FindCall(tool_end, "close_tool");
  ASSERT_NE(freed, nullptr);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(wt::CountCalls(skin_end, "skins_free"), 1u);
  EXPECT_EQ(wt::CountCalls(tool_end, "close_tool"), 1u);
  EXPECT_LT(freed->stamp, closed->stamp) << "skins_free comes before close_tool";
  EXPECT_EQ(closed->args, std::vector<std::string>{"ini=33"})
      << "the configuration is written after close_tool";
  EXPECT_EQ(IniValue("PLAYER", "fast_nx"), c.fast_nx) << "the configuration is written at the end";
  EXPECT_EQ(IniValue("SKINS MAINFORM", "is_top"), c.top);
  EXPECT_EQ(wt::CountCalls(Log(L"decoder.dll"), "player_free"), 0u)
      << "a decoder never created is not freed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifecycle,
    ::testing::Values(
        LifecycleCase{"no configuration: the skins folder itself", "", L"", "%skins\\", "0", "8"},
        LifecycleCase{"a chosen skin in a folder stored without its backslash, always on top",
                      "[SKINS_DATA]\r\nskins_dir=%my skins\r\ncur_skins_name=green.wsz\r\n"
                      "[SKINS MAINFORM]\r\nis_top=1\r\n[PLAYER]\r\nfast_nx=12\r\n",
                      L"my skins", "%my skins\\green.wsz", "1", "12"}));

// ---- no skin plug-in ----

class NoSkin : public PlayerTest {};

TEST_F(NoSkin, MessageNamesTheFolderAndTheProgramEndsAfterStartUp) {
  AddPlugin(kToolDouble, L"tool.dll");
  AddPlugin(kDecoderDouble, L"decoder.dll");
  Start();
  HWND box = wt::WaitForDialog(player_.Id(), kStartTimeoutMs);
  ASSERT_NE(box, nullptr) << "no message box";
  EXPECT_EQ(wt::WindowText(box), wt::Utf8ToWide("提示信息"));
  EXPECT_EQ(wt::DialogText(box),
            wt::Utf8ToWide("程序没有找到（皮肤）插件，请把（皮肤）插件放入目录（") +
                folder_.Path(L"Plugins\\") + wt::Utf8ToWide("）里，然后重新起动播放器 ！"));
  // The message stops start-up where it stands: tools come later.
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "Execute_Tool"), 0u);

  ASSERT_TRUE(wt::PressButton(box, IDOK));
  EXPECT_TRUE(player_.WaitExit(kEndTimeoutMs)) << "the program did not end";
  // The rest of start-up ran before the end, and the configuration was written.
  EXPECT_EQ(wt::CountCalls(Log(L"tool.dll"), "Execute_Tool"), 1u);
  EXPECT_EQ(wt::CountCalls(Log(L"decoder.dll"), "get_filter"), 1u);
  ASSERT_TRUE(wt::FileExists(Ini()));
  EXPECT_EQ(IniValue("PLAYER", "skins_plugins_dir"), BaseAnsi() + "Plugins\\");
  EXPECT_EQ(IniValue("PLAYER", "cur_skins_plugins_name"), "");
}

// ---- libraries loaded by a plain start ----

// The base names of the modules loaded in process `pid`, in lower case (a Toolhelp snapshot).
std::set<std::wstring> LoadedModules(DWORD pid) {
  std::set<std::wstring> names;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snap == INVALID_HANDLE_VALUE) return names;
  MODULEENTRY32W m{};
  m.dwSize = sizeof m;
  for (BOOL ok = Module32FirstW(snap, &m); ok; ok = Module32NextW(snap, &m)) {
    std::wstring name = m.szModule;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    names.insert(name);
  }
  CloseHandle(snap);
  return names;
}

class PlainStart : public PlayerTest {};

// A start without a file to open and without tray icons needs neither the shell's library nor
// COM (each brings several more with it): not at start-up, not in the seconds after it. The
// first start may register the file types; the second finds them registered.
TEST_F(PlainStart, LoadsNeitherShell32NorOle32) {
  AddPlugin(kSkinDouble, L"skin.dll");
  AddPlugin(kToolDouble, L"tool.dll");
  AddPlugin(kDecoderDouble, L"decoder.dll", "filter=*.mp3;*.wav;\r\n");
  ASSERT_TRUE(folder_.Write(L"Sonarelle.ini", "[PLAYER]\r\nqd_icon_check=0\r\nqd_control_icon_check=0\r\n"));
  {
    wt::Process first;
    ASSERT_TRUE(first.Start({folder_.Path(L"Sonarelle.exe"), L"", folder_.Root(),
                             {{L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs")}}}));
    const HWND host = wt::WaitForWindow(first.Id(), L"Tquorplayer", kStartTimeoutMs);
    ASSERT_NE(host, nullptr);
    WaitStartUp(L"skin.dll");
    ASSERT_TRUE(first.EndByMessage(host, host::HM_CLOSE, kEndTimeoutMs));
  }

  Start();
  const ULONGLONG started = GetTickCount64();
  WaitLog(L"skin.dll", "get_list_filter", 2);
  // The upkeep timers and the folder watchers run meanwhile.
  const ULONGLONG waited = GetTickCount64() - started;
  ASSERT_EQ(wt::CountCalls(Log(L"skin.dll"), "get_list_filter"), 2u);
  if (waited < 5000) Sleep(static_cast<DWORD>(5000 - waited));
  const std::set<std::wstring> modules = LoadedModules(player_.Id());
  ASSERT_TRUE(modules.count(L"user32.dll")) << "no module list of the player";
  ASSERT_TRUE(modules.count(L"skin.dll")) << "the skin plug-in is not loaded";
  EXPECT_FALSE(modules.count(L"shell32.dll")) << "shell32.dll loaded by a plain start";
  EXPECT_FALSE(modules.count(L"ole32.dll")) << "ole32.dll loaded by a plain start";
  EndPlayer();
}

}  // namespace
