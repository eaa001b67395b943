#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A premultiplied target pixel, channel by channel.
struct Px {
    int a, r, g, b;
};

Px at(const Texture& t, int x, int y) {
    pixman_image_t* img = t.pixmanImage();
    auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(img)) +
                y * pixman_image_get_stride(img);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

uint32_t raw(const Texture& t, int x, int y) {
    pixman_image_t* img = t.pixmanImage();
    auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(img)) +
                y * pixman_image_get_stride(img);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

::testing::AssertionResult isPx(const Texture& t, int x, int y, Px want, int tolerance = 0) {
    Px got = at(t, x, y);
    if (std::abs(got.a - want.a) <= tolerance && std::abs(got.r - want.r) <= tolerance &&
        std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is argb(" << got.a << ", " << got.r << ", " << got.g
           << ", " << got.b << "), expected argb(" << want.a << ", " << want.r << ", " << want.g
           << ", " << want.b << ") +-" << tolerance;
}

Texture* solid(int w, int h, Color4B c) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, c);
    return Texture::createWithImage(img);
}

// Distinct colours and alphas per texel, so a shifted or resampled copy shows.
Texture* pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         Color4B(uint8_t(x * 37 + 11), uint8_t(y * 53 + 7), uint8_t((x ^ y) * 29),
                                 uint8_t(255 - (x * 13 + y * 17) % 200)));
    return Texture::createWithImage(img);
}

AffineTransform translate(float x, float y) {
    return AffineTransform::translation(x, y);
}

const Px kClear{0, 0, 0, 0};
const Px kWhite{255, 255, 255, 255};

class CompositorTest : public ::testing::Test {
  protected:
    void SetUp() override { clearLog(); }
    void TearDown() override { AutoreleasePool::drain(); }
};

}  // namespace

