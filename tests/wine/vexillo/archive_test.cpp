// Skin archives: unpacked flat into the process's private folder, which is gone after the load;
// damaged or hostile archives are reported to the user, write nothing outside that folder and
// leave a working skin.
#include "tests/unit/skin/zip_fixture.h"
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

namespace layout = skin::layout;
using namespace main_ui;

// GetTempPathW ends the path with a backslash, so callers append names directly.
std::wstring UserTemp() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return temp;
}

// Must match the folder the loader unpacks into. The process id is part of the name: process 42
// gives "skin-42\" under the shared parent.
std::wstring UnpackFolder() {
  return UserTemp() + L"Sonarelle\\skin-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
}

// The colour a capture must show in the middle of the play button when this skin's button sheet is
// in use.
uint32_t TransportMiddle(const MadeSkin& made) {
  return made.Sheet(layout::SHEET_CBUTTONS)
      .Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL));
}

// The fixed start of the damage message. Tests use rfind(kDamaged, 0) == 0, which holds only when
// the text begins with it; the archive's path is looked for separately.
const std::wstring kDamaged = wt::Utf8ToWide("皮肤文件已损坏或无法读取：");

// `prefix` is put before the file names in the zip; `note` says in words what the case covers.
struct PrefixCase {
  const char* prefix;
  const char* note;
};

class ArchiveLayouts : public VexilloTest, public ::testing::WithParamInterface<PrefixCase> {};

// Extraction drops folder names, so a skin packed inside a folder loads like a flat one.
TEST_P(ArchiveLayouts, LoadLikeAFlatArchive) {
  const MadeSkin made = MakeSkin(1);
  // Set up before the load, because a message box holds up its caller until someone answers it.
  DialogWatcher watcher;
  CreateAndLoad(Archive(ZipOf(made, GetParam().prefix), L"packed.wsz"));
  EXPECT_EQ(watcher.Count(), 0) << "a sound archive raises no message";
  // The samples below come from three different sheets, so one file lost in unpacking is noticed
  // even when the others arrived.
  const wt::Picture window = CaptureMain();
  EXPECT_EQ(MiddleOf(window, play_button), TransportMiddle(made));
  // The main sheet is the window's background at the same scale and origin, so one pair of
  // coordinates serves both pictures.
  EXPECT_EQ(window.At(3, 50), made.Sheet(layout::SHEET_MAIN).At(3, 50));
  EXPECT_EQ(MiddleOf(window, skins_caption_img),
            made.Sheet(layout::SHEET_TITLEBAR)
                .Middle(layout::titlebar::RectOf(layout::titlebar::TITLE_ACTIVE)));
}

INSTANTIATE_TEST_SUITE_P(Vexillo, ArchiveLayouts,
                         ::testing::Values(PrefixCase{"", "flat"},
                                           PrefixCase{"myskin\\", "backslash folder"},
                                           PrefixCase{"myskin/", "slash folder"},
                                           PrefixCase{"a\\b\\c\\", "deep folders"}));

TEST_F(VexilloTest, ArchiveFolderIsGoneAfterASuccessfulLoad) {
  const MadeSkin made = MakeSkin(2);
  CreateAndLoad(Archive(ZipOf(made), L"gone.zip"));
  EXPECT_EQ(MiddleOf(CaptureMain(), play_button), TransportMiddle(made));
  EXPECT_FALSE(wt::DirExists(UnpackFolder()));
  // Holds only while no other process keeps an unpacking folder under the same parent.
  EXPECT_FALSE(wt::DirExists(UserTemp() + L"Sonarelle")) << "an empty parent goes too";
}

TEST_F(VexilloTest, TwoArchivesOneAfterTheOtherBothShow) {
  // Different numbers must give skins with different colours at the sampled points, or the checks
  // after the change would pass with the first skin still showing.
  const MadeSkin first = MakeSkin(1), second = MakeSkin(2);
  CreateAndLoad(Archive(ZipOf(first), L"first.wsz"));
  EXPECT_EQ(MiddleOf(CaptureMain(), play_button), TransportMiddle(first));
  lib().ChangeSkin(Archive(ZipOf(second), L"second.wsz"));
  Pump();
  const wt::Picture window = CaptureMain();
  EXPECT_EQ(MiddleOf(window, play_button), TransportMiddle(second));
  EXPECT_EQ(window.At(3, 50), second.Sheet(layout::SHEET_MAIN).At(3, 50));
}

