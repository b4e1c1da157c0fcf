// Drawing pieces shared by several sheets: raised and sunken button faces, lamps, engraved
// text, the transport symbols and read-out glass.
#pragma once

#include <string_view>
#include <vector>

#include "resources/painter/raster.h"

namespace painter {

// A raised button (outline, gradient face, 1-pixel bevel) or its pressed, sunken look.
void ButtonFace(Image& img, Rect r, bool pressed);
// A small round-cornered lamp, 4 x 3, lit in the accent colour or dark.
void Lamp(Image& img, int x, int y, bool lit);
// Text cut into the body: dark letters with a light line under them.
void EngraveLabel(Image& img, std::string_view s, int x, int y);
void EngraveText(Image& img, std::string_view s, int x, int y);
// Read-out glass: a recessed frame one pixel outside r and the glass colour inside.
void Glass(Image& img, Rect r);

enum Symbol { SYM_PREV, SYM_PLAY, SYM_PAUSE, SYM_STOP, SYM_NEXT, SYM_EJECT, SYMBOL_COUNT };
// The symbol's shapes scaled into the box (left, top, width, height); rectangle edges snap to
// whole pixels so small symbols stay crisp.
std::vector<Polygon> SymbolShapes(Symbol s, double left, double top, double width,
                                  double height);
void DrawSymbol(Image& img, Symbol s, double left, double top, double width, double height,
                Rgba c);
// The same symbols as 5 x 5 pixel patterns, for the shaded strip.
void DrawTinySymbol(Image& img, Symbol s, int x, int y, Rgba c);

}  // namespace painter
