// Hostile skins and a hostile temporary folder: loading never touches files outside the skin,
// the main window always appears, the user hears once what was refused, and a skin that asks
// for thousands of pixels a side costs no more memory than a classic one.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

#include "common/host_protocol.h"
#include "tests/unit/skin/bmp_fixture.h"
#include "tests/unit/skin/cur_fixture.h"
#include "tests/unit/skin/zip_fixture.h"
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;

const std::wstring kDamaged = wt::Utf8ToWide("皮肤文件已损坏或无法读取：");

std::wstring UserTemp() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return temp;
}

// Every file and folder under `folder`, by path relative to it, with each file's size.
std::set<std::wstring> Listing(const std::wstring& folder, const std::wstring& under = L"") {
  std::set<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + under + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out.insert(under + name + L"\\");
      const auto inner = Listing(folder, under + name + L"\\");
      out.insert(inner.begin(), inner.end());
    } else {
      out.insert(under + name + L" " + std::to_wstring(fd.nFileSizeLow));
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

// A junction at `link` to the folder `target` (no final separator).
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + target;
  std::vector<uint8_t> buffer(8 + 8 + (substitute.size() + target.size() + 2) * 2);
  auto put16 = [&](size_t at, size_t v) { buffer[at] = uint8_t(v), buffer[at + 1] = uint8_t(v >> 8); };
  put16(0, IO_REPARSE_TAG_MOUNT_POINT & 0xFFFF), put16(2, IO_REPARSE_TAG_MOUNT_POINT >> 16);
  put16(4, buffer.size() - 8);
  put16(8, 0), put16(10, substitute.size() * 2);
  put16(12, (substitute.size() + 1) * 2), put16(14, target.size() * 2);
  memcpy(buffer.data() + 16, substitute.c_str(), substitute.size() * 2);
  memcpy(buffer.data() + 16 + (substitute.size() + 1) * 2, target.c_str(), target.size() * 2);
  DWORD got = 0;
  const bool ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), nullptr, 0, &got, nullptr);
  CloseHandle(h);
  if (!ok) RemoveDirectoryW(link.c_str());
  return ok;
}

// Wine's own path of a file, or "" outside Wine.
std::string UnixPath(const std::wstring& path) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  const auto to_unix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!to_unix) return {};
  char* unix_path = to_unix(path.c_str());
  if (!unix_path) return {};
  std::string out = unix_path;
  HeapFree(GetProcessHeap(), 0, unix_path);
  return out;
}

// Starts a Unix program (Wine starts it like any other; its end cannot be waited for, so the
// callers wait for what it does).
bool RunUnix(const wchar_t* program, const std::wstring& arguments) {
  std::wstring command = std::wstring(program) + L" " + arguments;
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  std::wstring image = std::wstring(L"Z:") + program;
  std::replace(image.begin(), image.end(), L'/', L'\\');
  if (!CreateProcessW(image.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi))
    return false;
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  return true;
}

std::wstring Quoted(const std::string& s) { return L"\"" + wt::AnsiToWide(s) + L"\""; }

// Under Wine the system's calls cannot make a link that leads anywhere: a Unix symbolic link,
// made by the Unix program ln, is what a hostile program of the user would plant there.
bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target) {
  const std::string unix_link = UnixPath(link), unix_target = UnixPath(target);
  if (unix_link.empty()) {  // Windows itself
    return CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
  }
  return RunUnix(L"/bin/ln", L"-s " + Quoted(unix_target) + L" " + Quoted(unix_link)) &&
         wt::WaitUntil([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; },
                       10000);
}

// Removes the link itself, never what it leads to.
void RemoveLink(const std::wstring& link) {
  if (RemoveDirectoryW(link.c_str())) return;  // a junction, or a Windows link
  const std::string unix_link = UnixPath(link);
  if (!unix_link.empty() && RunUnix(L"/bin/unlink", Quoted(unix_link))) {
    wt::WaitUntil([&] { return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; }, 10000);
  }
}