TEST_F(CompositorTest, OpacityBlendsOverTheBackground) {
    RefPtr<Texture> target = Texture::createBlank(8, 8);
    Compositor c(*target);
    c.clear(Color4B(0, 0, 255, 255));
    RefPtr<Texture> white = solid(4, 4, Color4B(255, 255, 255, 255));
    c.drawTexture(*white, translate(2, 2), {}, 128, Color3B::white());
    // 50% white over blue: r = g = 128, b = 128 + 255 * 127 / 255.
    EXPECT_TRUE(isPx(c.target(), 3, 3, {255, 128, 128, 255}, 1));
    EXPECT_TRUE(isPx(c.target(), 5, 5, {255, 128, 128, 255}, 1));
    EXPECT_TRUE(isPx(c.target(), 1, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(isPx(c.target(), 6, 6, {255, 0, 0, 255}));

    // The same through the scaled (bilinear) path.
    c.clear(Color4B(0, 0, 255, 255));
    c.drawTexture(*white, AffineTransform::scaling(2, 2), {}, 64, Color3B::white());
    EXPECT_TRUE(isPx(c.target(), 4, 4, {255, 64, 64, 255}, 1));
    EXPECT_TRUE(isPx(c.target(), 0, 0, {255, 64, 64, 255}, 1));

    // Opacity 0 draws nothing at all.
    size_t draws = c.drawCount();
    c.drawTexture(*white, translate(0, 0), {}, 0, Color3B::white());
    EXPECT_EQ(c.drawCount(), draws);
    EXPECT_TRUE(isPx(c.target(), 4, 4, {255, 64, 64, 255}, 1));
}

TEST_F(CompositorTest, TintMultipliesColourAndKeepsAlpha) {
    RefPtr<Texture> target = Texture::createBlank(6, 2);
    Compositor c(*target);
    RefPtr<Texture> white = solid(2, 1, Color4B(255, 255, 255, 255));
    RefPtr<Texture> halfWhite = solid(2, 1, Color4B(255, 255, 255, 128));
    c.drawTexture(*white, translate(0, 0), {}, 255, Color3B(255, 0, 0));
    c.drawTexture(*halfWhite, translate(2, 0), {}, 255, Color3B(255, 0, 0));
    EXPECT_TRUE(isPx(c.target(), 0, 0, {255, 255, 0, 0}));
    EXPECT_TRUE(isPx(c.target(), 3, 0, {128, 128, 0, 0}));

    // A green-tinted opaque sprite hides a red background: tint is not a see-through mask.
    c.fillQuad(translate(4, 0), Size(2, 2), Color4B(255, 0, 0, 255), 255);
    c.drawTexture(*white, translate(4, 0), {}, 255, Color3B(0, 255, 0));
    EXPECT_TRUE(isPx(c.target(), 5, 0, {255, 0, 255, 0}));
    EXPECT_TRUE(isPx(c.target(), 5, 1, {255, 255, 0, 0}));
    // The texture itself stays white.
    EXPECT_EQ(raw(*white, 0, 0), 0xffffffffu);
}

TEST_F(CompositorTest, RotatedSquareCoversItsDiamondOnly) {
    RefPtr<Texture> target = Texture::createBlank(64, 64);
    Compositor c(*target);
    RefPtr<Texture> white = solid(20, 20, Color4B(255, 255, 255, 255));
    // Centred on (32, 32), turned 45 degrees: the diamond spans 32 +- 14.14 in both axes.
    AffineTransform m =
        translate(32, 32) * AffineTransform::rotationClockwise(45) * translate(-10, -10);
    c.drawTexture(*white, m, {}, 255, Color3B::white());

    EXPECT_TRUE(isPx(c.target(), 31, 31, kWhite));
    EXPECT_TRUE(isPx(c.target(), 32, 32, kWhite));
    // Along both diagonals of the box: full inside the diamond, nothing in the box corners.
    EXPECT_TRUE(isPx(c.target(), 22, 31, kWhite));
    EXPECT_TRUE(isPx(c.target(), 31, 42, kWhite));
    for (auto [x, y] :
         {std::pair{17, 17}, {46, 17}, {17, 46}, {46, 46}, {22, 22}, {41, 41}, {22, 41}, {41, 22}})
        EXPECT_TRUE(isPx(c.target(), x, y, kClear));
    // Colour never exceeds coverage, and the covered area is the square's 400 pixels.
    double area = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Px p = at(c.target(), x, y);
            ASSERT_EQ(p.r, p.a);
            area += p.a / 255.0;
            if (x < 17 || x > 46 || y < 17 || y > 46) {
                ASSERT_EQ(p.a, 0) << x << ", " << y;
            }
        }
    EXPECT_NEAR(area, 400.0, 4.0);
}

TEST_F(CompositorTest, WholePixelDrawsCopyTexelsExactly) {
    RefPtr<Texture> src = pattern(6, 5);
    struct Case {
        const char* name;
        AffineTransform m;
        // target pixel of texel (u, v)
        int (*tx)(int u, int v);
        int (*ty)(int u, int v);
    };
    const Case cases[] = {
        {"translation", translate(3, 4), [](int u, int) { return u + 3; },
         [](int, int v) { return v + 4; }},
        {"translation off by float noise", translate(3.0002f, 3.9998f),
         [](int u, int) { return u + 3; }, [](int, int v) { return v + 4; }},
        {"flipped in x", AffineTransform{-1, 0, 0, 1, 9, 4}, [](int u, int) { return 8 - u; },
         [](int, int v) { return v + 4; }},
        {"quarter turn", AffineTransform{0, 1, -1, 0, 8, 2}, [](int, int v) { return 7 - v; },
         [](int u, int) { return u + 2; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RefPtr<Texture> target = Texture::createBlank(16, 16);
        Compositor c(*target);
        c.drawTexture(*src, k.m, {}, 255, Color3B::white());
        int covered = 0;
        for (int v = 0; v < 5; ++v)
            for (int u = 0; u < 6; ++u)
                ASSERT_EQ(raw(c.target(), k.tx(u, v), k.ty(u, v)), raw(*src, u, v))
                    << u << "," << v;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) covered += raw(c.target(), x, y) != 0;
        EXPECT_EQ(covered, 30);
    }

    // Half a pixel off: resampled, so some texels blend with their neighbours.
    RefPtr<Texture> target = Texture::createBlank(16, 16);
    Compositor c(*target);
    c.drawTexture(*src, translate(3.5f, 4), {}, 255, Color3B::white());
    int differing = 0;
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 6; ++u) differing += raw(c.target(), u + 3, v + 4) != raw(*src, u, v);
    EXPECT_GT(differing, 20);
}

TEST_F(CompositorTest, MagnifiedPicturesInterpolateAndKeepTheirEdges) {
    RefPtr<Texture> target = Texture::createBlank(8, 3);
    Compositor c(*target);
    Image img(2, 1);
    img.setPixel(0, 0, Color4B(0, 0, 0, 255));
    img.setPixel(1, 0, Color4B(255, 255, 255, 255));
    RefPtr<Texture> ramp = Texture::createWithImage(img);
    c.drawTexture(*ramp, AffineTransform::scaling(2, 2), {}, 255, Color3B::white());
    // Pixel centres at texel 0.25, 0.75, 1.25, 1.75: edges keep the edge texel, between blends.
    EXPECT_TRUE(isPx(c.target(), 0, 0, {255, 0, 0, 0}, 1));
    EXPECT_TRUE(isPx(c.target(), 1, 1, {255, 64, 64, 64}, 2));
    EXPECT_TRUE(isPx(c.target(), 2, 0, {255, 191, 191, 191}, 2));
    EXPECT_TRUE(isPx(c.target(), 3, 1, kWhite, 1));
    EXPECT_TRUE(isPx(c.target(), 4, 0, kClear));
    EXPECT_TRUE(isPx(c.target(), 0, 2, kClear));

    // A single white texel stretched to a sheet is white all over, not a fading pyramid.
    RefPtr<Texture> sheetTarget = Texture::createBlank(64, 40);
    Compositor s(*sheetTarget);
    RefPtr<Texture> dot = solid(1, 1, Color4B(255, 255, 255, 255));
    s.drawTexture(*dot, translate(5, 5) * AffineTransform::scaling(50, 30), {}, 255,
                  Color3B::white());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 5 && x < 55 && y >= 5 && y < 35;
            ASSERT_TRUE(isPx(s.target(), x, y, inside ? kWhite : kClear));
        }
}

