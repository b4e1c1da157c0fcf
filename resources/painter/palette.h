// One palette for every picture of the built-in skin: graphite body, one cyan accent, and a
// deep teal read-out glass whose text colours match the built-in PLEDIT.TXT.
#pragma once

#include "resources/painter/raster.h"

namespace painter::colours {

inline constexpr Rgba kOutline = Hex(0x0A0B0D);
inline constexpr Rgba kBodyTop = Hex(0x3A3E46);
inline constexpr Rgba kBodyBottom = Hex(0x1F2126);
inline constexpr Rgba kBodyLight = Hex(0x5A606B);
inline constexpr Rgba kBodyShadow = Hex(0x131418);

inline constexpr Rgba kFaceTop = Hex(0x4C525D);
inline constexpr Rgba kFaceBottom = Hex(0x30343B);
inline constexpr Rgba kFaceLight = Hex(0x6C7380);
inline constexpr Rgba kFaceShadow = Hex(0x25282D);
inline constexpr Rgba kFacePressedTop = Hex(0x1E2024);
inline constexpr Rgba kFacePressedBottom = Hex(0x2C3036);

inline constexpr Rgba kSymbol = Hex(0xDDE3EA);
inline constexpr Rgba kSymbolDim = Hex(0x8D95A1);
inline constexpr Rgba kSymbolFaint = Hex(0x5B626D);

inline constexpr Rgba kAccent = Hex(0x33D5FF);  // PLEDIT.TXT Normal
inline constexpr Rgba kAccentBright = Hex(0xA6EEFF);
inline constexpr Rgba kAccentDeep = Hex(0x1287B5);
inline constexpr Rgba kAccentDim = Hex(0x1B5B72);

inline constexpr Rgba kGlass = Hex(0x061C27);       // read-out background
inline constexpr Rgba kGlassGhost = Hex(0x0D3444);  // unlit segments and dark lamps
inline constexpr Rgba kGlassEdgeDark = Hex(0x030607);
inline constexpr Rgba kGlassEdgeLight = Hex(0x4A515C);
inline constexpr Rgba kPanel = Hex(0x00425E);       // PLEDIT.TXT NormalBG
inline constexpr Rgba kSelected = Hex(0x007BA8);    // PLEDIT.TXT SelectedBG
inline constexpr Rgba kWhite = Hex(0xFFFFFF);       // PLEDIT.TXT Current

// The main window's body colour at row y (0..115), so that pieces drawn over the body (slider
// rows, lamps) blend into it.
inline Rgba BodyAt(int y) { return Mix(kBodyTop, kBodyBottom, y / 115.0); }

}  // namespace painter::colours