TEST_F(VexilloTest, LinksAtTheOldUnpackPlacesLoseNothing) {
  // A folder of the user's files, and links to it where unpacking folders used to be: this
  // process's and a finished process's.
  const std::wstring target = temp().Path(L"precious") + L"\\";
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"letter.txt", fixture::Bytes("dear")}, {"photo.bmp", fixture::Bytes("pixels")}};
  WriteFiles(target, files);
  WriteFiles(target + L"sub\\", {{"deep.txt", fixture::Bytes("deep")}});
  const std::wstring parent = UserTemp() + L"Sonarelle";
  CreateDirectoryW(parent.c_str(), nullptr);
  const std::wstring own = parent + L"\\skin-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring stale = parent + L"\\skin-1";
  const std::wstring bare_target = target.substr(0, target.size() - 1);
  // Junctions where the system can make them (Windows), symbolic links everywhere.
  if (!MakeJunction(own, bare_target)) {
    ASSERT_TRUE(MakeSymbolicLink(own, bare_target)) << GetLastError();
  }
  ASSERT_TRUE(MakeSymbolicLink(stale, bare_target)) << GetLastError();
  const std::set<std::wstring> before = Listing(target);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(Listing(own + L"\\"), before) << "the junction leads to the files";
  EXPECT_EQ(Listing(stale + L"\\"), before) << "the symbolic link leads to the files";

  const MadeSkin first = MakeSkin(1), second = MakeSkin(2);
  DialogWatcher watcher;
  CreateAndLoad(Archive(ZipOf(first), L"first.wsz"));
  EXPECT_EQ(MiddleOf(CaptureMain(), play_button),
            first.Sheet(layout::SHEET_CBUTTONS).Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  lib().ChangeSkin(Archive(ZipOf(second), L"second.zip"));
  Pump();
  EXPECT_EQ(CaptureMain().At(3, 50), second.Sheet(layout::SHEET_MAIN).At(3, 50)) << "the skin loaded";
  lib().Free();
  EXPECT_EQ(watcher.Count(), 0);

  EXPECT_EQ(Listing(target), before) << "every file of the link's target is still there";
  EXPECT_EQ(Listing(own + L"\\"), before) << "and the link still leads there";
  EXPECT_EQ(Listing(stale + L"\\"), before);
  RemoveLink(own);
  RemoveLink(stale);
  EXPECT_TRUE(RemoveDirectoryW(parent.c_str())) << "the links are gone";
  EXPECT_EQ(Listing(target), before);
}

TEST_F(VexilloTest, ArchiveLoadsWriteNothingToTheTempFolder) {
  const std::wstring archive = Archive(ZipOf(MakeSkin(3), "skin\\"), L"quiet.wsz");
  const std::set<std::wstring> before = Listing(UserTemp());
  CreateAndLoad(archive);
  lib().ChangeSkin(archive);
  Pump();
  EXPECT_EQ(Listing(UserTemp()), before);
}

// A file where an unpacking folder used to go blocks nothing: there is no such folder.
TEST_F(VexilloTest, AFileAtTheOldUnpackPlaceBlocksNothing) {
  const std::wstring parent = UserTemp() + L"Sonarelle";
  CreateDirectoryW(parent.c_str(), nullptr);
  const std::wstring blocker = parent + L"\\skin-" + std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(wt::WriteBytes(blocker, "in the way"));
  const MadeSkin made = MakeSkin(4);
  DialogWatcher watcher;
  CreateAndLoad(Archive(ZipOf(made), L"blocked.wsz"));
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
  EXPECT_EQ(CaptureMain().At(3, 50), made.Sheet(layout::SHEET_MAIN).At(3, 50));
  EXPECT_EQ(watcher.Count(), 0) << "nothing went wrong";
  EXPECT_EQ(wt::ReadBytes(blocker), "in the way");
  DeleteFileW(blocker.c_str());
  RemoveDirectoryW(parent.c_str());
}

