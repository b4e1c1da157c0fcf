// File encoders for the built-in skin: 24-bit Windows bitmaps, and 32-bit icons and cursors
// (alpha channel plus the 1-bit mask older readers use).
#pragma once

#include <cstdint>
#include <vector>

#include "resources/painter/raster.h"

namespace painter {

using Bytes = std::vector<uint8_t>;

// A bottom-up BITMAPINFOHEADER bitmap file, 24 bits per pixel; alpha is dropped.
Bytes EncodeBmp24(const Image& img);

// Reads back a file written by EncodeBmp24 (24 bits, uncompressed, either row order); an empty
// image for anything else or anything truncated.
Image DecodeBmp24(const Bytes& file);

// An icon file holding every image given (each at most 256 x 256).
Bytes EncodeIco(const std::vector<Image>& images);

// A cursor file of one image with its hotspot.
Bytes EncodeCur(const Image& img, int hot_x, int hot_y);

}  // namespace painter