TEST_F(CompositorTest, SourceRectDrawsOnlyThatPart) {
    // Four 4 x 4 quadrants: red, green / blue, white.
    Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            Color4B q = y < 4 ? (x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                              : (x < 4 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255));
            img.setPixel(x, y, q);
        }
    RefPtr<Texture> quads = Texture::createWithImage(img);
    RefPtr<Texture> target = Texture::createBlank(16, 16);
    Compositor c(*target);
    // Texels are addressed in the whole texture: the green quadrant drawn at (1, 1) means
    // texel (4, 0) lands on pixel (1, 1).
    c.drawTexture(*quads, translate(-3, 1), PixelRect{4, 0, 4, 4}, 255, Color3B::white());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            ASSERT_TRUE(isPx(c.target(), x, y, inside ? Px{255, 0, 255, 0} : kClear))
                << "translated";
        }

    // Magnified and rotated, still no colour from the neighbouring quadrants bleeds in.
    AffineTransform turned = translate(8, 8) * AffineTransform::rotationClockwise(30) *
                             AffineTransform::scaling(2.5f, 2.5f) * translate(-6, -2);
    c.clear(Color4B(0, 0, 0, 0));
    c.drawTexture(*quads, turned, PixelRect{4, 0, 4, 4}, 255, Color3B::white());
    int covered = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Px p = at(c.target(), x, y);
            ASSERT_EQ(p.r, 0);
            ASSERT_EQ(p.b, 0);
            ASSERT_EQ(p.g, p.a);
            covered += p.a == 255;
        }
    EXPECT_GT(covered, 60);  // the 10 x 10 square, less its anti-aliased rim

    // A source rect hanging over the texture is clipped to it; one outside draws nothing.
    c.clear(Color4B(0, 0, 0, 0));
    c.drawTexture(*quads, translate(0, 0), PixelRect{6, 6, 10, 10}, 255, Color3B::white());
    EXPECT_TRUE(isPx(c.target(), 7, 7, kWhite));
    EXPECT_TRUE(isPx(c.target(), 8, 8, kClear));
    size_t draws = c.drawCount();
    c.drawTexture(*quads, translate(0, 0), PixelRect{8, 0, 4, 4}, 255, Color3B::white());
    EXPECT_EQ(c.drawCount(), draws);
}