// The Linux process of this program: its command line starts with the program (the launchers
// before it, such as timeout, carry the name further on).
std::string OwnLinuxProcess() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring name = self;
  name = name.substr(name.find_last_of(L"\\/") + 1);
  const std::string program = wt::WideToAnsi(name);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("Z:\\proc\\*", &fd);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string found;
  do {
    const std::string pid = fd.cFileName;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string cmd = wt::ProcFile(pid, "cmdline");
    const std::string first = cmd.substr(0, cmd.find('\0'));
    if (first.size() >= program.size() &&
        first.compare(first.size() - program.size(), program.size(), program) == 0 &&
        wt::ProcFile(pid, "environ").find("WINEPREFIX=" + wt::WideToAnsi(wt::Env(L"WINEPREFIX"))) !=
            std::string::npos)
      found = pid;
  } while (found.empty() && FindNextFileA(h, &fd));
  FindClose(h);
  return found;
}

// Resident anonymous memory of this process (Linux's count of its private pages), in MB.
double PrivateMb() {
  static const std::string pid = OwnLinuxProcess();
  if (pid.empty()) return -1;
  const std::string status = wt::ProcFile(pid, "status");
  const size_t at = status.find("RssAnon:");
  if (at == std::string::npos) return -1;
  return std::strtod(status.c_str() + at + 8, nullptr) / 1024.0;
}

struct HostileCase {
  const char* note;
  void (*spoil)(MadeSkin& made);
  const char* problem;  // what the message must say (UTF-8)
  const char* file;     // the file it names
  bool archive;
};

// Every sheet a 4096 x 4096 run-length bitmap of a few bytes.
void HugeSheets(MadeSkin& made) {
  fixture::BmpRecipe r{.width = 4096, .height = 4096, .bits = 8, .compression = 1,
                       .palette = {0x203040, 0xFFFFFF}, .rle = {0, 1}};
  for (auto& [name, bytes] : made.files) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".bmp") bytes = fixture::WriteBmp(r);
  }
}

const HostileCase kHostile[] = {
    {"zero-width cursor",
     [](MadeSkin& m) { m.files["Normal.cur"] = fixture::WriteCur({.images = {{.width = 0}}}); },
     "光标文件无效", "Normal.cur", false},
    {"zero-width cursor in an archive",
     [](MadeSkin& m) { m.files["NORMAL.CUR"] = fixture::WriteCur({.images = {{.width = 0}}}); },
     "光标文件无效", "Normal.cur", true},
    {"zero-width playlist cursor in an archive",
     [](MadeSkin& m) { m.files["psize.cur"] = fixture::WriteCur({.images = {{.width = 0}}}); },
     "光标文件无效", "Psize.cur", true},
    {"4096 x 4096 sheets", HugeSheets, "图片尺寸过大", "main.bmp", true},
    {"1-pixel-wide main.bmp",
     [](MadeSkin& m) {
       m.files["main.bmp"] = BmpFile(SheetPicture{1, 116, std::vector<uint32_t>(116, 0x102030)});
     },
     "宽度不足 275", "main.bmp", false},
};