// Files left in the unpacking folder by a load that ended early must not end up in the next
// skin: the folder is emptied before every archive.
TEST_F(VexilloTest, LeftoversInTheUnpackFolderAreNotUsed) {
  const MadeSkin stale = MakeSkin(1), fresh = MakeSkin(2);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files(stale.files.begin(),
                                                                  stale.files.end());
  // Planted before the load, under the very path the loader will use.
  WriteFiles(UnpackFolder(), files);
  MadeSkin partial = fresh;
  // Without this the fresh button sheet would overwrite the stale one and hide the leftover. Now
  // the stale file is the only "cbuttons.bmp" that could be picked up.
  partial.files.erase("cbuttons.bmp");
  CreateAndLoad(Archive(ZipOf(partial), L"partial.wsz"));
  const std::optional<SheetPicture> builtin = BuiltInSheet(layout::SHEET_CBUTTONS);
  EXPECT_NE(MiddleOf(CaptureMain(), play_button), TransportMiddle(stale));
  // The built-in sheet may be unavailable; then only the check against the stale skin remains.
  if (builtin) {
    EXPECT_EQ(MiddleOf(CaptureMain(), play_button),
              builtin->Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  }
}

TEST_F(VexilloTest, HostileEntryNamesWriteNothingOutsideTheUnpackFolder) {
  const MadeSkin made = MakeSkin(3);
  fixture::ZipWriter zip;
  const std::vector<uint8_t> payload = fixture::Bytes("planted");
  // Covers climbing with either slash, full and drive-relative paths, a network share, device
  // names, an alternate data stream and paths from the root. The numbered names let the search
  // below tell which entry got out.
  const char* hostile[] = {
      "..\\..\\escape1.bmp", "../../escape2.bmp", "C:\\escape3.bmp", "C:escape4.bmp",
      "\\\\server\\share\\escape5.bmp", "/tmp/escape6.bmp", "sub\\..\\..\\escape7.bmp",
      "CON", "nul.bmp", "main.bmp:stream", "\\escape8.bmp",
  };
  for (const char* name : hostile) zip.Add({.name = name, .content = payload});
  // Comes after all the refused names, so its pixel in the window proves that they did not stop
  // the unpacking.
  zip.Add({.name = "main.bmp", .content = made.files.at("main.bmp")});
  const std::wstring archive = Archive(zip.Finish(), L"hostile.wsz");

  DialogWatcher watcher;
  CreateAndLoad(archive);
  // Names that cannot be a plain file name are refused and reported; the load went on.
  EXPECT_EQ(watcher.Count(), 1);
  EXPECT_EQ(watcher.LastText().rfind(kDamaged, 0), 0u) << watcher.LastText();
  EXPECT_NE(watcher.LastText().find(archive), std::wstring::npos);
  EXPECT_EQ(watcher.LastOwner(), MainWindow());
  EXPECT_EQ(CaptureMain().At(3, 50), made.Sheet(layout::SHEET_MAIN).At(3, 50));

  wchar_t cwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwd);
  // Where the names would land if taken literally: from "skin-42\", "..\..\" leads to the temp
  // folder and "sub\..\..\" to the parent of "skin-42\". "C:escape4.bmp" goes to the current
  // folder of drive C, and "/tmp" is Z:\tmp under Wine.
  const std::wstring places[] = {UserTemp(), UserTemp() + L"Sonarelle\\", temp().Root(),
                                 L"C:\\", L"C:\\users\\", std::wstring(cwd) + L"\\", L"Z:\\tmp\\",
                                 L"C:\\windows\\"};
  for (const std::wstring& place : places) {
    for (int i = 1; i <= 8; ++i) {
      const std::wstring file = place + L"escape" + std::to_wstring(i) + L".bmp";
      EXPECT_FALSE(wt::FileExists(file)) << wt::WideToAnsi(file);
      // A file that did get out would make the next run fail as well, so it is removed after the
      // check.
      DeleteFileW(file.c_str());
    }
  }
  EXPECT_FALSE(wt::DirExists(UnpackFolder()));
}

// One way to damage an archive. `archive` is a plain function pointer, so the table's lambdas
// capture nothing and receive the skin as an argument.
struct DamagedCase {
  const char* note;
  std::vector<uint8_t> (*archive)(const MadeSkin& made);
  bool main_from_archive;  // what survived the damage
};

const DamagedCase kDamagedArchives[] = {
    {"not a zip at all", [](const MadeSkin&) { return fixture::Bytes("PK but not really"); },
     false},
    {"cut short: no directory, last entry half there",
     [](const MadeSkin& made) {
       fixture::ZipWriter zip;
       // Stored rather than deflated, so the cut below can be worked out from the size of the
       // bitmap.
       zip.Add({.name = "main.bmp", .content = made.files.at("main.bmp"), .deflate = false});
       zip.Add({.name = "volume.bmp", .content = made.files.at("volume.bmp"), .deflate = false});
       std::vector<uint8_t> bytes = zip.Finish();
       // Keeps main.bmp whole and cuts inside volume.bmp: the 200 extra bytes cover two local
       // headers (30 bytes plus the name, so 38 and 40) and leave about 122 bytes of its data. The
       // central directory at the end is lost, so main.bmp can only be found through its local
       // header.
       bytes.resize(made.files.at("main.bmp").size() + 200);
       return bytes;
     },
     true},
    {"a wrong checksum on one entry",
     [](const MadeSkin& made) {
       fixture::ZipWriter zip;
       zip.Add({.name = "main.bmp", .content = made.files.at("main.bmp")});
       // The data is intact and only the stated checksum is wrong. The test samples this very
       // sheet, so accepting the entry would show.
       zip.Add({.name = "cbuttons.bmp", .content = made.files.at("cbuttons.bmp"), .crc = 1234});
       return zip.Finish();
     },
     true},
    {"a zip bomb entry",
     [](const MadeSkin& made) {
       fixture::ZipWriter zip;
       zip.Add({.name = "main.bmp", .content = made.files.at("main.bmp")});
       // Far more than a skin needs: refused before it is unpacked.
       const fixture::ZeroBomb bomb = fixture::DeflateZeros(uint64_t{64} << 20);
       // The entry states its true unpacked size, 67108864 bytes, so it can be refused from that
       // figure alone.
       zip.AddCompressed("titlebar.bmp", bomb.compressed, 8, bomb.crc, uint64_t{64} << 20);
       return zip.Finish();
     },
     true},
    {"an empty file", [](const MadeSkin&) { return std::vector<uint8_t>{}; }, false},
};

