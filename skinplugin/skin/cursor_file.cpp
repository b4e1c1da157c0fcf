/*
 * Checks cursor and icon files in memory and picks the image closest to the wanted side, without
 * decoding any pixels. Validate walks the directory and has CheckImage test each image; one bad
 * image refuses the whole file. ValidateAnimatedCursor finds the first frame of a RIFF file and
 * runs Validate on it with icons allowed, while ValidateCursor takes plain cursors only. The
 * result gives the chosen image's place in the caller's bytes, its dimensions, bit count and hot
 * spot.
 */
#include "skinplugin/skin/cursor_file.h"

#include <algorithm>
#include <cstdlib>

#include "skinplugin/skin/byte_view.h"

namespace skin {
namespace {

constexpr size_t kFileHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr uint32_t kInfoHeader = 40;

uint64_t Stride(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// The caller must have proved that `size` bytes lie at `offset`. `image` is filled only on
// success, and its hot spot is left to Validate, since that is in the directory entry.
CursorError CheckImage(ByteView file, size_t offset, size_t size, CursorImage& image) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  // Tested before the header size, so that even a PNG shorter than 40 bytes is reported as kPng.
  if (size >= 4) {
    bool png = true;
    for (size_t i = 0; i < 4; ++i) png = png && file.U8(offset + i) == kPngSignature[i];
    if (png) return CursorError::kPng;
  }
  if (size < kInfoHeader) return CursorError::kBadEntry;
  const uint32_t header = file.U32(offset);
  const int32_t width = static_cast<int32_t>(file.U32(offset + 4));
  const int32_t both_heights = static_cast<int32_t>(file.U32(offset + 8));
  const uint16_t planes = file.U16(offset + 12);
  const uint16_t bits = file.U16(offset + 14);
  const uint32_t compression = file.U32(offset + 16);
  const uint32_t colours_used = file.U32(offset + 32);
  if (header != kInfoHeader || planes != 1 || compression != 0) return CursorError::kBadHeader;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return CursorError::kBadHeader;
  // The height counts the colour image and the AND mask below it.
  if (width < 1 || width > kCursorMaxSide || both_heights < 2 || both_heights % 2 != 0 ||
      both_heights / 2 > kCursorMaxSide)
    return CursorError::kBadSize;
  const int height = both_heights / 2;
  uint64_t colours = 0;
  if (bits <= 8) {
    const uint64_t most = uint64_t{1} << bits;
    if (colours_used > most) return CursorError::kBadPalette;
    colours = colours_used ? colours_used : most;
  } else if (colours_used != 0) {
    return CursorError::kBadPalette;  // readers disagree on whether such a palette is there
  }
  // For 32 x 32 at 4 bits with a full palette: 40 + 16 * 4 + 16 * 32 + 4 * 32 = 744 bytes. Extra
  // bytes are accepted.
  const uint64_t need = kInfoHeader + colours * 4 + Stride(width, bits) * height +
                        Stride(width, 1) * height;
  if (need > size) return CursorError::kShortImage;
  image.offset = offset;
  image.size = size;
  image.width = width;
  image.height = height;
  image.bit_count = bits;
  return CursorError::kNone;
}

// `out` is cleared first and set only after every entry has passed, so an error leaves it empty.
CursorError Validate(std::span<const uint8_t> bytes, int wanted, bool icons_too, CursorImage& out) {
  out = {};
  const ByteView file(bytes);
  if (!file.Has(0, kFileHeader)) return CursorError::kTruncated;
  const uint16_t type = file.U16(2);
  if (file.U16(0) != 0 || !(type == 2 || (icons_too && type == 1))) return CursorError::kNotACursor;
  const uint16_t count = file.U16(4);
  if (count == 0 || count > kCursorMaxEntries) return CursorError::kBadCount;
  // Covers the whole directory at once, so the loop reads its entries without further checks.
  if (!file.Has(kFileHeader, uint64_t{count} * kDirEntry)) return CursorError::kTruncated;

  CursorImage best;
  bool have = false;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t at = kFileHeader + size_t{i} * kDirEntry;
    // With two entries the directory ends at 6 + 2 * 16 = 38, the lowest offset an image may then
    // have.
    const uint32_t size = file.U32(at + 8);
    const uint32_t offset = file.U32(at + 12);
    // The image may not overlap the header and directory it is described in.
    if (offset < kFileHeader + size_t{count} * kDirEntry || !file.Has(offset, size))
      return CursorError::kBadEntry;
    CursorImage image;
    if (const CursorError e = CheckImage(file, offset, size, image); e != CursorError::kNone)
      return e;
    // An icon's entry holds planes and bit count where a cursor's holds its hot spot.
    image.hot_x = type == 2 ? file.U16(at + 4) : 0;
    image.hot_y = type == 2 ? file.U16(at + 6) : 0;
    // Adds the differences of both sides: with 32 wanted, 48 x 48 and 16 x 16 both score 32. A tie
    // goes to the higher bit count, then to the earlier entry.
    const auto distance = [wanted](const CursorImage& c) {
      return std::abs(c.width - wanted) + std::abs(c.height - wanted);
    };
    if (!have || distance(image) < distance(best) ||
        (distance(image) == distance(best) && image.bit_count > best.bit_count)) {
      best = image;
      have = true;
    }
  }
  out = best;
  return CursorError::kNone;
}

bool Tag(const ByteView& f, size_t at, const char* tag) {
  return f.Has(at, 4) && f.Text(at, 4) == tag;
}

}  // namespace

