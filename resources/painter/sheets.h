// The pictures of the built-in skin, one function per file. Each returns an image of exactly
// the sheet's size with every piece at the rectangles of skinplugin/skin/skin_layout.h.
#pragma once

#include <string>

#include "resources/painter/raster.h"

namespace painter {

Image PaintMain();
Image PaintTitlebar();
Image PaintCbuttons();
Image PaintShufrep();
Image PaintPosbar();
Image PaintVolume();
Image PaintBalance();
Image PaintNumbers();
Image PaintPlaypaus();
Image PaintMonoster();
Image PaintText();
Image PaintPledit();

// PLEDIT.TXT: the playlist colours, lines ending in CR LF except the last.
std::string PleditText();

// The equaliser window's sheets.
Image PaintEqmain();
Image PaintEqEx();

// Entries no code reads, kept so the built-in set is complete.
Image PaintPlaceholder();
std::string ViscolorText();

// Shared by the title bar sheet and the main window: the caption band in either look.
void TitleBand(Image& img, Rect r, bool active);
// One 9 x 9 caption button at (x, y); `faint` for an inactive caption.
enum CaptionButton { CB_MENU, CB_MIN, CB_SHADE, CB_CLOSE };
void CaptionButtonLook(Image& img, CaptionButton which, int x, int y, bool pressed, bool faint);

}  // namespace painter
