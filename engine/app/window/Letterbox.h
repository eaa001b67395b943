// Where the game's frame sits in a window of another shape, and the soft pattern that fills the
// bars beside it. Plain pixel arithmetic, so it is tested without a window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/Texture.h"

namespace engine {

// The largest rectangle of the frame's shape inside an out x out window, centred.
PixelRect fitFrame(int outW, int outH, int frameW, int frameH);

// The first window of a game that was given no size: the largest 3:4 frame within 90% of the
// screen's height (and of its width, on a narrow screen), in whole multiples of 4 pixels.
void firstWindowSize(int screenW, int screenH, int& width, int& height);

// The bars' two colours (0xRRGGBB): a pale ground and a slightly deeper motif, both taken from
// the frame's own average colour so the bars belong to the screen shown.
struct BarPalette {
    uint32_t ground = 0xf6e8f0;
    uint32_t motif = 0xeed3e2;
    bool operator==(const BarPalette& o) const { return ground == o.ground && motif == o.motif; }
    bool operator!=(const BarPalette& o) const { return !(*this == o); }
    // Whether no channel of either colour differs by more than `levels`: the bars stay as they
    // are while the screen only drifts.
    bool closeTo(const BarPalette& o, int levels) const;
};

// From a sparse grid of the frame's premultiplied ARGB32 texels (rows `stride` texels apart).
BarPalette barPaletteOf(const uint32_t* texels, size_t stride, int width, int height);

// Fills the rectangle `area` of an opaque ARGB32 picture (rows `stride` texels apart) with the
// pattern: soft round dots on a diagonal grid over the ground colour. The pattern is fixed to the
// picture's own pixels, so bars on both sides of a frame line up.
void drawBars(const BarPalette& palette, uint32_t* argb, size_t stride, PixelRect area);

}  // namespace engine