class DamagedArchives : public VexilloTest, public ::testing::WithParamInterface<DamagedCase> {};

// Every case must raise exactly one box and still end with a complete, visible skin.
TEST_P(DamagedArchives, AreReportedAndLeaveAWorkingSkin) {
  const MadeSkin made = MakeSkin(4);
  const std::wstring archive = Archive(GetParam().archive(made), L"damaged.wsz");
  DialogWatcher watcher;
  CreateAndLoad(archive);
  EXPECT_EQ(watcher.Count(), 1);
  EXPECT_EQ(watcher.LastText().rfind(kDamaged, 0), 0u) << watcher.LastText();
  EXPECT_EQ(watcher.LastCaption(), wt::Utf8ToWide("提示信息"));
  // Stops the test here, since a capture of a hidden window would say nothing about the skin.
  ASSERT_TRUE(IsWindowVisible(MainWindow()));
  const wt::Picture window = CaptureMain();
  EXPECT_EQ(window.width, 275);
  // Compared as a bool, so the cases that expect false also fail if the archive's picture shows
  // up.
  const bool main_from_archive = window.At(3, 50) == made.Sheet(layout::SHEET_MAIN).At(3, 50);
  EXPECT_EQ(main_from_archive, GetParam().main_from_archive);
  // Whatever the archive lacked came from the built-in skin.
  if (const auto builtin = BuiltInSheet(layout::SHEET_CBUTTONS)) {
    // No case delivers a usable button sheet: it is absent from all but one, and there its
    // checksum is wrong.
    EXPECT_EQ(MiddleOf(window, play_button),
              builtin->Middle(layout::cbuttons::RectOf(layout::cbuttons::PLAY_NORMAL)));
  }
}

INSTANTIATE_TEST_SUITE_P(Vexillo, DamagedArchives, ::testing::ValuesIn(kDamagedArchives));

// Regression: while the damaged-archive box is up the shell may ask for another skin; that later
// choice must stay on screen when the box closes, not the archive's leftovers.
TEST_F(VexilloTest, SkinRequestedWhileTheDamageBoxIsUpWins) {
  const MadeSkin damaged = MakeSkin(1), chosen = MakeSkin(2);
  fixture::ZipWriter zip;
  // A good main.bmp gives the damaged archive something to show, so a wrong winner would be
  // visible; the refused name after it is there to raise the box.
  zip.Add({.name = "main.bmp", .content = damaged.files.at("main.bmp")});
  zip.Add({.name = "C:bad.bmp", .content = fixture::Bytes("x")});
  const std::wstring archive = Archive(zip.Finish(), L"damaged.wsz");
  const std::wstring folder = SkinFolder(chosen, L"chosen");
  // Only stored here; it runs when the host window receives kRunAct.
  host().OnRunAct([&] { lib().ChangeSkin(folder); });
  // Posted, not called directly, so the change runs on the host window's own thread from its
  // message handling, as a request from the shell would.
  DialogWatcher watcher(IDOK, [&](HWND) { PostMessageW(host().hwnd(), FakeHost::kRunAct, 0, 0); });
  CreateAndLoad(archive);
  // Without the box the second skin is never requested, and the checks below would have nothing to
  // prove.
  ASSERT_EQ(watcher.Count(), 1);
  const wt::Picture window = CaptureMain();
  EXPECT_EQ(window.At(3, 50), chosen.Sheet(layout::SHEET_MAIN).At(3, 50));
  EXPECT_EQ(MiddleOf(window, play_button), TransportMiddle(chosen));
  EXPECT_FALSE(wt::DirExists(UnpackFolder()));
}

// A path with no file is treated differently from an empty file, which is reported as damaged.
TEST_F(VexilloTest, MissingPathGivesTheBuiltInSkinWithoutAMessage) {
  DialogWatcher watcher;
  CreateAndLoad(temp().Path(L"gone.wsz"));
  EXPECT_EQ(watcher.Count(), 0);
  EXPECT_TRUE(IsWindowVisible(MainWindow()));
}

}  // namespace
}  // namespace vt
