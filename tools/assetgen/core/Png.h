// PNG encoding of cairo surfaces. cairo keeps premultiplied ARGB; the game's pictures are
// straight RGBA, 8 bits, non-interlaced, with no time or text chunks, so the same pixels always
// give the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace assetgen {

// Encodes an ARGB32 image surface (flushed first). Throws Error for another format.
std::vector<uint8_t> encodePng(cairo_surface_t* surface);

// Encodes straight RGBA rows (width * 4 bytes each, top row first).
std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int width, int height);

}  // namespace assetgen
