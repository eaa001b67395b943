// What the brush does to a pixel in each mode, checked against values worked out by hand, and
// pictures of different sizes.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "game/painting/PaintFixture.h"

using namespace painttest;

namespace {

using PaintModes = PaintTest;

// A transparent canvas.
const Color4B kClear(0, 0, 0, 0);

TEST_F(PaintModes, CopyTakesAllFourBytesOfTheSource) {
    writePicture("face.png", 20, 20, Color4B(10, 20, 30, 255));
    writePicture("tint.png", 20, 20, Color4B(1, 2, 3, 4));
    engine::Sprite* sprite = spriteFor("face.png");
    stroke(sprite, "face.png", "tint.png", DRAWTYPE_COPY, 2, true, {{10.f, 10.f}});
    // No blending: even the alpha byte is the source's.
    EXPECT_EQ(nodePixel(canvas("face.png"), 10, 10), Color4B(1, 2, 3, 4));
    EXPECT_EQ(nodePixel(canvas("face.png"), 10, 13), Color4B(10, 20, 30, 255));
    EXPECT_TRUE(showsCanvas(sprite, canvas("face.png")));
}

TEST_F(PaintModes, UnknownTypesPaintAsCopy) {
    writePicture("face.png", 20, 20, Color4B(10, 20, 30, 255));
    writePicture("tint.png", 20, 20, Color4B(1, 2, 3, 4));
    stroke(spriteFor("face.png"), "face.png", "tint.png", static_cast<DRAWTYPE>(7), 2, true,
           {{10.f, 10.f}});
    EXPECT_EQ(nodePixel(canvas("face.png"), 10, 10), Color4B(1, 2, 3, 4));
}

TEST_F(PaintModes, BlendMovesEachByteFortyPercentTowardTheSource) {
    writePicture("face.png", 20, 20, Color4B(100, 0, 255, 255));
    writePicture("clean.png", 20, 20, Color4B(0, 200, 55, 0));
    engine::Sprite* sprite = spriteFor("face.png");
    stroke(sprite, "face.png", "clean.png", DRAWTYPE_BLEND, 2, false, {{10.f, 10.f}});
    // 100 x 0.6 = 60; 200 x 0.4 = 80; 255 x 0.6 + 55 x 0.4 = 175; 255 x 0.6 = 153.
    EXPECT_EQ(nodePixel(canvas("face.png"), 10, 10), Color4B(60, 80, 175, 153));
    EXPECT_EQ(nodePixel(canvas("face.png"), 10, 13), Color4B(100, 0, 255, 255));
    EXPECT_TRUE(showsCanvas(sprite, canvas("face.png")));
}

TEST_F(PaintModes, BlendByteIsSinglePrecisionTruncated) {
    for (int t = 0; t < 256; ++t)
        for (int s = 0; s < 256; ++s) {
            // Stored one by one so that no fused multiply-add changes the rounding.
            volatile float keep = static_cast<float>(t) * 0.6f;
            volatile float take = static_cast<float>(s) * 0.4f;
            const float sum = keep + take;
            ASSERT_EQ(drawpixels::blendByte(uint8_t(t), uint8_t(s)), static_cast<int>(sum))
                << t << ", " << s;
        }
}

TEST_F(PaintModes, LayerLaysTheStrokeOverTheCanvasWhenTheFingerLifts) {
    writePicture("layer.png", 20, 20, kClear);
    writePicture("red.png", 20, 20, Color4B(200, 100, 50, 255));
    writePicture("green.png", 20, 20, Color4B(0, 255, 0, 128));
    engine::Sprite* sprite = spriteFor("layer.png");
    stroke(sprite, "layer.png", "red.png", DRAWTYPE_COPY, 3, true, {{10.f, 10.f}});
    ASSERT_EQ(nodePixel(canvas("layer.png"), 10, 10), Color4B(200, 100, 50, 255));

    manager()->setDrawImage(sprite, "layer.png", "green.png", DRAWTYPE_LAYER, 2, true);
    manager()->onBeganTouch({10.f, 10.f});
    // While the finger is down the stroke is a separate picture shown over the sprite.
    ASSERT_EQ(sprite->getChildrenCount(), 1u);
    auto* overlay = dynamic_cast<engine::Sprite*>(sprite->getChildren()[0]);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(manager()->getTargetSprite(), overlay);
    EXPECT_EQ(overlay->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(overlay->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(nodePixel(*manager()->getTargetImage(), 10, 10), Color4B(0, 255, 0, 128));
    EXPECT_TRUE(showsCanvas(overlay, *manager()->getTargetImage()));
    EXPECT_EQ(nodePixel(canvas("layer.png"), 10, 10), Color4B(200, 100, 50, 255));

    manager()->onEndTouch();
    // a = 128: red (127 x 200 + 128 x 0) / 255 = 99, green (127 x 100 + 128 x 255) / 255 = 177,
    // blue 127 x 50 / 255 = 24, alpha (128 x 128 + 127 x 255) / 255 = 191.
    EXPECT_EQ(nodePixel(canvas("layer.png"), 10, 10), Color4B(99, 177, 24, 191));
    // Outside the second stroke the copy is transparent and the canvas keeps the first stroke.
    EXPECT_EQ(nodePixel(canvas("layer.png"), 10, 13), Color4B(200, 100, 50, 255));
    EXPECT_EQ(nodePixel(canvas("layer.png"), 2, 2), kClear);
    EXPECT_EQ(sprite->getChildrenCount(), 0u);
    EXPECT_TRUE(showsCanvas(sprite, canvas("layer.png")));
    EXPECT_FALSE(manager()->isDrawing());
}

TEST_F(PaintModes, LayerLeavesTheTopPictureRowOfTheCanvasAlone) {
    // Laying over runs through rows height - k for k = 0 .. height - 1, which never reaches
    // picture row 0, although the brush can paint it (node row 20) on the stroke's copy.
    writePicture("layer.png", 20, 20, kClear);
    writePicture("blue.png", 20, 20, Color4B(0, 0, 255, 255));
    manager()->setDrawImage(spriteFor("layer.png"), "layer.png", "blue.png", DRAWTYPE_LAYER, 1,
                            false);
    manager()->onBeganTouch({5.f, 20.f});
    EXPECT_EQ(manager()->getTargetImage()->getPixel(5, 0), Color4B(0, 0, 255, 255));
    manager()->onEndTouch();
    EXPECT_EQ(canvas("layer.png").getPixel(5, 0), kClear);
    EXPECT_EQ(canvas("layer.png").getPixel(5, 1), Color4B(0, 0, 255, 255));
}

// ---------------------------------------------------------------- washing off

struct WashCase {
    const char* name;
    Color4B mask;   // painted on first
    Color4B clean;  // the canvas file, also the source of the wash
    Color4B afterOne, afterTwo;
};

void PrintTo(const WashCase& c, std::ostream* os) {
    *os << c.name;
}

const WashCase kWashCases[] = {
    // 40% and 64% of the way back: 250 -> 150 -> 90, 255 -> 153 -> 91 (91.8 truncated).
    {"mask on clear skin", Color4B(250, 200, 150, 255), Color4B(0, 0, 0, 0),
     Color4B(150, 120, 90, 153), Color4B(90, 72, 54, 91)},
    {"toward a coloured file", Color4B(0, 250, 50, 255), Color4B(200, 100, 0, 255),
     Color4B(80, 190, 30, 255), Color4B(128, 154, 18, 255)},
    // Each pass truncates: 0 -> 4 (4.4) -> 6 (6.8), where 64% of 11 in one step would be 7;
    // 0 -> 0 (0.8) -> 0, where 1.28 would be 1; 7 -> 4 -> 2; 9 -> 5 -> 3.
    {"truncation after each pass", Color4B(0, 0, 7, 9), Color4B(11, 2, 0, 0), Color4B(4, 0, 4, 5),
     Color4B(6, 0, 2, 3)},
};

class WashTest : public PaintTest, public ::testing::WithParamInterface<WashCase> {};

TEST_P(WashTest, EachPassReturnsTheSpotTowardTheFile) {
    const WashCase& c = GetParam();
    writePicture("mianmo.png", 30, 30, c.clean);
    writePicture("mask.png", 30, 30, c.mask);
    engine::Sprite* sprite = spriteFor("mianmo.png");
    stroke(sprite, "mianmo.png", "mask.png", DRAWTYPE_COPY, 8, true, {{15.f, 15.f}});
    ASSERT_EQ(nodePixel(canvas("mianmo.png"), 15, 15), c.mask);

    stroke(sprite, "mianmo.png", "mianmo.png", DRAWTYPE_BLEND, 3, false, {{15.f, 15.f}});
    EXPECT_EQ(nodePixel(canvas("mianmo.png"), 15, 15), c.afterOne);
    stroke(sprite, "mianmo.png", "mianmo.png", DRAWTYPE_BLEND, 3, false, {{15.f, 15.f}});
    EXPECT_EQ(nodePixel(canvas("mianmo.png"), 15, 15), c.afterTwo);
    // Outside the wash the mask stays.
    EXPECT_EQ(nodePixel(canvas("mianmo.png"), 15, 21), c.mask);
    EXPECT_TRUE(showsCanvas(sprite, canvas("mianmo.png")));
}

INSTANTIATE_TEST_SUITE_P(Painting, WashTest, ::testing::ValuesIn(kWashCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(PaintModes, BlendTreatsAPixelOncePerQueuedArea) {
    writePicture("dark.png", 40, 40, Color4B(0, 0, 0, 255));
    writePicture("light.png", 40, 40, Color4B(200, 200, 200, 255));
    // Radius 5, from (20, 20) to (23, 20): the first disc, then the move's disc at (23, 20) and
    // three fill brushes at x = 20, 21, 22 (columns x - 5 .. x + 5). On row 20:
    //   (21): all five areas, 0 -> 80 -> 128 -> 156 -> 173 -> 183
    //   (17): the first disc and the three fill brushes, four passes -> 173
    //   (15): the first disc and the fill brush at 20 -> 128
    //   (28): the move's disc alone -> 80
    stroke(spriteFor("dark.png"), "dark.png", "light.png", DRAWTYPE_BLEND, 5, true,
           {{20.f, 20.f}, {23.f, 20.f}});
    EXPECT_EQ(nodePixel(canvas("dark.png"), 21, 20).r, 183);
    EXPECT_EQ(nodePixel(canvas("dark.png"), 17, 20).r, 173);
    EXPECT_EQ(nodePixel(canvas("dark.png"), 15, 20).r, 128);
    EXPECT_EQ(nodePixel(canvas("dark.png"), 28, 20).r, 80);
}

// ---------------------------------------------------------------- mismatched sizes

struct SizeCase {
    const char* name;
    DRAWTYPE type;
    int sourceW, sourceH;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

const SizeCase kSizeCases[] = {
    {"smaller source, copy", DRAWTYPE_COPY, 10, 12},
    {"larger source, copy", DRAWTYPE_COPY, 30, 33},
    {"narrow tall source, blend", DRAWTYPE_BLEND, 7, 40},
    {"smaller source, layer", DRAWTYPE_LAYER, 12, 9},
};

class SizeMismatchTest : public PaintTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeMismatchTest, PaintsOnlyThePixelsBothPicturesHave) {
    const SizeCase& c = GetParam();
    const Color4B blank(9, 9, 9, 255);
    writePicture("kongbai.png", 20, 20, blank);
    Image source = pattern(c.sourceW, c.sourceH, 3);
    for (int y = 0; y < c.sourceH; ++y)
        for (int x = 0; x < c.sourceW; ++x) {
            Color4B p = source.getPixel(x, y);
            source.setPixel(x, y, Color4B(p.r, p.g, p.b, 255));
        }
    writePicture("colour.png", source);
    engine::Sprite* sprite = spriteFor("kongbai.png");
    // Two strokes that each cover the whole canvas; the fault is logged once.
    for (int i = 0; i < 2; ++i)
        stroke(sprite, "kongbai.png", "colour.png", c.type, 40, true, {{10.f, 10.f}, {12.f, 11.f}});

    const Image& painted = canvas("kongbai.png");
    for (int row = 0; row < 20; ++row)
        for (int x = 0; x < 20; ++x) {
            Color4B expected = blank;
            const bool shared = x < c.sourceW && row < c.sourceH;
            // Laying over skips picture row 0 (see LayerLeavesTheTopPictureRowOfTheCanvasAlone).
            if (shared && !(c.type == DRAWTYPE_LAYER && row == 0)) {
                expected = source.getPixel(x, row);
                if (c.type == DRAWTYPE_BLEND) {
                    // Many passes; it is enough that the pixel moved toward its source pixel.
                    Color4B got = painted.getPixel(x, row);
                    EXPECT_FALSE(got == blank) << x << ", " << row;
                    EXPECT_LE(std::abs(got.r - expected.r), std::abs(blank.r - expected.r))
                        << x << ", " << row;
                    continue;
                }
            }
            ASSERT_EQ(painted.getPixel(x, row), expected) << x << ", " << row;
        }
    EXPECT_TRUE(showsCanvas(sprite, painted));
    EXPECT_EQ(logLinesContaining("\"colour.png\"", "\"kongbai.png\""), 1u);
}

INSTANTIATE_TEST_SUITE_P(Painting, SizeMismatchTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