CursorError ValidateCursor(std::span<const uint8_t> bytes, int wanted, CursorImage& out) {
  return Validate(bytes, wanted, false, out);
}

bool IsAnimatedCursor(std::span<const uint8_t> bytes) {
  const ByteView f(bytes);
  return Tag(f, 0, "RIFF") && Tag(f, 8, "ACON");
}

CursorError ValidateAnimatedCursor(std::span<const uint8_t> bytes, int wanted, CursorImage& out) {
  out = {};
  if (!IsAnimatedCursor(bytes)) return CursorError::kNotACursor;
  const ByteView f(bytes);
  // Chunks are an id, a length and the data padded to an even length; the frames are the
  // "icon" chunks of the LIST "fram" chunk.
  const uint64_t riff_end = std::min<uint64_t>(f.size(), uint64_t{8} + f.U32(4));
  // Starts past "RIFF", its length and the form type. The RIFF length counts from byte 8, and
  // `riff_end` is capped at the file size in case it overstates. The sums are 64-bit, so a length
  // near 2^32 cannot wrap.
  for (uint64_t at = 12; at + 8 <= riff_end;) {
    const uint64_t length = f.U32(static_cast<size_t>(at) + 4);
    const uint64_t data = at + 8;
    // A chunk that runs past the end stops the search, which then answers kNotACursor.
    if (data + length > riff_end) break;
    if (Tag(f, static_cast<size_t>(at), "LIST") && length >= 4 &&
        Tag(f, static_cast<size_t>(data), "fram")) {
      const uint64_t list_end = data + length;
      // Frames begin after the 4-byte "fram" type, which is part of the LIST data.
      for (uint64_t frame = data + 4; frame + 8 <= list_end;) {
        const uint64_t size = f.U32(static_cast<size_t>(frame) + 4);
        if (frame + 8 + size > list_end) break;
        if (Tag(f, static_cast<size_t>(frame), "icon")) {
          const size_t start = static_cast<size_t>(frame + 8);
          const CursorError e = Validate(f.Sub(start, static_cast<size_t>(size)), wanted, true, out);
          // Validate saw only the frame's bytes, so its offset is made relative to the whole file:
          // a frame chunk at 100 has its data at 108, and an image at 22 within it ends up at 130.
          if (e == CursorError::kNone) out.offset += start;
          // The first "icon" chunk decides the result, even when it fails; later frames are not
          // examined.
          return e;
        }
        // An odd size is followed by a pad byte: size 5 moves on by 8 + 5 + 1 = 14.
        frame += 8 + size + (size & 1);
      }
    }
    at = data + length + (length & 1);
  }
  return CursorError::kNotACursor;
}

}  // namespace skin
