/*
 * Builds skins in memory whose flat colours tell sheets and pieces apart. MakeSkin runs one
 * Palette through the sheets in table order, paints each picture with Fill, encodes it with
 * BmpFile and keeps both picture and bytes under the sheet's file name. Expected colours come from
 * the pictures, while ZipOf packs the bytes, so a test that alters only the bytes changes the
 * archive and not the expectation.
 */
#include "tests/wine/vexillo/skin_maker.h"

#include <stdexcept>

#include "tests/unit/skin/bmp_fixture.h"
#include "tests/unit/skin/zip_fixture.h"

namespace vt {
namespace layout = skin::layout;
namespace {

// Colours from a counter: channels in steps of 24, never black or white, never repeated
// within 9 x 9 x 9 values.
class Palette {
 public:
  explicit Palette(int seed) : next_(seed * 180) {}
  uint32_t Next() {
    // Seed 1 starts at i = 180: r = 20, g = 20 + 24 * 2 = 68, b = 68, so 0x144444.
    const int i = next_++ % 729;
    const uint32_t r = 20 + 24 * (i % 9), g = 20 + 24 * (i / 9 % 9), b = 20 + 24 * (i / 81);
    return r << 16 | g << 8 | b;
  }

 private:
  int next_;
};

// Right and bottom are exclusive. Clipping to the picture keeps the writes in bounds when a test
// asks for a sheet smaller than its pieces.
void Fill(SheetPicture& p, const layout::Rect& r, uint32_t colour) {
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, p.height); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, p.width); ++x)
      p.pixels[static_cast<size_t>(y) * p.width + x] = colour;
}

template <typename Table>
void FillPieces(SheetPicture& p, const Table& pieces, Palette& palette) {
  // A piece clipped away entirely still uses up a colour, so changing a sheet's size shifts no
  // later colour.
  for (const auto& piece : pieces) Fill(p, piece.rect, palette.Next());
}

}  // namespace

// Throws std::out_of_range for a sheet that is not in the map, such as SHEET_PLEDIT, which
// MakeSkin skips.
const SheetPicture& MadeSkin::Sheet(layout::SheetId id) const {
  return sheets.at(layout::SheetOf(id).file);
}

MadeSkin MakeSkin(int seed, const std::map<std::string, layout::Size>& sizes) {
  Palette palette(seed);
  MadeSkin made;
  for (const layout::Sheet& sheet : layout::kSheets) {
    if (sheet.id == layout::SHEET_PLEDIT) continue;
    layout::Size size = sheet.size;
    if (auto it = sizes.find(sheet.file); it != sizes.end()) size = it->second;
    SheetPicture p{size.width, size.height,
                   std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height,
                                         palette.Next())};
    switch (sheet.id) {
      case layout::SHEET_TITLEBAR: FillPieces(p, layout::titlebar::kPieces, palette); break;
      case layout::SHEET_CBUTTONS: FillPieces(p, layout::cbuttons::kPieces, palette); break;
      case layout::SHEET_SHUFREP: FillPieces(p, layout::shufrep::kPieces, palette); break;
      case layout::SHEET_POSBAR: FillPieces(p, layout::posbar::kPieces, palette); break;
      case layout::SHEET_PLAYPAUS: FillPieces(p, layout::playpaus::kPieces, palette); break;
      case layout::SHEET_MONOSTER: FillPieces(p, layout::monoster::kPieces, palette); break;
      case layout::SHEET_VOLUME:
        for (int n = 1; n <= layout::slider::kVolumeRows; ++n)
          Fill(p, layout::slider::VolumeRow(n, size.width), palette.Next());
        // Painted after the rows, so the knob's colours win wherever the two overlap.
        FillPieces(p, layout::slider::kKnob, palette);
        break;
      case layout::SHEET_BALANCE:
        for (int n = 1; n <= layout::slider::kBalanceRows; ++n)
          Fill(p, layout::slider::BalanceRow(n), palette.Next());
        FillPieces(p, layout::slider::kKnob, palette);
        break;
      case layout::SHEET_TEXT:
        for (int n = 0; n < 10; ++n) Fill(p, layout::text::SmallDigitRect(n), palette.Next());
        break;
      case layout::SHEET_NUMBERS: {
        // Taken from the size in use, not the built-in one, so the digits follow an overridden
        // sheet.
        const layout::Size digit = layout::numbers::DigitSize(size);
        for (int n = 0; n < 12; ++n) Fill(p, layout::numbers::DigitRect(n, digit), palette.Next());
        break;
      }
      default:
        break;
    }
    // Must come before the move below, which takes the pixels out of p.
    made.files[sheet.file] = BmpFile(p);
    made.sheets[sheet.file] = std::move(p);
  }
  return made;
}

std::vector<uint8_t> BmpFile(const SheetPicture& picture) {
  fixture::BmpRecipe recipe;
  recipe.width = picture.width;
  recipe.height = picture.height;
  recipe.bits = 24;
  recipe.pixels = picture.pixels;
  return fixture::WriteBmp(recipe);
}

std::vector<uint8_t> ZipOf(const MadeSkin& skin, const std::string& prefix) {
  fixture::ZipWriter zip;
  for (const auto& [name, bytes] : skin.files) {
    fixture::ZipEntry entry;
    entry.name = prefix + name;
    entry.content = bytes;
    zip.Add(entry);
  }
  return zip.Finish();
}

}  // namespace vt
