// Writes the fuzzers' seed corpora: small archives and bitmaps of every kind the readers know,
// made by the same fixture code as the unit tests.
//   make_seeds <zip dir> <bmp dir> [<cur dir>]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/skin/bmp_fixture.h"
#include "tests/unit/skin/cur_fixture.h"
#include "tests/unit/skin/zip_fixture.h"

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

// Writes small archives, bitmaps and, if a third directory is given, cursors as starting inputs
// for fuzzing. Each is described as a recipe, turned into bytes by the fixture writers and stored
// by Save, which replaces an existing file. Sound files stand beside deliberately broken ones, so
// that both the normal paths and the refusals of a reader are within easy reach.
void Save(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Makes a 7 by 5 bitmap whose content depends only on the arguments, so repeated runs give the
// same seeds.
std::vector<uint8_t> Bmp(uint16_t bits, uint32_t header, uint32_t compression = 0, bool top_down = false) {
  fixture::BmpRecipe s{.header_size = header, .width = 7, .height = 5, .top_down = top_down, .bits = bits,
                     .compression = compression};
  // Indexed depths need a full palette: 2 entries for 1 bit, 16 for 4 and 256 for 8.
  if (bits <= 8) s.palette.assign(size_t(1) << bits, 0);
  // The mask keeps each colour within 24 bits: entry 1 is 0x102030 and entry 16 wraps to 0x020300.
  for (size_t i = 0; i < s.palette.size(); ++i) s.palette[i] = uint32_t(i * 0x102030) & 0xFFFFFF;
  // One value for each of the 7 x 5 pixels. The unsigned product wraps, and for indexed depths
  // only its top bits are kept, so an index always fits the palette: pixel 1 at 8 bits is
  // 0x9E3779B1 >> 24 = 0x9E.
  for (int i = 0; i < 35; ++i) s.pixels.push_back(uint32_t(i * 2654435761u) >> (bits <= 8 ? 32 - bits : 0));
  // Compression 3 means the file carries its own channel masks: 5-6-5 for 16 bits, eight bits a
  // channel otherwise.
  if (compression == 3) {
    const uint32_t m16[3] = {0xF800, 0x07E0, 0x001F}, m32[3] = {0xFF0000, 0xFF00, 0xFF};
    for (int i = 0; i < 3; ++i) s.masks[i] = bits == 16 ? m16[i] : m32[i];
  }
  if (compression == 1) s.rle = {3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 2, 2, 1, 0, 0, 7, 2, 0, 1};
  if (compression == 2) s.rle = {4, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 1, 1, 5, 0x77, 0, 1};
  return fixture::WriteBmp(s);
}

}  // namespace