class HostileSkins : public VexilloTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSkins, ShowTheWindowAndSayWhatWasRefused) {
  const HostileCase& c = GetParam();
  MadeSkin made = MakeSkin(5);
  c.spoil(made);
  const std::wstring path = c.archive ? Archive(ZipOf(made, "hostile/"), L"hostile.wsz")
                                      : SkinFolder(made, L"hostile");
  DialogWatcher watcher;
  for (int start = 1; start <= 2; ++start) {  // the skin stays configured: the next start too
    CreateAndLoad(path);
    // The box comes from the message loop once the load has returned.
    wt::WaitUntil([&] { Pump(10); return watcher.Count() >= start; }, 3000, 1);
    Pump(100);
    ASSERT_TRUE(IsWindowVisible(MainWindow())) << c.note << ", start " << start;
    EXPECT_EQ(watcher.Count(), start) << c.note << ": told once per start";
    const std::wstring text = watcher.LastText();
    EXPECT_EQ(text.rfind(kDamaged + path, 0), 0u) << wt::WideToAnsi(text);
    EXPECT_NE(text.find(wt::Utf8ToWide(c.problem)), std::wstring::npos) << wt::WideToAnsi(text);
    EXPECT_NE(text.find(wt::Utf8ToWide(c.file)), std::wstring::npos) << wt::WideToAnsi(text);
    EXPECT_EQ(watcher.LastOwner(), MainWindow());
    const wt::Picture window = CaptureMain();
    EXPECT_EQ(window.width, 275) << "the built-in main.bmp where the skin's was refused";
    EXPECT_EQ(window.height, 116);
    const double mb = PrivateMb();
    EXPECT_GT(mb, 0);
    EXPECT_LT(mb, 100) << c.note;
    std::printf("%s, start %d: resident private memory %.1f MB\n", c.note, start, mb);
    lib().Free();
    Pump(0);
  }
}

INSTANTIATE_TEST_SUITE_P(Vexillo, HostileSkins, ::testing::ValuesIn(kHostile));

