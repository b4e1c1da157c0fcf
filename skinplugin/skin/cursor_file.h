// Checking a skin's cursor file (.cur) before the system's cursor code sees any of it.
//
// A cursor file is outside data, and the platform's loader trusts it: a bitmap of zero width
// crashes it. ValidateCursor checks the whole file - header, entry count, every entry's size
// and offset inside the file, and every image's bitmap header (width and height 1 to 256, one
// plane, a plain bit count without compression, palette and both masks inside the entry) - and
// picks the image to use. The Win32 side then hands only that image, with its hot spot, to the
// system (CreateIconFromResourceEx). Anything else uses the built-in cursor.
//
// Not taken, though Windows reads some of them: PNG images inside a cursor, icon files (type 1)
// named .cur, bitmap headers other than the 40-byte one, and bit fields. Classic skins ship
// plain 1- to 32-bit cursors; some ship animated cursors (RIFF "ACON") under .cur names, of
// which the first frame is taken when it passes the same checks (a frame stored as an icon
// gets its hot spot at the top-left corner). An animated cursor whose first frame cannot be
// taken is no damage to report: the built-in cursor stands in quietly.
//
// Thread: pure functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace skin {

inline constexpr int kCursorMaxSide = 256;
inline constexpr int kCursorMaxEntries = 64;  // real files hold one to a handful

struct CursorImage {
  size_t offset = 0;  // the image's bytes in the file: bitmap header, palette, XOR, AND mask
  size_t size = 0;
  int width = 0;  // from the bitmap header; height without the AND mask
  int height = 0;
  int bit_count = 0;
  uint16_t hot_x = 0;
  uint16_t hot_y = 0;
};

enum class CursorError {
  kNone,
  kTruncated,     // shorter than its header and directory
  kNotACursor,    // reserved word not 0, or type not 2 (cursor)
  kBadCount,      // no entry, or more than kCursorMaxEntries
  kBadEntry,      // an entry's bytes lie outside the file or are too few for a header
  kPng,           // a PNG image inside the cursor
  kBadHeader,     // bitmap header size, planes, bit count or compression not taken
  kBadSize,       // width or height outside 1..256 (a zero-width bitmap crashes the loader)
  kBadPalette,    // more colours than the bit count allows
  kShortImage,    // palette and masks do not fit in the entry's bytes
};

// Checks every entry; on success picks the image whose size is nearest `wanted` (the system
// cursor size), then the one with more bits per pixel, then the first, and fills `out`.
CursorError ValidateCursor(std::span<const uint8_t> file, int wanted, CursorImage& out);

// True when the bytes are a RIFF "ACON" file (an animated cursor), whatever its name.
bool IsAnimatedCursor(std::span<const uint8_t> file);
// The first frame of an animated cursor, checked like a cursor file (icon frames too);
// `out.offset` counts from the start of `file`. kNotACursor when there is no such frame.
CursorError ValidateAnimatedCursor(std::span<const uint8_t> file, int wanted, CursorImage& out);

}  // namespace skin