TEST_F(CompositorTest, DrawsPartlyOutsideTheTargetAreClipped) {
    RefPtr<Texture> white = solid(10, 10, Color4B(255, 255, 255, 255));
    struct Case {
        const char* name;
        AffineTransform m;
        int x0, y0, x1, y1;  // expected covered pixels, exclusive upper bounds
    };
    const Case cases[] = {
        {"over the top left", translate(-5, -5), 0, 0, 5, 5},
        {"over the bottom right", translate(6, 6), 6, 6, 8, 8},
        {"scaled over everything", translate(-100, -100) * AffineTransform::scaling(40, 40), 0, 0,
         8, 8},
        {"far away", translate(-1000, 50), 0, 0, 0, 0},
        {"flipped over the left edge", AffineTransform{-1, 0, 0, 1, 3, 0}, 0, 0, 3, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RefPtr<Texture> target = Texture::createBlank(8, 8);
        Compositor c(*target);
        c.drawTexture(*white, k.m, {}, 255, Color3B::white());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool inside = x >= k.x0 && x < k.x1 && y >= k.y0 && y < k.y1;
                ASSERT_TRUE(isPx(c.target(), x, y, inside ? kWhite : kClear));
            }
    }

    // Transforms that cannot be drawn are skipped without touching a pixel.
    RefPtr<Texture> target = Texture::createBlank(8, 8);
    Compositor c(*target);
    unsigned version = target->version();
    float nan = std::nanf("");
    for (const AffineTransform& m :
         {AffineTransform{nan, 0, 0, 1, 0, 0}, AffineTransform{0, 0, 0, 0, 2, 2},
          AffineTransform::scaling(1e-7f, 1e-7f), AffineTransform{1, 0, 0, 1, INFINITY, 0}}) {
        c.drawTexture(*white, m, {}, 255, Color3B::white());
        c.fillQuad(m, Size(4, 4), Color4B(255, 0, 0, 255), 255);
    }
    EXPECT_EQ(target->version(), version);
    EXPECT_EQ(c.drawCount(), 0u);

    // Empty sources and empty targets are fine too.
    RefPtr<Texture> empty = Texture::createEmpty();
    c.drawTexture(*empty, translate(0, 0), {}, 255, Color3B::white());
    Compositor none(*empty);
    none.drawTexture(*white, translate(0, 0), {}, 255, Color3B::white());
    none.fillQuad(translate(0, 0), Size(3, 3), Color4B(1, 2, 3, 255), 255);
    none.clear(Color4B(1, 2, 3, 4));
    EXPECT_EQ(c.drawCount() + none.drawCount(), 0u);
}