// The sheets the hostile skin did not spoil still come from it; the refused ones are built in.
TEST_F(VexilloTest, RefusedSheetsAreBuiltInTheRestFromTheSkin) {
  MadeSkin made = MakeSkin(6);
  fixture::BmpRecipe huge{.width = 4000, .height = 4000, .bits = 8, .compression = 1,
                          .palette = {0, 0xFFFFFF}, .rle = {0, 1}};
  made.files["cbuttons.bmp"] = fixture::WriteBmp(huge);
  DialogWatcher watcher;
  CreateAndLoad(SkinFolder(made, L"half"));
  wt::WaitUntil([&] { Pump(10); return watcher.Count() >= 1; }, 3000, 1);
  ASSERT_EQ(watcher.Count(), 1);
  const wt::Picture window = CaptureMain();
  EXPECT_EQ(window.At(3, 50), made.Sheet(layout::SHEET_MAIN).At(3, 50));
  if (const auto builtin = BuiltInSheet(layout::SHEET_CBUTTONS)) {
    EXPECT_EQ(MiddleOf(window, play_button),
              builtin->Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  }
  EXPECT_EQ(watcher.LastText().find(wt::Utf8ToWide("main.bmp")), std::wstring::npos)
      << "only the refused sheet is named";
}


// What real skins ship is no damage: a text.bmp of 155 x 74 (the classic font in its top 18
// rows, more below) and animated cursors under .cur names - one with a usable first frame, one
// whose first frame is broken, one without frames - load without a word, from a folder and
// from an archive.
TEST_F(VexilloTest, RealSkinQuirksLoadWithoutAMessage) {
  MadeSkin made = MakeSkin(6, {{"text.bmp", {155, 74}}});
  made.files["Normal.cur"] = fixture::WriteAni({fixture::WriteCur({.images = {{.hot_x = 4, .hot_y = 4}}})});
  made.files["Titlebar.cur"] =
      fixture::WriteAni({fixture::WriteCur({.images = {{.width = 0}}}), fixture::WriteCur({})});
  made.files["Pnormal.cur"] = fixture::WriteAni({});
  DialogWatcher watcher;
  for (const std::wstring& path : {SkinFolder(made, L"quirks"), Archive(ZipOf(made), L"quirks.wsz")}) {
    CreateAndLoad(path);
    Pump(300);
    ASSERT_TRUE(IsWindowVisible(MainWindow()));
    EXPECT_EQ(CaptureMain().At(3, 50), made.Sheet(layout::SHEET_MAIN).At(3, 50)) << "the skin loaded";
    lib().Free();
    Pump(0);
  }
  EXPECT_EQ(watcher.Count(), 0) << wt::WideToAnsi(watcher.LastText());
}

// A sheet really damaged (its archive entry's data spoiled) is told once, after the load
// returned - the shell goes on with its start-up and plays its file meanwhile - in a box owned
// by the main window and above both windows. Loading the same file again says nothing more;
// the file changed, it is told again.
TEST_F(VexilloTest, ARealDamageIsToldOnceAboveTheWindowsWhilePlayingGoesOn) {
  MadeSkin made = MakeSkin(7);
  fixture::ZipWriter zip;
  for (const auto& [name, bytes] : made.files) {
    fixture::ZipEntry entry{name, bytes};
    if (name == "cbuttons.bmp") entry.crc = 0x12345678;  // the data no longer matches
    zip.Add(entry);
  }
  const std::vector<uint8_t> bytes = zip.Finish();
  const std::wstring path = Archive(bytes, L"damaged.wsz");

  std::atomic<bool> above_main{false}, above_list{false}, played{false};
  std::atomic<int32_t> state_meanwhile{-1};
  host().OnRunAct([&] {
    // The shell's start-up goes on: it adds the command-line file and plays it.
    lib().Export<insert_file_fn>("insert_file")("C:\\music\\cmd.mp3", "cmd", 1, 0);
    lib().Export<void_fn>("play")();
    lib().Export<skin_set_position_fn>("set_position")("000:01", "003:00", 1, 180);
    int32_t state = 0;
    lib().Export<read_player_zt_fn>("read_player_zt")(&state);
    state_meanwhile = state;
    played = true;
  });
  const HWND host_window = host().hwnd();
  DialogWatcher watcher(IDOK, [&](HWND box) {
    for (HWND w = GetWindow(box, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w == MainWindow()) above_main = true;
      if (w == ListWindow()) above_list = true;
    }
    PostMessageW(host_window, FakeHost::kRunAct, 0, 0);
    wt::WaitUntil([&] { return played.load(); }, 3000, 5);
  });
  lib().Create();
  lib().ChangeSkin(path);
  EXPECT_EQ(watcher.Count(), 0) << "the load returned before any box";
  wt::WaitUntil([&] { Pump(10); return watcher.Count() > 0 && played.load(); }, 5000, 1);
  Pump(100);
  ASSERT_EQ(watcher.Count(), 1);
  EXPECT_EQ(watcher.LastOwner(), MainWindow());
  EXPECT_TRUE(above_main.load());
  EXPECT_TRUE(above_list.load());
  EXPECT_TRUE(played.load());
  EXPECT_EQ(state_meanwhile.load(), 1) << "playing while the box was up";
  const std::vector<HostMessage> plays = host().Of(host::HM_PLAY_PATH);
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back().text, "C:\\music\\cmd.mp3");
  const std::wstring text = watcher.LastText();
  EXPECT_EQ(text.rfind(kDamaged + path, 0), 0u) << wt::WideToAnsi(text);
  EXPECT_NE(text.find(L"cbuttons.bmp"), std::wstring::npos) << wt::WideToAnsi(text);

  lib().ChangeSkin(path);
  Pump(300);
  EXPECT_EQ(watcher.Count(), 1) << "the same file again: nothing more";
  lib().ChangeSkin(temp().Path(L"empty"));
  Pump(100);
  lib().ChangeSkin(path);
  Pump(300);
  EXPECT_EQ(watcher.Count(), 1) << "back to it: nothing more";

  std::vector<uint8_t> changed = bytes;
  changed.push_back(0);  // a byte more after the archive: another file
  Archive(changed, L"damaged.wsz");
  lib().ChangeSkin(path);
  wt::WaitUntil([&] { Pump(10); return watcher.Count() > 1; }, 3000, 1);
  EXPECT_EQ(watcher.Count(), 2) << "the file changed";
}

}  // namespace
}  // namespace vt
