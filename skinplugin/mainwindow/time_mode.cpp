/*
 * Formats the time left in a track and picks the rectangles for the minus sign drawn before it.
 * RemainingTimeFromTexts parses both texts to seconds and hands them to RemainingTimeText, while
 * the two minus functions pair a source cell with its place in the window.
 */
#include "skinplugin/mainwindow/time_mode.h"

#include <algorithm>

#include "skinplugin/mainwindow/position_display.h"

namespace main_logic {

namespace layout = skin::layout;

bool RemainingTimeKey(std::optional<int32_t> time_remaining) {
  return time_remaining && *time_remaining == 1;
}

std::string RemainingTimeText(int32_t position, int32_t length) {
  // Subtracting in 64 bits avoids overflow when position is negative. Position 65 of length 200
  // leaves 135, shown as "002:15".
  const int64_t left = std::max<int64_t>(0, int64_t{length} - position);
  std::string minutes = std::to_string(left / 60);
  if (minutes.size() < 3) minutes.insert(0, 3 - minutes.size(), '0');
  const int64_t s = left % 60;
  return minutes + ':' + static_cast<char>('0' + s / 10) + static_cast<char>('0' + s % 10);
}

std::string RemainingTimeFromTexts(std::string_view time_text, std::string_view length_text) {
  const int64_t at = TextSeconds(time_text).value_or(0);
  const int64_t length = TextSeconds(length_text).value_or(0);
  // Capped before narrowing, so a huge parsed value cannot wrap to a negative one.
  return RemainingTimeText(static_cast<int32_t>(std::min<int64_t>(at, INT32_MAX)),
                           static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
}

MinusLook NormalMinus(int sheet_width, Size digit) {
  const Rect first = layout::mainwin::TimeDigit(0, digit).AsRect();
  if (sheet_width >= layout::numbers::kNumsExMinWidth)
    return {layout::numbers::DigitRect(layout::numbers::kMinusCell, digit), first};
  // The bar across the middle of the "2", centred in the first digit's cell.
  constexpr int kBar = 5;
  const int top = digit.height / 2;
  // For 9 x 13 digits this takes x 20 to 25 and y 6 to 7; the bar then lands (9 - 5) / 2 = 2
  // pixels into the first cell.
  const Rect source{2 * digit.width + 2, top, 2 * digit.width + 2 + kBar, top + 1};
  const int left = first.left + (digit.width - kBar) / 2;
  return {source, {left, first.top + top, left + kBar, first.top + top + 1}};
}

MinusLook ShadeMinus(const Rect& first_digit) {
  // text.bmp's second row: the digits, then "….:()" and '-' in the sixteenth cell.
  constexpr int kMinusColumn = 15;
  const Size g = layout::text::kGlyph;
  const Rect source{kMinusColumn * g.width, layout::text::kDigitsTop,
                    kMinusColumn * g.width + g.width, layout::text::kDigitsTop + g.height};
  return {source, first_digit};
}

}  // namespace main_logic
