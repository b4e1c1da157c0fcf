/*
 * Turns recipes into cursor file bytes, written lowest byte first. WriteCur builds each image
 * before the directory, because an entry needs its image's true length and the running offset.
 * Spoiling deltas go into the stored numbers alone, so the bytes stay laid out as for a sound
 * file. WriteAni then wraps finished files as frames of a RIFF container.
 */
#include "tests/unit/skin/cur_fixture.h"

#include <cstddef>

namespace fixture {
namespace {

void Put16(std::vector<uint8_t>& f, uint32_t v) {
  f.push_back(uint8_t(v));
  f.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& f, uint32_t v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

// Bytes in a row, rounded up to 4: 13 pixels of 4 bits are 52 bits, so 8 bytes. The 64-bit product
// holds even a width of 0x7FFFFFFF, and a negative width gives 0, so spoiled sizes yield no mask
// bytes.
uint32_t Stride(int64_t width, int64_t bits) {
  const int64_t s = (width * bits + 31) / 32 * 4;
  return s > 0 ? uint32_t(s) : 0;
}

std::vector<uint8_t> Image(const CurImage& c) {
  std::vector<uint8_t> f;
  if (c.png) {
    for (int b : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}) f.push_back(uint8_t(b));
    f.resize(64, 0);
    return f;
  }
  const int64_t rows = c.height > 0 ? c.height : 0;
  const uint32_t colours = c.bits <= 8 ? (c.colours_used ? c.colours_used : 1u << c.bits) : c.colours_used;
  Put32(f, c.header_size);
  Put32(f, uint32_t(c.width));
  Put32(f, uint32_t(c.stored_height ? c.stored_height : 2 * c.height));
  Put16(f, c.planes);
  Put16(f, c.bits);
  Put32(f, c.compression);
  Put32(f, uint32_t((Stride(c.width, c.bits) + Stride(c.width, 1)) * rows));
  Put32(f, 0), Put32(f, 0), Put32(f, c.colours_used), Put32(f, 0);
  while (f.size() < c.header_size) f.push_back(0);
  // The mask keeps the fourth byte of a palette entry 0. The cap here and those on the masks below
  // keep a recipe with a huge width from filling memory: each mask stops at 4 MB.
  for (uint32_t i = 0; i < colours && i < 4096; ++i) Put32(f, (i * 0x3F1F7u + c.seed * 0x10101u) & 0xFFFFFF);
  const uint64_t xor_bytes = uint64_t(Stride(c.width, c.bits)) * rows;
  for (uint64_t i = 0; i < xor_bytes && i < (1u << 22); ++i) f.push_back(uint8_t(i * 7 + c.seed));
  const uint64_t and_bytes = uint64_t(Stride(c.width, 1)) * rows;
  for (uint64_t i = 0; i < and_bytes && i < (1u << 22); ++i) f.push_back(i % 4 == 0 ? 0x0F : 0xFF);
  return f;
}

}  // namespace

std::vector<uint8_t> WriteCur(const CurRecipe& recipe) {
  std::vector<std::vector<uint8_t>> images;
  for (const CurImage& c : recipe.images) images.push_back(Image(c));
  std::vector<uint8_t> f;
  Put16(f, recipe.reserved);
  Put16(f, recipe.type);
  // The offsets below use the real image count, so a delta of 5 on one image stores 6 while the
  // data still starts at byte 22.
  Put16(f, uint16_t(int(recipe.images.size()) + recipe.count_delta));
  uint32_t offset = uint32_t(6 + 16 * recipe.images.size());
  for (size_t i = 0; i < recipe.images.size(); ++i) {
    const CurImage& c = recipe.images[i];
    f.push_back(uint8_t(c.width));  // 0 stands for 256
    f.push_back(uint8_t(c.height));
    f.push_back(0), f.push_back(0);
    Put16(f, c.hot_x);
    Put16(f, c.hot_y);
    Put32(f, uint32_t(int64_t(images[i].size()) + (i == 0 ? recipe.size_delta : 0)));
    Put32(f, uint32_t(int64_t(offset) + (i == 0 ? recipe.offset_delta : 0)));
    offset += uint32_t(images[i].size());
  }
  for (const auto& image : images) f.insert(f.end(), image.begin(), image.end());
  return f;
}

std::vector<uint8_t> WriteAni(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<uint8_t> out;
  auto u32 = [&](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  auto tag = [](std::vector<uint8_t>& v, const char* t) { v.insert(v.end(), t, t + 4); };
  auto chunk = [&](std::vector<uint8_t>& v, const char* t, const std::vector<uint8_t>& data) {
    tag(v, t);
    u32(v, static_cast<uint32_t>(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    // The pad byte is not counted in the size stored above, so a reader must skip it by itself.
    if (data.size() & 1) v.push_back(0);
  };
  std::vector<uint8_t> body;
  tag(body, "ACON");
  chunk(body, "anih", std::vector<uint8_t>(36, 0));
  chunk(body, "rate", std::vector<uint8_t>(4 * frames.size(), 6));
  std::vector<uint8_t> list;
  tag(list, "fram");
  for (const auto& f : frames) chunk(list, "icon", f);
  chunk(body, "LIST", list);
  tag(out, "RIFF");
  u32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}


}  // namespace fixture
