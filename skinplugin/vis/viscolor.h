// viscolor.txt: 24 lines of "r,g,b" - 0 the background, 1 the grid dots, 2..17 the analyser's
// bars from the top row down, 18..22 the oscilloscope from its brightest, 23 the peaks.
// Skins write it by hand: comments after the numbers, spaces or tabs, missing or short lines.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace vis {

inline constexpr int kVisColours = 24;
inline constexpr int kBackground = 0, kGridDots = 1, kFirstBar = 2, kFirstScope = 18, kPeak = 23;
using Palette = std::array<uint32_t, kVisColours>;  // 0x00RRGGBB

// Our own colours, for skins without the file.
Palette DefaultPalette();

// Line i gives colour i when it starts with three numbers; any other line, and the lines the
// file lacks, keep the default.
Palette ParseVisColours(std::string_view text);

}  // namespace vis
