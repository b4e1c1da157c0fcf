// The plug-in scans over a fake system: which files are loaded and in what order, which are
// kept, the already-bound rule, the slot limit and each kind's own steps.
#include <gtest/gtest.h>

#include <map>

#include "common/host_protocol.h"
#include "shell/plugins/plugin_scan.h"

namespace {

using plugins::Kind;
using plugins::ModuleHandle;

// A library in the fake folder.
struct FakeLib {
  std::string signature;        // what get_bsf returns
  bool has_get_bsf = true;
  bool get_bsf_raises = false;
  // When false, Load returns null and there is no handle to release.
  bool loads = true;
  std::map<std::string, std::optional<std::string>> texts;  // other text exports; nullopt raises
  bool has_execute_tool = false;
};

// A handle is the address of the FakeLib inside files. Map nodes do not move, so a test may add
// files between two scans and the handles already bound stay valid. Load, Release and the calls go
// to the log, while HasExport does not, so the expected logs hold only steps that act on a
// library.
class FakeSystem final : public plugins::ScanPlatform {
 public:
  std::string folder_listed;
  std::map<std::string, FakeLib> files;  // file name -> library
  std::vector<std::string> log;          // "load X", "release X", "call X.f"

  std::vector<std::string> ListFiles(const std::string& folder) override {
    folder_listed = folder;
    std::vector<std::string> names;
    // Names are handed over in reverse order, so a scan that did not sort them itself would fail
    // the order checks.
    for (auto it = files.rbegin(); it != files.rend(); ++it) names.push_back(it->first);
    return names;  // deliberately not in list-box order
  }
  ModuleHandle Load(const std::string& path) override {
    const std::string name = path.substr(path.rfind('\\') + 1);
    log.push_back("load " + name);
    auto it = files.find(name);
    if (it == files.end() || !it->second.loads) return nullptr;
    // The name is recorded only for a library that loads. NameOf looks it up with at(), so
    // releasing or calling a library that was never loaded throws and fails the test.
    loaded_[&it->second] = name;
    return &it->second;
  }
  void Release(ModuleHandle lib) override { log.push_back("release " + NameOf(lib)); }
  bool HasExport(ModuleHandle lib, const char* name) override {
    const FakeLib& f = *static_cast<FakeLib*>(lib);
    const std::string n = name;
    if (n == "get_bsf") return f.has_get_bsf;
    if (n == "Execute_Tool") return f.has_execute_tool;
    // An entry holding nullopt still counts as an export: it exists, but calling it raises.
    return f.texts.count(n) > 0;
  }
  std::optional<std::string> CallText(ModuleHandle lib, const char* name) override {
    const FakeLib& f = *static_cast<FakeLib*>(lib);
    log.push_back("call " + NameOf(lib) + "." + name);
    if (std::string(name) == "get_bsf")
      return f.get_bsf_raises ? std::nullopt : std::optional<std::string>(f.signature);
    // at() throws for a text the library does not have, so a scan must ask HasExport before it
    // calls.
    return f.texts.at(name);
  }
  void CallVoid(ModuleHandle lib, const char* name) override {
    log.push_back("call " + NameOf(lib) + "." + name);
  }
  // Gives the same address that Load returns, for comparison with the slots in lib.handles.
  ModuleHandle HandleOf(const std::string& name) { return &files.at(name); }

