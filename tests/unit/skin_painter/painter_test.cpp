/*
 * Paints the whole skin in memory and checks the encoded files and the pixels at the places the
 * layout tables name. PaintAll runs once; Files() keeps its output by path, Sheet() decodes a
 * bitmap from it, and the pixel helpers compare rectangles of the decoded images. The cursor and
 * icon tests also call the painter directly, because they check transparency on the unencoded
 * image. One test compares the painted bytes with the files in SKIN_RESOURCE_DIR, so a change in
 * the drawing needs that folder regenerated. The stored files are never modified, so the tests do
 * not depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/painter/cursors.h"
#include "resources/painter/fonts.h"
#include "resources/painter/formats.h"
#include "resources/painter/icons.h"
#include "resources/painter/painter.h"
#include "resources/painter/sheets.h"
#include "skinplugin/skin/skin_layout.h"

namespace {

namespace L = skin::layout;
using painter::Bytes;
using painter::Image;
using painter::Rgba;

// Reads a little-endian value: the bytes 18 00 in hex give 24. The index is not checked, so
// callers first assert that the file is long enough for the header they read.
uint32_t U16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
// U16 returns an unsigned 32-bit value, so shifting the upper half by 16 cannot overflow a signed
// int.
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The painted files, by path, painted once for all tests.
const std::map<std::string, Bytes>& Files() {
  // A local static is filled on the first call and reused afterwards. Callers use at(), so a path
  // the painter did not produce throws and fails the test instead of adding an empty entry.
  static const std::map<std::string, Bytes> files = [] {
    std::map<std::string, Bytes> m;
    for (auto& f : painter::PaintAll(SKIN_RESOURCE_DIR)) m[f.path] = f.bytes;
    return m;
  }();
  return files;
}

// Each call decodes the bitmap anew. Sheets are stored under their bare file name, while cursors
// and icons carry a folder prefix.
Image Sheet(L::SheetId id) { return painter::DecodeBmp24(Files().at(L::SheetOf(id).file)); }

// Serves as the test for "nothing was drawn here" by comparing each pixel with the top left one.
// An empty rectangle also returns true, so it counts as undrawn.
bool SingleColour(const Image& img, L::Rect r) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (!(img.At(x, y) == img.At(r.left, r.top))) return false;
    }
  }
  return true;
}

// Rectangles of different size are never equal. Pixels are matched by their offset from each top
// left corner, so the rectangles may lie at different places.
bool SamePixels(const Image& a, L::Rect ra, const Image& b, L::Rect rb) {
  if (ra.Width() != rb.Width() || ra.Height() != rb.Height()) return false;
  for (int y = 0; y < ra.Height(); ++y) {
    for (int x = 0; x < ra.Width(); ++x) {
      if (!(a.At(ra.left + x, ra.top + y) == b.At(rb.left + x, rb.top + y))) return false;
    }
  }
  return true;
}

// Counts differing pixels over the size of `a` alone, so `b` must be of the same size for the
// result to mean anything.
int Differences(const Image& img, L::Rect a, L::Rect b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (!(img.At(a.left + x, a.top + y) == img.At(b.left + x, b.top + y))) ++n;
    }
  }
  return n;
}

// Sums the differences of the three colour channels and ignores alpha: (10, 20, 30) against (12,
// 18, 30) gives 2 + 2 + 0 = 4.
int ColourDistance(Rgba a, Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A file that cannot be opened gives empty bytes, not an error. The callers depend on that: a
// missing file then shows up as unequal or empty.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SkinFiles, EverySheetIsA24BitBitmapOfItsExactSize) {
  for (const auto& s : L::kSheets) {
    const Bytes& b = Files().at(s.file);
    // The file header of 14 bytes and the info header of 40 must be present before the fixed
    // offsets below are read.
    ASSERT_GE(b.size(), 54u) << s.file;
    // Offset 28 holds the bits per pixel and offset 2 the file's own record of its length, which
    // must agree with the real one.
    EXPECT_EQ(U16(b, 28), 24u) << s.file;
    EXPECT_EQ(U32(b, 2), b.size()) << s.file;
    const Image img = painter::DecodeBmp24(b);
    EXPECT_EQ(img.width(), s.size.width) << s.file;
    EXPECT_EQ(img.height(), s.size.height) << s.file;
  }
  for (const auto& e : L::kExtras) EXPECT_FALSE(Files().at(e.file).empty()) << e.file;
}

// The build's folder must hold what the painter draws now, and the scripts must name files that
// are there: otherwise the deliverables would embed stale or missing pictures.
TEST(SkinFiles, BuildFolderHoldsThePaintedFilesAndTheScriptsNameThem) {
  for (const auto& [path, bytes] : Files()) {
    EXPECT_EQ(ReadFile(std::string(SKIN_RESOURCE_DIR) + "/" + path), bytes) << path;
  }
  int named = 0;
  for (const char* script : {painter::kSkinScript, painter::kIconScript}) {
    const std::string text(Files().at(script).begin(), Files().at(script).end());
    // Quotes are taken in pairs: `at` is the opening one and `end` the closing one. Any quoted
    // text counts as a file name, so a script may not use quotes for anything else.
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
      const size_t end = text.find('"', at + 1);
      ASSERT_NE(end, std::string::npos);
      // The quoted path is opened as written, without SKIN_RESOURCE_DIR in front, so it must be
      // absolute or valid from the directory the test runs in.
      EXPECT_FALSE(ReadFile(text.substr(at + 1, end - at - 1)).empty())
          << text.substr(at + 1, end - at - 1);
      ++named;
      // Moving on to the closing quote makes the next search start behind it; otherwise it would
      // be taken for an opening one.
      at = end;
    }
  }
  // The total catches a picture that was added to a table but not to a script. The int conversions
  // avoid arithmetic between different enum types.
  EXPECT_EQ(named, int{L::SHEET_COUNT} + int{L::EXTRA_COUNT} + int{L::CURSOR_COUNT} +
                       int{painter::ICON_COUNT});
}

TEST(SkinFiles, PleditTextHoldsTheBuiltInColours) {
  const Bytes& b = Files().at(L::kExtras[L::EXTRA_PLEDIT_TXT].file);
  // The match is byte for byte: lines end in CR LF, and the last one has no line break.
  EXPECT_EQ(std::string(b.begin(), b.end()),
            "[Text]\r\nNormal=#33D5FF\r\nCurrent=#FFFFFF\r\nNormalBG=#00425E\r\n"
            "SelectedBG=#007BA8\r\nFont=Tahoma");
}

struct SheetPieces {
  L::SheetId sheet;
  std::vector<std::pair<std::string, L::Rect>> pieces;
};

// Brings the piece tables, whose row types differ, into one list type so that a single loop can
// check them.
template <class Row, size_t N>
std::vector<std::pair<std::string, L::Rect>> Pieces(const std::array<Row, N>& rows) {
  std::vector<std::pair<std::string, L::Rect>> out;
  for (const Row& r : rows) out.push_back({r.name, r.rect});
  return out;
}

TEST(SkinPieces, EveryPieceIsActuallyDrawn) {
  const SheetPieces tables[] = {
      {L::SHEET_TITLEBAR, Pieces(L::titlebar::kPieces)},
      {L::SHEET_CBUTTONS, Pieces(L::cbuttons::kPieces)},
      {L::SHEET_SHUFREP, Pieces(L::shufrep::kPieces)},
      {L::SHEET_POSBAR, Pieces(L::posbar::kPieces)},
      {L::SHEET_PLAYPAUS, Pieces(L::playpaus::kPieces)},
      {L::SHEET_MONOSTER, Pieces(L::monoster::kPieces)},
      {L::SHEET_PLEDIT, Pieces(L::pledit::kPieces)},
  };
  for (const auto& t : tables) {
    const Image img = Sheet(t.sheet);
    for (const auto& [name, rect] : t.pieces) {
      EXPECT_FALSE(SingleColour(img, rect)) << L::SheetOf(t.sheet).file << ": " << name;
    }
  }
  const Image volume = Sheet(L::SHEET_VOLUME);
  for (int n = 1; n <= L::slider::kVolumeRows; ++n) {
    // Clipping keeps the row within the decoded sheet's height before its pixels are read.
    const L::Rect r = L::ClipToSheet(L::slider::VolumeRow(n, volume.width()),
                                     {volume.width(), volume.height()});
    EXPECT_FALSE(SingleColour(volume, r)) << "volume row " << n;
  }
  const Image balance = Sheet(L::SHEET_BALANCE);
  for (int n = 1; n <= L::slider::kBalanceRows; ++n) {
    EXPECT_FALSE(SingleColour(balance, L::slider::BalanceRow(n))) << "balance row " << n;
  }
  const Image text = Sheet(L::SHEET_TEXT);
  for (int row = 0; row < painter::kTextGridRows; ++row) {
    for (int col = 0; col < painter::kTextGridColumns; ++col) {
      // Cells without a character have nothing to draw and would rightly be of one colour.
      if (painter::TextGridCell(col, row).empty()) continue;
      // Text cells are 5 wide and 6 high: column 2, row 1 covers x 10 to 14 and y 6 to 11.
      const L::Rect cell{col * 5, row * 6, col * 5 + 5, row * 6 + 6};
      EXPECT_FALSE(SingleColour(text, cell)) << "text cell " << col << "," << row;
    }
  }
}

TEST(SkinPieces, PressedAndLitLooksDifferFromTheirRestingLooks) {
  struct Pair {
    L::SheetId sheet;
    L::Rect a, b;
    const char* note;
  };
  using namespace L;
  // Both rectangles of a pair need the same size. For "open" the normal look is written out as 21
  // by 16.
  const Pair pairs[] = {
      {SHEET_CBUTTONS, cbuttons::RectOf(cbuttons::PREV_NORMAL), cbuttons::RectOf(cbuttons::PREV_PRESSED), "previous"},
      {SHEET_CBUTTONS, cbuttons::RectOf(cbuttons::PLAY_NORMAL), cbuttons::RectOf(cbuttons::PLAY_PRESSED), "play"},
      {SHEET_CBUTTONS, cbuttons::RectOf(cbuttons::PAUSE_NORMAL), cbuttons::RectOf(cbuttons::PAUSE_PRESSED), "pause"},
      {SHEET_CBUTTONS, cbuttons::RectOf(cbuttons::STOP_NORMAL), cbuttons::RectOf(cbuttons::STOP_PRESSED), "stop"},
      {SHEET_CBUTTONS, cbuttons::RectOf(cbuttons::NEXT_NORMAL), cbuttons::RectOf(cbuttons::NEXT_PRESSED), "next"},
      {SHEET_CBUTTONS, {114, 0, 135, 16}, cbuttons::RectOf(cbuttons::OPEN_PRESSED), "open"},
      {SHEET_TITLEBAR, titlebar::RectOf(titlebar::MENU_NORMAL), titlebar::RectOf(titlebar::MENU_PRESSED), "menu"},
      {SHEET_TITLEBAR, titlebar::RectOf(titlebar::MIN_NORMAL), titlebar::RectOf(titlebar::MIN_PRESSED), "minimise"},
      {SHEET_TITLEBAR, titlebar::RectOf(titlebar::SHADE_NORMAL), titlebar::RectOf(titlebar::SHADE_PRESSED), "shade"},
      {SHEET_TITLEBAR, titlebar::RectOf(titlebar::CLOSE_NORMAL), titlebar::RectOf(titlebar::CLOSE_PRESSED), "close"},
      {SHEET_TITLEBAR, titlebar::RectOf(titlebar::TITLE_ACTIVE), titlebar::RectOf(titlebar::TITLE_INACTIVE), "title"},
      {SHEET_TITLEBAR, titlebar::RectOf(titlebar::SHADED_TITLE_ACTIVE), titlebar::RectOf(titlebar::SHADED_TITLE_INACTIVE), "shaded title"},
      {SHEET_POSBAR, posbar::RectOf(posbar::KNOB_NORMAL), posbar::RectOf(posbar::KNOB_PRESSED), "position knob"},
      {SHEET_MONOSTER, monoster::RectOf(monoster::STEREO_LIT), monoster::RectOf(monoster::STEREO_DARK), "stereo"},
      {SHEET_MONOSTER, monoster::RectOf(monoster::MONO_LIT), monoster::RectOf(monoster::MONO_DARK), "mono"},
      {SHEET_PLEDIT, pledit::RectOf(pledit::THUMB), pledit::RectOf(pledit::THUMB_PRESSED), "thumb"},
      {SHEET_PLEDIT, pledit::RectOf(pledit::TITLE), pledit::RectOf(pledit::TITLE_INACTIVE), "list title"},
      {SHEET_PLEDIT, pledit::RectOf(pledit::SHADE_RIGHT), pledit::RectOf(pledit::SHADE_RIGHT_INACTIVE), "list shade bar"},
  };
  for (const auto& p : pairs) {
    // One differing pixel is enough to pass; how visible the change is remains a matter for the
    // eye.
    EXPECT_GT(Differences(Sheet(p.sheet), p.a, p.b), 0) << p.note;
  }
  const Image pledit = Sheet(SHEET_PLEDIT);
  for (const auto& menu : pledit::kMenus) {
    for (int i = 0; i < menu.items; ++i) {
      const auto id = menu.item[i];
      EXPECT_GT(Differences(pledit, pledit::RectOf(id),
                            pledit::RectOf(static_cast<pledit::Id>(id + 1))), 0)
          << pledit::kPieces[id].name;
    }
  }
}

TEST(SkinPieces, TheFourLooksOfEachToggleAreDistinct) {
  const Image img = Sheet(L::SHEET_SHUFREP);
  using namespace L::shufrep;
  for (Id first : {EQ_ON, PL_ON, REPEAT_ON, SHUFFLE_ON}) {
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        // Relies on a toggle's four looks having consecutive ids from `first` on. The loops
        // compare all six pairs, such as 0 with 1 and 2 with 3.
        EXPECT_GT(Differences(img, RectOf(static_cast<Id>(first + a)),
                              RectOf(static_cast<Id>(first + b))), 0)
            << kPieces[first + a].name << " vs " << kPieces[first + b].name;
      }
    }
  }
}

TEST(SkinPieces, DigitsDifferFromEachOther) {
  const Image nums = Sheet(L::SHEET_NUMBERS);
  // The digit size comes from the painted sheet's own dimensions, so the cells checked are those a
  // reader of the file would cut out.
  const L::Size digit = L::numbers::DigitSize({nums.width(), nums.height()});
  const Image text = Sheet(L::SHEET_TEXT);
  for (int a = 0; a < 10; ++a) {
    for (int b = a + 1; b < 10; ++b) {
      EXPECT_GT(Differences(nums, L::numbers::DigitRect(a, digit), L::numbers::DigitRect(b, digit)), 0)
          << a << " vs " << b;
      EXPECT_GT(Differences(text, L::text::SmallDigitRect(a), L::text::SmallDigitRect(b)), 0)
          << "small " << a << " vs " << b;
    }
  }
  // The first digit is cut a pixel further left: the column it gains must be background, so it
  // shows the same digit.
  for (int n = 1; n < 10; ++n) {
    const L::Rect first = L::numbers::FirstDigitRect(n, digit);
    for (int y = 0; y < digit.height; ++y) {
      // The reference is the blank cell's first column at the same height, so the background need
      // not be one flat colour from top to bottom.
      EXPECT_EQ(nums.At(first.left, y), nums.At(L::numbers::kBlankCell * digit.width, y)) << n;
    }
  }
}

// Each row must show a different level, spreading further as n rises, or the bar would not
// show the setting.
TEST(SkinPieces, SliderRowsChangeStepByStepWithTheLevel) {
  struct Bar {
    const char* name;
    Image img;
    int rows;
    // A plain function pointer is enough because the lambdas below capture nothing.
    L::Rect (*row)(const Image&, int);
  };
  const Bar bars[] = {
      {"volume", Sheet(L::SHEET_VOLUME), L::slider::kVolumeRows,
       [](const Image& img, int n) {
         // The last row is cut short by the sheet; compare the rows present.
         L::Rect r = L::slider::VolumeRow(n, img.width());
         // Fixes the height at 13 rows for each level, since Differences takes its size from the
         // first rectangle.
         r.bottom = r.top + 13;
         return r;
       }},
      {"balance", Sheet(L::SHEET_BALANCE), L::slider::kBalanceRows,
       [](const Image&, int n) { return L::slider::BalanceRow(n); }},
  };
  for (const Bar& bar : bars) {
    int previous = 0;
    for (int n = 2; n <= bar.rows; ++n) {
      // Neighbouring levels must differ, or a step of the slider would change nothing on screen.
      EXPECT_GT(Differences(bar.img, bar.row(bar.img, n - 1), bar.row(bar.img, n)), 0)
          << bar.name << " row " << n;
      const int from_first = Differences(bar.img, bar.row(bar.img, 1), bar.row(bar.img, n));
      // The distance from row 1 may stay equal but not shrink: 4, 4, 9 passes, while 4, 9, 7 fails
      // at the 7.
      EXPECT_GE(from_first, previous) << bar.name << " row " << n;
      previous = from_first;
    }
    // Equal distances all the way, such as 4, 4, 4, would pass the loop. Requiring the last to
    // exceed the first rules that out.
    EXPECT_GT(previous, Differences(bar.img, bar.row(bar.img, 1), bar.row(bar.img, 2)))
        << bar.name;
  }
}

// Pieces drawn over the window body or its glass must carry the same background, or each would
// sit in a visible box.
TEST(SkinPieces, ReadOutPiecesShareTheColourBeneathThem) {
  using namespace L;
  const Image main = Sheet(SHEET_MAIN);
  const Image nums = Sheet(SHEET_NUMBERS);
  const Image playpaus = Sheet(SHEET_PLAYPAUS);
  const Image monoster = Sheet(SHEET_MONOSTER);
  const Image text = Sheet(SHEET_TEXT);
  const Image titlebar = Sheet(SHEET_TITLEBAR);
  const auto at = [&](mainwin::Id id) { return mainwin::PlacementOf(id); };
  const Size digit = numbers::DigitSize({nums.width(), nums.height()});
  struct Case {
    Rgba piece_background, under;
    const char* note;
  };
  const auto shade_min = shade::PlacementOf(shade::MIN1);
  // Positions in the shaded window count from the strip's corner, so the strip's own place in the
  // title bar sheet is added before a pixel is read.
  const Rect shaded = titlebar::RectOf(titlebar::SHADED_TITLE_ACTIVE);
  // Each row pairs a pixel expected to be plain background in the piece's sheet with the pixel at
  // the corner where that piece is placed. The colours must match exactly.
  const Case cases[] = {
      {nums.At(numbers::kBlankCell * digit.width, 0),
       main.At(mainwin::TimeDigit(1, digit).left, mainwin::TimeDigit(1, digit).top), "digits"},
      {playpaus.At(playpaus.width() - 1, 0), main.At(at(mainwin::STATE).left, at(mainwin::STATE).top),
       "play state"},
      {monoster.At(0, 0), main.At(at(mainwin::MONO).left, at(mainwin::MONO).top), "mono lamp"},
      {monoster.At(0, 0), main.At(at(mainwin::STEREO).left, at(mainwin::STEREO).top), "stereo lamp"},
      {text.At(text.width() - 1, 6), titlebar.At(shaded.left + shade_min.left, shaded.top + shade_min.top),
       "shaded time"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.piece_background, c.under) << c.note;
  const Image volume = Sheet(SHEET_VOLUME);
  const auto vol = at(mainwin::VOLUME);
  // The volume bar is compared with the pixel just left of it. Here a summed channel difference of
  // up to 12 is allowed instead of equality.
  EXPECT_LE(ColourDistance(volume.At(0, 0), main.At(vol.left - 1, vol.top)), 12);
}

TEST(SkinPieces, LabelColourSampleFallsOnAGlyph) {
  const Image text = Sheet(L::SHEET_TEXT);
  const Rgba sample = text.At(L::text::kFontColourSample.x, L::text::kFontColourSample.y);
  const Rgba background = text.At(text.width() - 1, text.height() - 1);
  // The bottom right pixel is taken as background. The sample must differ from it by more than 200
  // of a possible 765, so a faint edge pixel of a letter would not do.
  EXPECT_GT(ColourDistance(sample, background), 200);
}

TEST(Cursors, EachIsA32BitCursorWithItsHotspotOnTheShape) {
  for (const auto& c : L::kCursors) {
    const Bytes& b = Files().at(std::string("cursors/") + c.file);
    // A cursor file starts with a 6-byte header and one 16-byte entry, 22 bytes together, followed
    // by the image's 40-byte info header.
    ASSERT_GE(b.size(), 22u + 40u) << c.file;
    EXPECT_EQ(U16(b, 2), 2u) << c.file;  // cursor
    // One image per file. The entry's first two bytes, at 6 and 7, give its width and height.
    EXPECT_EQ(U16(b, 4), 1u) << c.file;
    EXPECT_EQ(b[6], 32) << c.file;
    EXPECT_EQ(b[7], 32) << c.file;
    // In a cursor these two entry fields hold the hotspot; an icon file uses the same place for
    // planes and bits per pixel.
    const uint32_t hot_x = U16(b, 10), hot_y = U16(b, 12);
    EXPECT_LT(hot_x, 32u) << c.file;
    EXPECT_LT(hot_y, 32u) << c.file;
    // The length recorded for the image must cover everything after the 22 header bytes, with
    // nothing left over.
    EXPECT_EQ(U32(b, 14), b.size() - 22) << c.file;
    EXPECT_EQ(U16(b, 22 + 14), 32u) << c.file;  // bits per pixel
    const auto cur = painter::PaintCursor(c.id);
    EXPECT_EQ(static_cast<uint32_t>(cur.hot_x), hot_x);
    // Some opacity at the hotspot means the click point lies on a drawn pixel, not beside the
    // shape.
    EXPECT_GT(cur.image.At(cur.hot_x, cur.hot_y).a, 0) << c.file;
    EXPECT_EQ(cur.image.At(31, 0).a, 0) << c.file << ": corner should be clear";
  }
}

TEST(Icons, EachHoldsSixteenAndThirtyTwoPixelImagesWithAlpha) {
  for (const auto& i : painter::kIcons) {
    const Bytes& b = Files().at(std::string("icons/") + i.file);
    // Two images need two entries: 6 + 2 * 16 = 38 bytes before any picture data.
    ASSERT_GE(b.size(), 6u + 32u) << i.file;
    EXPECT_EQ(U16(b, 2), 1u) << i.file;
    ASSERT_EQ(U16(b, 4), 2u) << i.file;
    std::set<int> sizes;
    for (int e = 0; e < 2; ++e) {
      // The entries start at 6 and 22. Within an entry, byte 0 is the width, 6 the bits per pixel,
      // 8 the data length and 12 the data offset.
      const size_t entry = 6 + 16 * e;
      sizes.insert(b[entry]);
      EXPECT_EQ(U16(b, entry + 6), 32u) << i.file;
      const uint32_t offset = U32(b, entry + 12), length = U32(b, entry + 8);
      EXPECT_LE(offset + length, b.size()) << i.file;
    }
    // Collecting the widths in a set accepts either order but not the same size twice.
    EXPECT_EQ(sizes, (std::set<int>{16, 32})) << i.file;
    for (int size : painter::kIconSizes) {
      const Image img = painter::PaintIcon(i.id, size);
      // A clear corner and an opaque centre show that the alpha channel carries a shape and is not
      // one value throughout.
      EXPECT_EQ(img.At(0, 0).a, 0) << i.file << " " << size;
      EXPECT_EQ(img.At(size / 2, size / 2).a, 255) << i.file << " " << size;
    }
  }
  // Compares whole files in pairs, so two icons with the same picture are caught.
  for (int a = 0; a < painter::ICON_COUNT; ++a) {
    for (int b = a + 1; b < painter::ICON_COUNT; ++b) {
      EXPECT_NE(Files().at(std::string("icons/") + painter::kIcons[a].file),
                Files().at(std::string("icons/") + painter::kIcons[b].file));
    }
  }
}

TEST(Bitmaps, RoundTripKeepsPixelsAcrossRowPadding) {
  // Bitmap rows are padded to a multiple of 4 bytes. At 3 bytes a pixel these widths need 1, 2, 3
  // and 1 bytes of padding, so each possible non-zero amount occurs.
  for (int width : {1, 2, 3, 5}) {
    Image img(width, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < width; ++x) {
        // Each pixel gets its own colour, with 160 and 140 as the highest values, so a shifted
        // column or a flipped row order would show.
        img.Set(x, y, {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(70 * y), 9, 255});
      }
    }
    const Image back = painter::DecodeBmp24(painter::EncodeBmp24(img));
    ASSERT_EQ(back.width(), width);
    ASSERT_EQ(back.height(), 3);
    EXPECT_TRUE(SamePixels(img, {0, 0, width, 3}, back, {0, 0, width, 3})) << width;
  }
}

TEST(Bitmaps, DecoderRejectsTruncatedOrForeignFiles) {
  Bytes good = painter::EncodeBmp24(Image(4, 4));
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes eight_bit = good;
  // The low byte of the bits per pixel: 8 would call for a palette, which a 24-bit decoder does
  // not handle.
  eight_bit[28] = 8;
  Bytes huge = good;
  // Bytes 18 to 21 are the width, lowest byte first, so this sets 0x7FFFFFFF. Three bytes per
  // pixel at that width exceed 32 bits, so the decoder has to refuse it before relying on such a
  // product.
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;
  for (const Bytes* b : {&truncated, &eight_bit, &huge}) {
    // An image of width 0 is the decoder's sign of failure.
    EXPECT_EQ(painter::DecodeBmp24(*b).width(), 0);
  }
  // The signature alone is right, but the headers that should follow are absent.
  EXPECT_EQ(painter::DecodeBmp24(Bytes{'B', 'M'}).width(), 0);
}

}  // namespace

// The bars show 13 rows of a level cell and main.bmp's row beneath: the built-in main.bmp
// carries there what every cell has in its 14th row, so the bars look whole at any level.
TEST(SkinPieces, BarsLastRowInMainMatchesTheCellsFourteenthRow) {
  const Image main = Sheet(L::SHEET_MAIN);
  const Image volume = Sheet(L::SHEET_VOLUME);
  const Image balance = Sheet(L::SHEET_BALANCE);
  // Volume bar 107, 57, 68 wide; balance bar 177, 57, columns 9..45 of its sheet.
  for (int n = 1; n <= 27; ++n) {
    // Cell n starts at 15 * (n - 1) and its 14th row is 13 further down: row 13 for n = 1, row 403
    // for n = 27. For n = 28 it would be row 418, just past the built-in volume sheet's last row,
    // so the loop ends at 27.
    const int cell_row = 15 * (n - 1) + 13;
    for (int x = 0; x < 68; ++x) {
      // Row 70 is the bar's top, 57, plus its 13 drawn rows. An assertion stops at the first
      // mismatch instead of reporting up to 68 per cell.
      ASSERT_EQ(main.At(107 + x, 70), volume.At(x, cell_row)) << "volume cell " << n << " x " << x;
    }
    for (int x = 0; x < 37; ++x) {
      // The balance bar uses only part of its sheet's width, so 9 is added to x there: window
      // columns 177 to 213 match sheet columns 9 to 45.
      ASSERT_EQ(main.At(177 + x, 70), balance.At(9 + x, cell_row)) << "balance cell " << n << " x " << x;
    }
  }
}
