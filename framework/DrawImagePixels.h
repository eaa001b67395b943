// The pixel work behind DrawImageManager: applying queued brush areas to a canvas and laying a
// stroke picture over a canvas. Plain functions on decoded pictures and, when asked, the texture
// that shows the canvas; no nodes.
//
// Coordinates: brush areas are in the canvas sprite's node space (y up, one unit per pixel).
// Node row k is picture row (height - k), so node rows 1 .. height reach picture rows
// height - 1 .. 0 and node row 0 falls just below the picture and is never painted.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

// One brush area waiting to be applied. Bounds are inclusive, in node coordinates.
struct DrawRect {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;  // bottom row
    int32_t maxY = 0;  // top row
    // When true only the pixels within the brush circle count; the circle's centre is
    // (maxX - radius, maxY - radius).
    bool isRound = false;
};

// The smallest picture-space rectangle holding every pixel changed since it was last cleared.
struct DrawImageBox {
    int x0 = INT_MAX, y0 = INT_MAX;  // inclusive
    int x1 = INT_MIN, y1 = INT_MIN;  // inclusive

    bool empty() const { return x1 < x0 || y1 < y0; }
    void clear() { *this = DrawImageBox(); }
    // Adds the span of pixels first .. last (inclusive) of one picture row.
    void addSpan(int first, int last, int row) {
        if (first < x0) x0 = first;
        if (last > x1) x1 = last;
        if (row < y0) y0 = row;
        if (row > y1) y1 = row;
    }
    engine::PixelRect rect() const {
        if (empty()) return {};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

namespace drawpixels {

// How the brush transfers the source into the target.
enum class Transfer {
    Copy,   // the target pixel becomes the source pixel, all four bytes
    Blend,  // each byte becomes trunc(target x 0.6 + source x 0.4)
};

// trunc(t x 0.6 + s x 0.4) as single precision gives it. The integer form (3t + 2s) / 5 gives
// the same byte for every pair of bytes: single-precision rounding of the two products and the
// sum never lands below a whole number that the exact value reaches. The division by 5 is a
// 16-bit high multiply (exact for numerators below 16384), which vectorises.
inline uint8_t blendByte(uint8_t target, uint8_t source) {
    const auto sum = static_cast<uint16_t>(3 * target + 2 * source);
    return static_cast<uint8_t>((static_cast<uint32_t>(sum) * 13108u) >> 16);
}

// A texture that shows the target texel for texel (premultiplied, same size) and is to be kept
// so: applyRects writes the texels of the pixels it changes itself, instead of adding them to
// the changed box.
struct ShownTexels {
    engine::Texture* texture = nullptr;
    // Out: texels were written (the texture must be marked changed); all of them opaque.
    bool written = false;
    bool opaque = true;
};

// Applies the areas in order to target, reading source at the same picture position. Only the
// pixels that both pictures have are touched, so a source of another size is never read out of
// bounds. A pixel inside several areas is processed once per area (in Blend each pass moves it
// further toward the source). Every pixel whose bytes changed is added to changed, or, given
// shown, written into its texture. Returns whether any pixel changed.
bool applyRects(engine::Image& target, const engine::Image& source,
                const std::vector<DrawRect>& rects, int radius, Transfer transfer,
                DrawImageBox& changed, ShownTexels* shown = nullptr);

// Lays the stroke picture over the canvas (straight alpha, integer arithmetic):
//   colour = ((255 - a) x canvas + a x stroke) / 255, alpha = (a x a + (255 - a) x canvas alpha) /
//   255
// with a the stroke pixel's alpha. Row index k runs from 0 to canvas height - 1 and reaches
// picture row (stroke height - k) when that row exists, which leaves picture row 0 as it was.
// Only pixels both pictures have are touched. Returns whether any pixel changed.
bool consolidate(engine::Image& canvas, const engine::Image& stroke, DrawImageBox& changed);

// Turns the NEON kernels (ARM) off or back on, so that tests can check that the scalar ones give
// the very same bytes. Elsewhere it changes nothing; engine::allowAvx2 does the same on x86-64.
void allowNeon(bool allowed);

}  // namespace drawpixels