TEST_F(CompositorTest, FillQuadCoversItsShape) {
    RefPtr<Texture> target = Texture::createBlank(32, 32);
    Compositor c(*target);
    // Whole pixels: exact, with colour alpha times opacity.
    c.fillQuad(translate(2, 3), Size(4, 2), Color4B(255, 0, 0, 255), 255);
    c.fillQuad(translate(10, 3), Size(2, 2), Color4B(0, 0, 255, 255), 102);  // 40%
    EXPECT_TRUE(isPx(c.target(), 2, 3, {255, 255, 0, 0}));
    EXPECT_TRUE(isPx(c.target(), 5, 4, {255, 255, 0, 0}));
    EXPECT_TRUE(isPx(c.target(), 6, 4, kClear));
    EXPECT_TRUE(isPx(c.target(), 2, 5, kClear));
    EXPECT_TRUE(isPx(c.target(), 11, 4, {102, 0, 0, 102}));
    // Half a pixel: the border pixels are half covered (pixman samples 17 columns a pixel, so
    // half is 8 or 9 of them).
    c.fillQuad(translate(20.5f, 2), Size(3, 1), Color4B(255, 255, 255, 255), 255);
    EXPECT_TRUE(isPx(c.target(), 20, 2, {128, 128, 128, 128}, 8));
    EXPECT_TRUE(isPx(c.target(), 21, 2, kWhite));
    EXPECT_TRUE(isPx(c.target(), 23, 2, {128, 128, 128, 128}, 8));
    EXPECT_TRUE(isPx(c.target(), 24, 2, kClear));
    // Rotated 45 degrees: the centre (where the triangles of the quad meet) is solid, the box
    // corners empty.
    c.clear(Color4B(0, 0, 0, 0));
    c.fillQuad(translate(16, 16) * AffineTransform::rotationClockwise(45) * translate(-6, -6),
               Size(12, 12), Color4B(0, 255, 0, 255), 255);
    for (auto [x, y] : {std::pair{15, 15}, {16, 16}, {15, 16}, {16, 15}, {10, 15}, {21, 16}})
        EXPECT_TRUE(isPx(c.target(), x, y, {255, 0, 255, 0}));
    for (auto [x, y] : {std::pair{7, 7}, {24, 7}, {7, 24}, {24, 24}, {10, 10}})
        EXPECT_TRUE(isPx(c.target(), x, y, kClear));
    double area = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) area += at(c.target(), x, y).a / 255.0;
    EXPECT_NEAR(area, 144.0, 2.0);
    // Mostly outside (a corner at the centre, 60000 pixels a side, turned 10 degrees): only the
    // wedge inside is drawn, with no overflow from the far corners.
    c.clear(Color4B(0, 0, 0, 0));
    c.fillQuad(translate(16, 16) * AffineTransform::rotationClockwise(10), Size(60000, 60000),
               Color4B(0, 0, 255, 255), 255);
    EXPECT_TRUE(isPx(c.target(), 31, 31, {255, 0, 0, 255}));
    EXPECT_TRUE(isPx(c.target(), 30, 14, {255, 0, 0, 255}));
    EXPECT_TRUE(isPx(c.target(), 0, 31, kClear));
    EXPECT_TRUE(isPx(c.target(), 31, 0, kClear));
    EXPECT_TRUE(isPx(c.target(), 15, 15, kClear));
}

TEST_F(CompositorTest, DrawingMarksTheTargetChangedAndIsCounted) {
    RefPtr<Texture> target = Texture::createBlank(4, 4);
    RefPtr<Texture> white = solid(2, 2, Color4B(255, 255, 255, 255));
    Compositor c(*target);
    unsigned v0 = target->version();
    c.drawTexture(*white, translate(1, 1), {}, 255, Color3B::white());
    unsigned v1 = target->version();
    EXPECT_GT(v1, v0);
    c.fillQuad(translate(0, 0), Size(1, 1), Color4B(1, 1, 1, 255), 255);
    EXPECT_GT(target->version(), v1);
    EXPECT_EQ(c.drawCount(), 2u);
    // A target cannot be drawn into itself; that is reported once.
    c.drawTexture(*target, translate(0, 0), {}, 255, Color3B::white());
    c.drawTexture(*target, translate(0, 0), {}, 255, Color3B::white());
    EXPECT_EQ(c.drawCount(), 2u);
    EXPECT_EQ(logLines().size(), 1u);
}

