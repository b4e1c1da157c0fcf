// Small rules of skin preparation and loading that do not need the file system: which paths
// are skins, the digit size of a numbers bitmap and when a slider knob is shown.
//
// Paths are wide strings, as the Win32 side gets them from the W API: an ANSI path may hold a
// double-byte character whose second byte is '\', which a byte-wise test would misread.
// Thread: pure functions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace skin {

// is_true_skins: an existing folder, or a path ending in ".zip" / ".wsz" in any case
// (the archive need not exist). `is_existing_folder` is the caller's file-system answer.
bool IsTrueSkins(std::string_view path, bool is_existing_folder);

struct DigitSize {
  int width;
  int height;
};
// The numbers bitmap holds 11 digit cells (0-9 and a blank) when narrower than 107 pixels,
// 12 (with a minus sign) otherwise.
DigitSize NumbersDigitSize(int bitmap_width, int bitmap_height);

// volume.bmp and balance.bmp carry a knob only when tall enough to hold it.
inline constexpr int kKnobMinBitmapHeight = 425;
bool KnobPresent(int bitmap_height);

}  // namespace skin