 private:
  std::string NameOf(ModuleHandle lib) { return loaded_.at(static_cast<FakeLib*>(lib)); }
  std::map<const FakeLib*, std::string> loaded_;
};

// Records the list's changes in order but not the kind they were meant for.
class RecordingView final : public plugins::PluginListView {
 public:
  std::vector<std::string> log;
  void Clear(Kind) override { log.push_back("clear"); }
  void Add(Kind, const std::string& name) override { log.push_back("add " + name); }
  void SelectSkinRow(int row) override { log.push_back("select " + std::to_string(row)); }
};

FakeLib Signed(const char* signature) {
  FakeLib f;
  f.signature = signature;
  return f;
}
FakeLib Skin() { return Signed(host::kSkinSignature); }
// Passing nullopt makes a decoder whose get_filter raises. One without that export at all is made
// with Signed alone.
FakeLib Decoder(std::optional<std::string> filter) {
  FakeLib f = Signed(host::kDecoderSignature);
  f.texts["get_filter"] = filter;
  return f;
}
FakeLib Tool(bool execute = true) {
  FakeLib f = Signed(host::kToolSignature);
  f.has_execute_tool = execute;
  return f;
}

TEST(PluginFiles, OnlyDllExtensionsQualify) {
  struct Case {
    const char* name;
    bool qualifies;
  } cases[] = {
      {"a.dll", true},     {"A.DLL", true},     {"b.Dll", true},       {"x.dll.bak", false},
      {"dll", false},      {"a.dl", false},     {"readme.txt", false}, {"a.dlls", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plugins::IsPluginFileName(c.name), c.qualifies) << c.name;
}

// The order fits comparing in lower case, where "_" (0x5F) comes before "a" (0x61); in upper case
// it would follow "Z" (0x5A). "b.dll" precedes "B2.dll" because "." sorts before "2".
TEST(PluginFiles, ScanOrderIsCaseInsensitive) {
  EXPECT_EQ(plugins::ScanOrder({"b.dll", "A.dll", "c.DLL", "_x.dll", "B2.dll", "a1.dll"}),
            (std::vector<std::string>{"_x.dll", "A.dll", "a1.dll", "b.dll", "B2.dll", "c.DLL"}));
}

TEST(PluginFiles, SamePathIgnoresCaseAndOuterSpaces) {
  EXPECT_TRUE(plugins::SamePluginPath(" C:\\P\\A.DLL ", "c:\\p\\a.dll"));
  EXPECT_FALSE(plugins::SamePluginPath("C:\\P\\a.dll", "C:\\Q\\a.dll"));
}

TEST(SkinScan, LoadsDllsInListBoxOrderAndKeepsItsKind) {
  FakeSystem sys;
  // The .bak and .txt entries carry a valid skin signature, so their absence from the log shows
  // that the name alone rules them out, before anything is loaded.
  sys.files = {{"B.dll", Skin()},     {"a.DLL", Decoder("*.mp3;")}, {"c.dll.bak", Skin()},
               {"notes.txt", Skin()}, {"d.dll", Skin()}};
  plugins::Tskins_dlls_lib lib;
  plugins::ScanSkinPlugins(sys, lib, "C:\\P", nullptr);
  // The scan adds the closing "\" itself when the folder comes without one.
  EXPECT_EQ(sys.folder_listed, "C:\\P\\");
  EXPECT_EQ(sys.log, (std::vector<std::string>{
                         "load a.DLL", "call a.DLL.get_bsf", "release a.DLL",  //
                         "load B.dll", "call B.dll.get_bsf",                   //
                         "load d.dll", "call d.dll.get_bsf"}));
  EXPECT_EQ(lib.paths, (std::vector<std::string>{"C:\\P\\B.dll", "C:\\P\\d.dll"}));
  // The slot the decoder library used is reused by the next library.
  EXPECT_EQ(lib.handles[0], sys.HandleOf("B.dll"));
  // Index i means the same library in paths, handles and created, so a refused library must leave
  // no hole: d.dll is the third one loaded but takes slot 1.
  EXPECT_EQ(lib.handles[1], sys.HandleOf("d.dll"));
  EXPECT_FALSE(lib.created[0]);
}

// Each library fails at a different step. Without the export nothing is called, but the library is
// still released; after a raise or a wrong signature it is released too; one that never loaded has
// nothing to release. The good library at the end shows that no failure stops the scan.
TEST(SkinScan, LibrariesThatFailIdentificationAreReleasedAndSkipped) {
  FakeSystem sys;
  FakeLib no_bsf = Skin();
  no_bsf.has_get_bsf = false;
  FakeLib raises = Skin();
  raises.get_bsf_raises = true;
  FakeLib broken = Skin();
  broken.loads = false;
  FakeLib close = Skin();
  close.signature = "QUOR SKINS LIB ";
  sys.files = {{"a.dll", no_bsf}, {"b.dll", raises}, {"c.dll", broken}, {"d.dll", close},
               {"e.dll", Skin()}};
  plugins::Tskins_dlls_lib lib;
  plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", nullptr);
  EXPECT_EQ(sys.log, (std::vector<std::string>{
                         "load a.dll", "release a.dll",                          //
                         "load b.dll", "call b.dll.get_bsf", "release b.dll",    //
                         "load c.dll",                                           //
                         "load d.dll", "call d.dll.get_bsf", "release d.dll",    //
                         "load e.dll", "call e.dll.get_bsf"}));
  EXPECT_EQ(lib.paths, (std::vector<std::string>{"C:\\P\\e.dll"}));
}

TEST(DecoderScan, RaisingSignatureAbandonsTheFileWithoutRelease) {
  FakeSystem sys;
  FakeLib raises = Decoder("*.wav;");
  raises.get_bsf_raises = true;
  sys.files = {{"a.dll", raises}, {"b.dll", Decoder("*.mp3;")}};
  plugins::Tinput_dlls_lib lib;
  plugins::ScanInputPlugins(sys, lib, "C:\\P\\", nullptr);
  // Unlike the skin scan, no release follows the raising get_bsf here. The slot is not used up
  // either, so b.dll gets slot 0.
  EXPECT_EQ(sys.log, (std::vector<std::string>{"load a.dll", "call a.dll.get_bsf",  //
                                               "load b.dll", "call b.dll.get_bsf",
                                               "call b.dll.get_filter"}));
  EXPECT_EQ(lib.paths, (std::vector<std::string>{"C:\\P\\b.dll"}));
  EXPECT_EQ(lib.handles[0], sys.HandleOf("b.dll"));
}

// A decoder without get_filter and one whose get_filter raises are both kept, each with an empty
// text. Leaving the text out would shift "*.wav;" from index 3 to 1 and give d.dll's files to
// b.dll.
TEST(DecoderScan, FiltersStayAlignedWithPaths) {
  FakeSystem sys;
  FakeLib no_filter = Signed(host::kDecoderSignature);
  sys.files = {{"a.dll", Decoder("*.mp3;")}, {"b.dll", no_filter}, {"c.dll", Decoder(std::nullopt)},
               {"d.dll", Decoder("*.wav;")}};
  plugins::Tinput_dlls_lib lib;
  // All flags start as true to show what the scan resets: the four slots it binds become false,
  // and slot 4, which it does not use, keeps its value.
  lib.created.fill(true);
  plugins::ScanInputPlugins(sys, lib, "C:\\P\\", nullptr);
  EXPECT_EQ(lib.filters, (std::vector<std::string>{"*.mp3;", "", "", "*.wav;"}));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(lib.created[i]) << i;
  EXPECT_TRUE(lib.created[4]);
}

TEST(ToolScan, ExecuteToolRunsOncePerRunAcrossRescans) {
  FakeSystem sys;
  sys.files = {{"t.dll", Tool()}, {"quiet.dll", Tool(false)}};
  plugins::Ttool_dlls_lib lib;
  RecordingView view;
  plugins::ScanToolPlugins(sys, lib, "C:\\P\\", &view);
  sys.files["u.dll"] = Tool();
  // The log is not cleared between the scans, so the expected calls cover both. The second
  // spelling has to be recognised as the same path, or t.dll would be loaded and executed twice.
  plugins::ScanToolPlugins(sys, lib, "c:\\p", &view);  // the same folder, spelt otherwise
  const std::vector<std::string> calls = {"load quiet.dll", "call quiet.dll.get_bsf",
                                          "load t.dll",     "call t.dll.get_bsf",
                                          "call t.dll.Execute_Tool",
                                          "load u.dll",     "call u.dll.get_bsf",
                                          "call u.dll.Execute_Tool"};
  EXPECT_EQ(sys.log, calls);
  // quiet.dll has no Execute_Tool and is bound all the same; the export is optional for a tool.
  EXPECT_EQ(lib.paths.size(), 3u);
  // A bound library is listed again by a rescan but not loaded again.
  EXPECT_EQ(view.log, (std::vector<std::string>{"clear", "add quiet.dll", "add t.dll",  //
                                                "clear", "add quiet.dll", "add t.dll",
                                                "add u.dll"}));
}

TEST(SkinScan, SlotLimitSkipsFurtherLibrariesAndGoesOn) {
  FakeSystem sys;
  // There are 101 slots, numbered 0 to 100, so 103 files leave two over. The three-digit names
  // make the sorted order follow the numbers.
  for (int i = 0; i < 103; ++i) {
    char name[16];
    snprintf(name, sizeof name, "s%03d.dll", i);
    sys.files[name] = Skin();
  }
  plugins::Tskins_dlls_lib lib;
  RecordingView view;
  plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", &view);
  EXPECT_EQ(lib.paths.size(), 101u);
  EXPECT_EQ(lib.paths.back(), "C:\\P\\s100.dll");
  int loads = 0;
  // rfind with position 0 only looks at the start of the text, so this counts the entries that
  // begin with "load ".
  for (const auto& l : sys.log) loads += l.rfind("load ", 0) == 0;
  EXPECT_EQ(loads, 101);  // s101 and s102 are never loaded
  // A rescan still lists every bound library and loads nothing.
  sys.log.clear();
  plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", &view);
  // The two files left over are not loaded on a rescan either, because the slots are still full.
  EXPECT_TRUE(sys.log.empty());
}

struct CurrentSkinCase {
  const char* note;
  std::string wanted;
  bool one_created;
  int cur_index;
  std::string stored_name;
};

// A match keeps the wanted spelling, "B.DLL", and does not take over the file's own. When the scan
// falls back to slot 0 it overwrites the wanted name with that library's file name.
TEST(SkinScan, ChoosesTheCurrentSkinPlugin) {
  const CurrentSkinCase cases[] = {
      {"name matches, whatever its case", "B.DLL", false, 1, "B.DLL"},
      {"empty name: the first bound, and its name is stored", "", false, 0, "a.dll"},
      {"unknown name: the first bound", "gone.dll", false, 0, "a.dll"},
  };
  for (const auto& c : cases) {
    FakeSystem sys;
    sys.files = {{"a.dll", Skin()}, {"b.dll", Skin()}};
    plugins::Tskins_dlls_lib lib;
    lib.cur_skins_plugins_name = c.wanted;
    RecordingView view;
    plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", &view);
    EXPECT_EQ(lib.cur_index, c.cur_index) << c.note;
    EXPECT_EQ(lib.cur_skins_plugins_name, c.stored_name) << c.note;
    // The row is selected as the last step, after the names have been added to the list.
    EXPECT_EQ(view.log.back(), "select " + std::to_string(c.cur_index)) << c.note;
  }
}

TEST(SkinScan, ALaterScanNeverChangesTheCreatedSkinPlugin) {
  FakeSystem sys;
  sys.files = {{"a.dll", Skin()}};
  plugins::Tskins_dlls_lib lib;
  // No such file exists yet, so the first scan falls back to a.dll in slot 0.
  lib.cur_skins_plugins_name = "z.dll";
  plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", nullptr);
  ASSERT_EQ(lib.cur_index, 0);
  // Marks the skin plug-in as running. From here on the stored name may differ from the current
  // one: it would pick z.dll in slot 1, but cur_index has to keep pointing at the created library.
  lib.created[0] = true;
  lib.cur_skins_plugins_name = "z.dll";  // as the settings dialog stores a switch for next start
  sys.files["z.dll"] = Skin();
  plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", nullptr);
  EXPECT_EQ(lib.paths.size(), 2u);
  EXPECT_EQ(lib.cur_index, 0);
  EXPECT_FALSE(lib.created[1]);
}

TEST(SkinScan, NoSkinPluginLeavesNoCurrentOne) {
  FakeSystem sys;
  sys.files = {{"t.dll", Tool()}};
  plugins::Tskins_dlls_lib lib;
  plugins::ScanSkinPlugins(sys, lib, "C:\\P\\", nullptr);
  // Code that uses cur_index as a slot number has to check for -1 first.
  EXPECT_EQ(lib.cur_index, -1);
  EXPECT_TRUE(lib.paths.empty());
}

}  // namespace

namespace {

// The state is the list of plug-in files, sorted as a scan would take them, with both numbers of
// each entry kept. Comparing two states then shows whether a rescan could find something
// different: a growing calls.log changes nothing, while b.dll going from 200 to 300 does.
TEST(PluginFolderState, OnlyPluginFilesCountInScanOrder) {
  using plugins::FolderEntry;
  const std::vector<FolderEntry> before = {
      {"calls.log", 10, 1}, {"b.dll", 200, 5}, {"A.DLL", 100, 4}, {"x.dll.bak", 1, 1}};
  std::vector<FolderEntry> after_log_write = before;
  after_log_write[0] = {"calls.log", 20, 2};
  std::vector<FolderEntry> after_copy_grew = before;
  after_copy_grew[1] = {"b.dll", 300, 6};

  EXPECT_EQ(plugins::PluginFolderState(before),
            (std::vector<FolderEntry>{{"A.DLL", 100, 4}, {"b.dll", 200, 5}}));
  EXPECT_EQ(plugins::PluginFolderState(after_log_write), plugins::PluginFolderState(before));
  EXPECT_NE(plugins::PluginFolderState(after_copy_grew), plugins::PluginFolderState(before));
}

}  // namespace
