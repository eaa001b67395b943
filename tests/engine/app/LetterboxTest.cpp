// The window's arithmetic: where the frame sits, the first window's size, the bars' colours,
// and the rectangle of a frame that changed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/window/FrameDamage.h"
#include "engine/app/window/Letterbox.h"

using engine::BarPalette;
using engine::FrameDamage;
using engine::PixelRect;

namespace {

void expectRect(PixelRect r, int x, int y, int w, int h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

}  // namespace

TEST(Letterbox, TheFrameKeepsItsShapeAndIsCentred) {
    struct Case {
        int outW, outH, x, y, w, h;
    };
    const Case cases[] = {
        {768, 1024, 0, 0, 768, 1024},                         // the frame's own size
        {1400, 800, 400, 0, 600, 800},                        // landscape: bars left and right
        {768, 1400, 0, 188, 768, 1024},                       // tall: bars above and below
        {1920, 1080, 555, 0, 810, 1080}, {1, 1, 0, 0, 1, 1},  // never an empty frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        expectRect(engine::fitFrame(c.outW, c.outH, 768, 1024), c.x, c.y, c.w, c.h);
    }
    EXPECT_TRUE(engine::fitFrame(0, 600, 768, 1024).empty());
}

TEST(Letterbox, TheFirstWindowIsTheLargestThreeByFourWithinNinetyPercentOfTheScreen) {
    struct Case {
        int screenW, screenH, w, h;
    };
    const Case cases[] = {
        {1920, 1080, 729, 972},  {2560, 1440, 972, 1296}, {1280, 1280, 864, 1152},
        {1080, 1920, 972, 1296},  // a portrait screen: its width limits the window
        {320, 200, 135, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        int w = 0, h = 0;
        engine::firstWindowSize(c.screenW, c.screenH, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(w * 4, h * 3);
        EXPECT_LE(h, c.screenH * 0.9);
        EXPECT_LE(w, c.screenW * 0.9);
    }
}

TEST(Letterbox, BarsTakeTheScreensHueAsAPastel) {
    // A rose screen and a sky screen give rose and sky bars, pale enough to sit beside the game.
    auto paletteOf = [](uint32_t color) {
        std::vector<uint32_t> frame(64 * 64, 0xff000000u | color);
        return engine::barPaletteOf(frame.data(), 64, 64, 64);
    };
    auto red = [](uint32_t c) { return (c >> 16) & 0xff; };
    auto blue = [](uint32_t c) { return c & 0xff; };
    const BarPalette rose = paletteOf(0xe8548c), sky = paletteOf(0x7cc4f0);
    EXPECT_GT(red(rose.ground), blue(rose.ground));
    EXPECT_GT(blue(sky.ground), red(sky.ground));
    for (const BarPalette& p : {rose, sky}) {
        EXPECT_GE(red(p.ground) + blue(p.ground), 380u) << std::hex << p.ground;
        EXPECT_NE(p.ground, p.motif);
    }
    // A grey screen keeps grey bars.
    const BarPalette grey = paletteOf(0x808080);
    EXPECT_EQ(red(grey.ground), blue(grey.ground));
    // A screen that only drifts stays close to its bars; another screen does not.
    EXPECT_TRUE(paletteOf(0x7cc4f0).closeTo(paletteOf(0x80c0f0), 12));
    EXPECT_FALSE(sky.closeTo(rose, 12));
}

TEST(Letterbox, BarsAreOpaqueDotsOnTheGroundAnchoredToTheWindow) {
    BarPalette p;
    p.ground = 0xf0e0e8;
    p.motif = 0xd0a0b8;
    const int w = 96, h = 96;
    std::vector<uint32_t> whole(w * h, 0), part(w * h, 0);
    engine::drawBars(p, whole.data(), w, {0, 0, w, h});
    engine::drawBars(p, part.data(), w, {40, 10, 30, 50});
    bool ground = false, motif = false;
    for (uint32_t px : whole) {
        EXPECT_EQ(px >> 24, 0xffu);
        ground |= (px & 0xffffff) == p.ground;
        motif |= (px & 0xffffff) == p.motif;
    }
    EXPECT_TRUE(ground && motif);
    // A strip drawn alone matches the same place of the whole picture and leaves the rest.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= 40 && x < 70 && y >= 10 && y < 60;
            EXPECT_EQ(part[y * w + x], inside ? whole[y * w + x] : 0u) << x << "," << y;
        }
}

TEST(FrameDamage, CopiesChangedRowsIntoWhatIsShownAndGivesTheirRectangle) {
    const int w = 8, h = 6, stride = 10, shownStride = 12;
    std::vector<uint32_t> frame(stride * h, 7u), shown(shownStride * h, 7u);
    EXPECT_TRUE(engine::copyChanges(frame.data(), stride, shown.data(), shownStride, w, h).empty());
    frame[1 * stride + 6] = 9u;
    frame[4 * stride + 2] = 9u;
    expectRect(engine::copyChanges(frame.data(), stride, shown.data(), shownStride, w, h), 2, 1, 5,
               4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(shown[y * shownStride + x], frame[y * stride + x]);
    EXPECT_EQ(shown[1 * shownStride + 9], 7u) << "beyond the width nothing is written";
    EXPECT_TRUE(engine::copyChanges(frame.data(), stride, shown.data(), shownStride, w, h).empty());
}

TEST(FrameDamage, FindsTheRectangleThatChangedAndNothingWhenNothingDid) {
    const int w = 40, h = 30, stride = 48;  // rows padded, as pixman's may be
    std::vector<uint32_t> frame(stride * h, 0xff102030u);
    FrameDamage damage;
    expectRect(damage.update(frame.data(), stride, w, h), 0, 0, w, h);  // the first frame
    EXPECT_TRUE(damage.update(frame.data(), stride, w, h).empty());
    // Two changed texels: the rectangle spans both.
    frame[5 * stride + 7] = 0xffffffffu;
    frame[12 * stride + 3] = 0xff000000u;
    expectRect(damage.update(frame.data(), stride, w, h), 3, 5, 5, 8);
    EXPECT_TRUE(damage.update(frame.data(), stride, w, h).empty());
    // Padding beyond the frame's width is not part of the frame.
    frame[2 * stride + 45] = 0x12345678u;
    EXPECT_TRUE(damage.update(frame.data(), stride, w, h).empty());
    // The corners.
    frame[0] = 1;
    frame[(h - 1) * stride + w - 1] = 2;
    expectRect(damage.update(frame.data(), stride, w, h), 0, 0, w, h);
    // A frame of another size counts as changed everywhere; so does one after reset().
    expectRect(damage.update(frame.data(), stride, 20, 10), 0, 0, 20, 10);
    damage.reset();
    expectRect(damage.update(frame.data(), stride, 20, 10), 0, 0, 20, 10);
}