// Draws wait in a queue and leave out what later opaque draws hide; the picture must be the one
// of each draw made as it comes. Frames repeat so that resting pictures get their resampled
// copies (with opaque bands), while others move, turn, change tint or share a texture.
TEST_F(CompositorTest, QueuedDrawsGiveThePictureOfDrawsMadeOneByOne) {
    struct Pictures {
        RefPtr<Texture> sky, building, house, ribbon, dot, tinted;
    };
    auto make = [] {
        Pictures p;
        Image sky(200, 150), building(280, 260), ribbon(300, 60);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                sky.setPixel(x, y, Color4B(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255));
        // Opaque inside a clear rim, with a half-clear window.
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 280; ++x) {
                bool rim = x < 20 || y < 20 || x >= 260 || y >= 240;
                bool window = x >= 100 && x < 140 && y >= 60 && y < 100;
                uint8_t a = rim ? 0 : window ? 128 : 255;
                building.setPixel(x, y, Color4B(uint8_t(x * 3), 90, uint8_t(y), a));
            }
        // Mostly clear, with two stripes.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x) {
                bool stripe = (y >= 10 && y < 14) || (x >= 200 && x < 230);
                ribbon.setPixel(x, y,
                                stripe ? Color4B(200, uint8_t(x), 40, 255) : Color4B(0, 0, 0, 0));
            }
        p.sky = Texture::createWithImage(sky);
        p.building = Texture::createWithImage(building);
        p.house = Texture::createWithImage(building);  // its own resampled copy
        p.ribbon = Texture::createWithImage(ribbon);
        p.dot = pattern(20, 20);
        p.tinted = pattern(16, 16);
        return p;
    };
    auto drawFrame = [](Compositor& c, Pictures& p, int frame, bool oneByOne) {
        auto settle = [&] {
            if (oneByOne) (void)c.target();
        };
        c.clearUnlessCovered(Color4B(0, 0, 0, 255));
        c.fillQuad(translate(0, 0), Size(300, 280), Color4B(10, 20, 30, 255), 200);
        settle();
        c.drawTexture(*p.sky, translate(-10, 0) * AffineTransform::scaling(1.5f, 1.5f), {}, 255,
                      Color3B::white());
        settle();
        c.drawTexture(*p.dot, translate(5.25f, 5) * AffineTransform::scaling(1.5f, 1.5f), {}, 255,
                      Color3B::white());
        settle();
        c.drawTexture(*p.ribbon,
                      translate(20, 150) * AffineTransform::rotationClockwise(10.f + frame) *
                          AffineTransform::scaling(1.2f, 1.2f),
                      {}, 255, Color3B::white());
        settle();
        c.setClip(50, 40, 200, 200);
        c.drawTexture(
            *p.building,
            translate(frame < 3 ? 7 : 7 + frame, 12.5f) * AffineTransform::scaling(1.05f, 1.05f),
            {}, 255, Color3B::white());
        settle();
        c.clearClip();
        c.drawTexture(*p.house, translate(120.5f, 100) * AffineTransform::scaling(0.9f, 0.9f), {},
                      255, Color3B::white());
        settle();
        // From the fourth frame the dot also rests elsewhere: its copy is made anew for that
        // place while the draw above still waits to lay the old one.
        if (frame >= 3) {
            c.drawTexture(*p.dot, translate(100.5f, 50.5f) * AffineTransform::scaling(1.5f, 1.5f),
                          {}, 128, Color3B::white());
            settle();
        }
        c.drawTexture(*p.sky, translate(150, 180) * AffineTransform::rotationClockwise(30), {}, 255,
                      Color3B::white());
        settle();
        // Tinted last: each flushes the queue, which would hide faults of the draws above.
        for (Color3B tint : {Color3B(255, 0, 0), Color3B(0, 255, 0)}) {
            c.drawTexture(*p.tinted,
                          translate(float(tint.r ? 30 : 60) + frame, 200.5f) *
                              AffineTransform::scaling(1.3f, 1.3f),
                          {}, 255, tint);
            settle();
        }
    };
    Pictures queued = make(), oneByOne = make();
    RefPtr<Texture> a = Texture::createBlank(300, 280), b = Texture::createBlank(300, 280);
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        {
            Compositor c(*a);
            drawFrame(c, queued, frame, false);
        }
        {
            Compositor c(*b);
            drawFrame(c, oneByOne, frame, true);
        }
        int differing = 0;
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 300; ++x) differing += raw(*a, x, y) != raw(*b, x, y);
        ASSERT_EQ(differing, 0);
    }
}
