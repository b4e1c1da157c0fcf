// The time read-out's two modes: time played, or time left with a minus sign in front, which a
// click on the digits switches and "SKINS MAINFORM" "time_remaining" keeps.
//
// Where the minus comes from: nums_ex.bmp has a cell of its own for it; the older numbers.bmp
// has none, and skins expect the middle bar of its "2" (5 x 1) drawn in front of the minutes.
// In shade mode the minus is text.bmp's '-' glyph. Plain functions; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skinplugin/mainwindow/mw_geometry.h"

namespace main_logic {

// Missing or any value but 1: time played.
bool RemainingTimeKey(std::optional<int32_t> time_remaining);

// "MMM:SS" of what is left of a track of `length` seconds at `position`; never below zero.
std::string RemainingTimeText(int32_t position, int32_t length);
// The same from the time and length texts the decoder reports: its positions are in units of
// its own (milliseconds for ours), its texts in minutes and seconds. A text that is no time
// counts as 0.
std::string RemainingTimeFromTexts(std::string_view time_text, std::string_view length_text);

struct MinusLook {
  Rect source;  // in the numbers sheet (normal mode) or text.bmp (shade mode)
  Rect place;   // in the window
};
// The minus sign of the normal window, for a numbers sheet of `sheet_width` whose digits are
// `digit` big.
MinusLook NormalMinus(int sheet_width, Size digit);
// text.bmp's '-' for the shade window's first small digit placed at `first_digit`.
MinusLook ShadeMinus(const Rect& first_digit);

}  // namespace main_logic
