// Cursors: a skin folder's .cur files, found in any letter case, take the place of the
// built-in cursors; whatever the folder lacks comes from the built-in set.
#include "tests/unit/skin/cur_fixture.h"
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

using namespace main_ui;

// A 32 x 32 monochrome cursor file with its hot spot at (x, y).
std::vector<uint8_t> CurFile(int hot_x, int hot_y) {
  std::vector<uint8_t> f;
  auto u16 = [&](uint32_t v) { f.push_back(v & 0xFF); f.push_back(v >> 8 & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  const uint32_t mask_bytes = 32 * 4;  // 32 rows of 32 bits
  const uint32_t image_bytes = 40 + 8 + 2 * mask_bytes;
  u16(0), u16(2), u16(1);                             // reserved, type cursor, one image
  f.push_back(32), f.push_back(32), f.push_back(0), f.push_back(0);
  u16(hot_x), u16(hot_y), u32(image_bytes), u32(6 + 16);
  u32(40), u32(32), u32(64), u16(1), u16(1), u32(0), u32(2 * mask_bytes), u32(0), u32(0),
      u32(2), u32(0);                                 // header: height counts both masks
  u32(0x000000), u32(0xFFFFFF);                       // palette: black, white
  for (uint32_t i = 0; i < mask_bytes; ++i) f.push_back(i % 4 == 0 ? 0xF0 : 0x00);  // XOR
  for (uint32_t i = 0; i < mask_bytes; ++i) f.push_back(i % 4 == 0 ? 0x0F : 0xFF);  // AND
  return f;
}

POINT HotSpot(HCURSOR cursor) {
  ICONINFO info{};
  if (!cursor || !GetIconInfo(cursor, &info)) return {-1, -1};
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
}

// The cursor the main window sets with the pointer at a point of its client area.
POINT HotSpotAt(POINT p) {
  ClientToScreen(MainWindow(), &p);
  SetCursorPos(p.x, p.y);
  SendMessageW(MainWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(MainWindow()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return HotSpot(GetCursor());
}

// ... over the middle of an element.
POINT HotSpotOver(MainElement e) {
  const RECT place = Element(e).place;
  return HotSpotAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

constexpr POINT kBareBackground{3, 50};  // main_img, nothing on it

POINT BuiltInHotSpot(const char* resource) {
  HANDLE c = LoadImageA(Library::Get().module(), resource, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR);
  const POINT hot = HotSpot(static_cast<HCURSOR>(c));
  if (c) DestroyCursor(static_cast<HCURSOR>(c));
  return hot;
}

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// An animated cursor under a .cur name shows its first frame; one whose first frame is broken
// leaves the built-in cursor, without a message.
TEST_F(VexilloTest, AnimatedCursorsShowTheirFirstFrame) {
  MadeSkin made = MakeSkin(2);
  made.files["Normal.cur"] = fixture::WriteAni({CurFile(6, 11), CurFile(1, 1)});
  made.files["Titlebar.cur"] = fixture::WriteAni({fixture::WriteCur({.images = {{.width = 0}}})});
  DialogWatcher watcher;
  CreateAndLoad(SkinFolder(made, L"animated"));
  Pump(200);
  EXPECT_TRUE(Same(HotSpotAt(kBareBackground), {6, 11})) << "the first frame's hot spot";
  EXPECT_TRUE(Same(HotSpotOver(skins_caption_img), BuiltInHotSpot("Titlebar")));
  EXPECT_EQ(watcher.Count(), 0);
}

TEST_F(VexilloTest, SkinFolderCursorsReplaceTheBuiltInOnes) {
  ASSERT_NE(BuiltInHotSpot("Normal").x, -1) << "the library carries the built-in cursors";
  MadeSkin made = MakeSkin(1);
  made.files["Normal.cur"] = CurFile(5, 9);
  made.files["CLOSE.CUR"] = CurFile(2, 14);
  CreateAndLoad(SkinFolder(made, L"cursors"));
  EXPECT_TRUE(Same(HotSpotAt(kBareBackground), {5, 9}));
  EXPECT_TRUE(Same(HotSpotOver(play_button), {5, 9})) << "the transport buttons use Normal";
  EXPECT_TRUE(Same(HotSpotOver(caption_button4), {2, 14}));
  // Titlebar.cur is not in the folder: the built-in one.
  EXPECT_TRUE(Same(HotSpotOver(skins_caption_img), BuiltInHotSpot("Titlebar")));

  // The next skin has no cursors of its own: all built-in again (the old ones are gone).
  lib().ChangeSkin(temp().Path(L"empty"));
  Pump();
  EXPECT_TRUE(Same(HotSpotAt(kBareBackground), BuiltInHotSpot("Normal")));
  EXPECT_TRUE(Same(HotSpotOver(caption_button4), BuiltInHotSpot("close")));
}

TEST_F(VexilloTest, ArchiveCursorsAreLoadedBeforeTheUnpackedFilesGo) {
  MadeSkin made = MakeSkin(2);
  made.files["Volbar.cur"] = CurFile(7, 1);
  CreateAndLoad(Archive(ZipOf(made), L"cursors.wsz"));
  EXPECT_TRUE(Same(HotSpotOver(vol_pro), {7, 1}));
}

// The cursor the playlist window sets with the pointer at a point of its client area.
POINT ListHotSpotAt(POINT p) {
  ClientToScreen(ListWindow(), &p);
  SetCursorPos(p.x, p.y);
  SendMessageW(ListWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(ListWindow()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return HotSpot(GetCursor());
}

// The playlist's cursors come from the skin too, the first time the pointer needs them, also
// after a skin change has replaced them unused.
TEST_F(VexilloTest, PlaylistCursorsComeFromTheSkin) {
  MadeSkin first = MakeSkin(3);
  first.files["pnormal.cur"] = CurFile(3, 12);
  MadeSkin second = MakeSkin(4);
  second.files["PNORMAL.CUR"] = CurFile(6, 4);
  second.files["Ptbar.cur"] = CurFile(9, 2);
  CreateAndLoad(SkinFolder(first, L"first"));
  lib().ChangeSkin(SkinFolder(second, L"second"));
  Pump();
  ASSERT_TRUE(ListWindow());
  EXPECT_TRUE(Same(ListHotSpotAt({60, 60}), {6, 4})) << "the rows use Pnormal";
  EXPECT_TRUE(Same(ListHotSpotAt({60, 8}), {9, 2})) << "the caption uses Ptbar";
  EXPECT_TRUE(Same(ListHotSpotAt({60, 60}), {6, 4})) << "made once, the same after";
}

}  // namespace
}  // namespace vt