int main(int argc, char** argv) {
  // The cursor directory is optional, so two or three arguments are accepted.
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_seeds <zip dir> <bmp dir> [<cur dir>]\n");
    return 2;
  }
  const fs::path zips = argv[1], bmps = argv[2];
  fs::create_directories(zips);
  fs::create_directories(bmps);

  // Shared by the archives below that need a real bitmap as an entry.
  const std::vector<uint8_t> bitmap = Bmp(8, 40);
  {
    fixture::ZipWriter w;
    // A name ending in a separator stands for a folder and has no content.
    w.Add({.name = "Skin\\", .deflate = false});
    w.Add({.name = "Skin\\main.bmp", .content = bitmap});
    w.Add({.name = "Skin\\pledit.txt", .content = Bytes("[Text]\r\nNormal=#00FF00\r\n"), .deflate = false});
    Save(zips / "skin_in_sub_folder.wsz", w.Finish({.comment = "comment"}));
  }
  {
    fixture::ZipWriter w;
    // With a data descriptor the CRC and sizes follow the data. One entry is deflated and the next
    // stored, where the data itself does not mark its end.
    w.Add({.name = "main.bmp", .content = bitmap, .descriptor = true});
    w.Add({.name = "text.bmp", .content = Bytes("stored"), .deflate = false, .descriptor = true});
    Save(zips / "data_descriptors.zip", w.Finish());
  }
  {
    fixture::ZipWriter w;
    w.Add({.name = "Main.bmp", .content = Bytes("first")});
    // Differs from the entry before only in case, so both would be one file on Windows. The names
    // after it climb out of the folder, hold a colon, and use UTF-8.
    w.Add({.name = "MAIN.BMP", .content = Bytes("second")});
    w.Add({.name = "..\\..\\x.bmp", .content = Bytes("x")});
    w.Add({.name = "a:b", .content = Bytes("y")});
    // Flag bit 11 declares the name to be UTF-8.
    w.Add({.name = "\xE7\x9A\xAE.txt", .content = Bytes("u"), .flags = 1 << 11});
    Save(zips / "names.zip", w.Finish());
  }
  {
    fixture::ZipWriter w;
    // Each entry breaks one thing: a CRC that does not match, the encryption bit on plain data,
    // and a declared size of 3 for nine bytes.
    w.Add({.name = "crc.bmp", .content = Bytes("data"), .crc = 1});
    w.Add({.name = "enc.bmp", .content = Bytes("data"), .flags = 1});
    w.Add({.name = "size.bmp", .content = Bytes("data data"), .declared_size = 3});
    std::vector<uint8_t> zip = w.Finish();
    Save(zips / "bad_entries.zip", zip);
    // Leaves 20 bytes of the central directory, less than the 46-byte fixed part of one entry, and
    // cuts off the end record. The whole archive is saved first, as this shortens the same buffer.
    zip.resize(w.directory_offset() + 20);
    Save(zips / "truncated_directory.zip", zip);
  }
  Save(zips / "empty.zip", fixture::ZipWriter().Finish());

  struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } const bitmaps[] = {
      {"core_1.bmp", Bmp(1, 12)},          {"core_4.bmp", Bmp(4, 12)},
      {"core_8.bmp", Bmp(8, 12)},          {"core_24.bmp", Bmp(24, 12)},
      {"info_1.bmp", Bmp(1, 40)},          {"info_4.bmp", Bmp(4, 40)},
      {"info_8_top_down.bmp", Bmp(8, 40, 0, true)},
      {"info_16.bmp", Bmp(16, 40)},        {"info_16_565.bmp", Bmp(16, 40, 3)},
      {"info_24.bmp", Bmp(24, 40)},        {"info_32.bmp", Bmp(32, 40)},
      {"v4_16_565.bmp", Bmp(16, 108, 3)},  {"v5_32_fields.bmp", Bmp(32, 124, 3)},
      {"v3_24.bmp", Bmp(24, 56)},          {"rle8.bmp", Bmp(8, 40, 1)},
      {"rle4.bmp", Bmp(4, 40, 2)},
  };
  for (const auto& b : bitmaps) Save(bmps / b.name, b.bytes);
  if (argc == 4) {
    const fs::path curs = argv[3];
    fs::create_directories(curs);
    // Fields a recipe does not name keep the defaults of the fixture, so each row shows only what
    // sets it apart.
    const struct {
      const char* name;
      fixture::CurRecipe recipe;
    } cursors[] = {
        {"mono_32.cur", {.images = {{.hot_x = 3, .hot_y = 4}}}},
        {"colour_4.cur", {.images = {{.width = 16, .height = 16, .bits = 4}}}},
        {"colour_8.cur", {.images = {{.width = 13, .height = 7, .bits = 8, .colours_used = 20}}}},
        {"colour_24.cur", {.images = {{.width = 8, .height = 8, .bits = 24}}}},
        {"alpha_32.cur", {.images = {{.width = 8, .height = 8, .bits = 32}}}},
        {"two_images.cur", {.images = {{.width = 16, .height = 16}, {.width = 8, .height = 8, .bits = 4}}}},
        {"zero_width.cur", {.images = {{.width = 0}}}},
        {"png.cur", {.images = {{.png = true}}}},
    };
    for (const auto& c : cursors) Save(curs / c.name, fixture::WriteCur(c.recipe));
  }
  return 0;
}
