// The painting engine against a plain reference: the rules for queueing brushes and applying
// them, written out pixel by pixel in queue order with the single-precision blend, and the texture
// as every canvas pixel premultiplied. The engine merges areas row by row, skips the work of areas
// that reach nothing, writes the texels itself and uses vector code; none of that may change a
// byte of the canvas or of the texture drawn on screen.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/render/PixelMath.h"
#include "game/painting/PaintFixture.h"

using namespace painttest;

namespace {

// ---------------------------------------------------------------- the reference

int trunc32(float v) {
    return static_cast<int>(std::trunc(v));
}

// trunc(t x 0.6 + s x 0.4) in single precision, each product rounded on its own.
uint8_t referenceBlend(uint8_t t, uint8_t s) {
    volatile float keep = static_cast<float>(t) * 0.6f;
    volatile float take = static_cast<float>(s) * 0.4f;
    return static_cast<uint8_t>(static_cast<int>(keep + take));
}

// Every area in queue order, every pixel of it on its own.
void referenceApply(Image& target, const Image& source, const std::vector<DrawRect>& rects, int r,
                    bool blend) {
    const int w = target.width(), h = target.height();
    for (const DrawRect& area : rects)
        // (The loops start and stop at the picture: the pixels beyond are skipped anyway.)
        for (long long j = std::max<long long>(area.minX, -1);
             j <= std::min<long long>(area.maxX, w); ++j)
            for (long long k = std::max<long long>(area.minY, -1);
                 k <= std::min<long long>(area.maxY, h + 1); ++k) {
                if (j < 0 || j >= w || k < 0 || k > h) continue;
                if (area.isRound) {
                    const long long dx = j - (area.maxX - r), dy = k - (area.maxY - r);
                    if (dx * dx + dy * dy > static_cast<long long>(r) * r) continue;
                }
                const long long offset = 4 * (j + static_cast<long long>(w) * (h - k));
                if (offset >= static_cast<long long>(w) * h * 4) continue;
                // A source of another size lends only the pixels both pictures have.
                const int x = static_cast<int>(j), row = static_cast<int>(h - k);
                if (x >= source.width() || row >= source.height()) continue;
                uint8_t* t = target.pixel(x, row);
                const uint8_t* s = source.pixel(x, row);
                for (int b = 0; b < 4; ++b) t[b] = blend ? referenceBlend(t[b], s[b]) : s[b];
            }
}

DrawRect referenceDisc(Vec2 p, int r) {
    const float fr = static_cast<float>(r);
    return {trunc32(p.x - fr), trunc32(p.x + fr), trunc32(p.y - fr), trunc32(p.y + fr), true};
}

// The line-fill brushes from a to b, every step of them.
void referenceLineFill(Vec2 a, Vec2 b, int r, std::vector<DrawRect>& rects) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const int ax = std::abs(trunc32(dx)), ay = std::abs(trunc32(dy));
    const float slope = dy / dx, fr = static_cast<float>(r);
    auto band = [&](float x, float y, float hx, float hy) {
        rects.push_back(
            {trunc32(x - hx), trunc32(x + hx), trunc32(y - hy), trunc32(y + hy), false});
    };
    if (ax > ay) {
        for (int i = 0; i < ax; ++i) {
            const float s = static_cast<float>(dx > 0 ? i : -i);
            band(a.x + s, a.y + s * slope, 5.f, fr);
        }
    } else {
        for (int i = 0; i < ay; ++i) {
            const float s = static_cast<float>(dy > 0 ? i : -i);
            band(a.x + s / slope, a.y + s, fr, 5.f);
        }
    }
}

// round(c x a / 255), written differently from the engine's.
uint32_t referenceTexel(const uint8_t* p) {
    auto mul = [](uint32_t c, uint32_t a) { return (2 * c * a + 255) / 510; };
    const uint32_t a = p[3];
    return (a << 24) | (mul(p[0], a) << 16) | (mul(p[1], a) << 8) | mul(p[2], a);
}

// Where the texture differs from the picture premultiplied, or empty.
std::string texelsDiffer(const engine::Texture& texture, const Image& picture) {
    if (texture.width() != picture.width() || texture.height() != picture.height())
        return "the texture is another size";
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (texel(texture, x, y) != referenceTexel(picture.pixel(x, y)))
                return "texel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

std::string pixelsDiffer(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return "another size";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 4) != 0) {
                const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b) +
                       " " + std::to_string(p.a) + ", the rules give " + std::to_string(q.r) + " " +
                       std::to_string(q.g) + " " + std::to_string(q.b) + " " + std::to_string(q.a);
            }
    return {};
}

// Runs the widest kernels the processor has (AVX2, NEON), or the narrower ones of processors
// without them (SSE2 on x86-64, scalar on ARM), until it goes.
class VectorUnit {
  public:
    explicit VectorUnit(bool widest) { allow(widest); }
    ~VectorUnit() { allow(true); }

  private:
    static void allow(bool widest) {
        engine::allowAvx2(widest);
        drawpixels::allowNeon(widest);
    }
};

// ---------------------------------------------------------------- strokes through the manager

struct StrokeCase {
    const char* name;
    int width, height;              // the canvas
    int sourceWidth, sourceHeight;  // the source
    DRAWTYPE type;
    int radius;
    bool lineFill;
    std::vector<Vec2> points;  // a begin, then moves
};

void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

// Moves of `step` px from `from`, n of them, drifting `drift` px in y each.
std::vector<Vec2> along(Vec2 from, float step, int n, float drift = 0.f) {
    std::vector<Vec2> points;
    for (int i = 0; i <= n; ++i)
        points.push_back(
            {from.x + step * static_cast<float>(i), from.y + drift * static_cast<float>(i)});
    return points;
}

const StrokeCase kStrokeCases[] = {
    // The make-up tools' radii at a steady pace and as a swipe, with line fill.
    {"eyeliner r10 steady", 140, 60, 140, 60, DRAWTYPE_COPY, 10, true,
     along({3.f, 30.f}, 12.f, 11)},
    {"eyeliner r10 swipe", 300, 60, 300, 60, DRAWTYPE_COPY, 10, true,
     along({2.f, 30.5f}, 100.f, 3)},
    {"lipstick r15 wavy",
     130,
     80,
     130,
     80,
     DRAWTYPE_COPY,
     15,
     true,
     {{10.f, 40.f}, {22.5f, 47.25f}, {35.f, 33.f}, {47.f, 52.f}, {60.f, 30.f}, {100.f, 61.f}}},
    {"eye shadow r20 back and forth",
     200,
     100,
     200,
     100,
     DRAWTYPE_COPY,
     20,
     true,
     {{30.f, 50.f}, {42.f, 50.f}, {54.f, 51.f}, {42.f, 52.f}, {30.f, 49.f}, {150.f, 60.f}}},
    {"blush r30 swipe", 380, 120, 380, 120, DRAWTYPE_COPY, 30, true,
     along({2.f, 60.f}, 100.f, 3, 3.f)},
    {"mask r20 down the face",
     120,
     160,
     120,
     160,
     DRAWTYPE_COPY,
     20,
     true,
     {{60.f, 150.f}, {61.f, 110.f}, {58.f, 70.f}, {70.f, 30.f}, {40.f, 2.f}}},
    // Steep moves: filled along y, the band r wide; a step of more than a pixel in x leaves
    // gaps in a thin band, so the band is not one chain.
    {"steep r0",
     60,
     60,
     60,
     60,
     DRAWTYPE_COPY,
     0,
     true,
     {{5.f, 5.f}, {10.9f, 10.1f}, {30.f, 29.5f}, {30.f, 55.f}, {50.f, 20.f}}},
    {"steep r1",
     60,
     60,
     60,
     60,
     DRAWTYPE_COPY,
     1,
     true,
     {{5.f, 5.f}, {10.9f, 10.1f}, {16.95f, 15.05f}, {20.f, 50.f}}},
    {"vertical r5 up and down",
     40,
     90,
     40,
     90,
     DRAWTYPE_COPY,
     5,
     true,
     {{20.f, 5.f}, {20.f, 80.5f}, {20.f, 10.f}, {21.f, 85.f}}},
    {"sub-pixel moves",
     40,
     40,
     40,
     40,
     DRAWTYPE_COPY,
     6,
     true,
     {{20.2f, 20.2f}, {20.9f, 20.7f}, {21.3f, 20.1f}, {20.4f, 21.8f}}},
    // Canvas edges: off each side, across corners, node row 0 and the top row.
    {"edges r8",
     50,
     40,
     50,
     40,
     DRAWTYPE_COPY,
     8,
     true,
     {{-6.f, 20.f},
      {3.f, -4.f},
      {49.f, 0.f},
      {60.f, 45.f},
      {0.f, 40.f},
      {-30.f, -30.f},
      {25.f, 41.f},
      {-3.5f, 20.f},
      {52.f, 39.9f}}},
    {"edges without fill",
     50,
     40,
     50,
     40,
     DRAWTYPE_COPY,
     8,
     false,
     {{-6.f, 20.f}, {3.f, -4.f}, {49.f, 0.f}, {60.f, 45.f}, {0.f, 40.f}, {25.f, 41.f}}},
    {"radius larger than the canvas",
     30,
     20,
     30,
     20,
     DRAWTYPE_COPY,
     40,
     true,
     {{15.f, 10.f}, {16.f, 11.f}}},
    // The shower: blend, one disc a move; and blend with fill, where areas overlap.
    {"shower r30",
     200,
     150,
     200,
     150,
     DRAWTYPE_BLEND,
     30,
     false,
     {{40.f, 75.f}, {52.f, 75.f}, {64.f, 76.f}, {64.f, 76.f}, {164.f, 80.f}, {199.f, 149.f}}},
    {"blend with fill",
     120,
     60,
     120,
     60,
     DRAWTYPE_BLEND,
     7,
     true,
     {{10.f, 30.f}, {22.f, 31.f}, {50.f, 28.f}, {51.f, 40.f}, {-5.f, 2.f}}},
    {"layer with fill",
     100,
     70,
     100,
     70,
     DRAWTYPE_LAYER,
     9,
     true,
     {{10.f, 10.f}, {40.f, 25.f}, {45.f, 69.f}, {99.f, 70.f}}},
    // A source of another size lends only the pixels both have.
    {"smaller source, copy",
     80,
     60,
     50,
     35,
     DRAWTYPE_COPY,
     12,
     true,
     {{10.f, 50.f}, {70.f, 10.f}, {40.f, 40.f}}},
    {"smaller source, blend",
     80,
     60,
     50,
     35,
     DRAWTYPE_BLEND,
     12,
     false,
     {{10.f, 50.f}, {45.f, 30.f}, {40.f, 40.f}}},
};

class ReferenceStrokeTest : public PaintTest, public ::testing::WithParamInterface<StrokeCase> {
  protected:
    // Two strokes of the case on a fresh canvas, checked after every event against the rules.
    void strokeTwice(const StrokeCase& c);
};

TEST_P(ReferenceStrokeTest, CanvasAndTextureAreWhatTheRulesGiveAfterEveryEvent) {
    for (const bool widest : {true, false}) {
        SCOPED_TRACE(widest ? "widest vector unit" : "narrower unit");
        VectorUnit unit(widest);
        manager()->clearRegistry();
        strokeTwice(GetParam());
        if (HasFatalFailure()) return;
    }
}

void ReferenceStrokeTest::strokeTwice(const StrokeCase& c) {
    // Partly transparent pictures, so that the texture's premultiplied colour is tested too.
    writePicture("canvas.png", pattern(c.width, c.height, 5));
    writePicture("colour.png", pattern(c.sourceWidth, c.sourceHeight, 77));
    const Image file = pattern(c.width, c.height, 5);
    const Image source = pattern(c.sourceWidth, c.sourceHeight, 77);
    const bool blend = c.type == DRAWTYPE_BLEND;
    engine::Sprite* sprite = spriteFor("canvas.png");

    // Two strokes, the second over the paint of the first.
    Image canvas = file;
    for (int strokeNumber = 0; strokeNumber < 2; ++strokeNumber) {
        manager()->setDrawImage(sprite, "canvas.png", "colour.png", c.type, c.radius, c.lineFill);
        Image painted = c.type == DRAWTYPE_LAYER ? file : canvas;
        Vec2 last{};
        for (size_t i = 0; i < c.points.size(); ++i) {
            const Vec2 p = c.points[i] + Vec2(0.f, static_cast<float>(strokeNumber) * 3.f);
            std::vector<DrawRect> queue{referenceDisc(p, c.radius)};
            if (i == 0)
                manager()->onBeganTouch(p);
            else {
                if (c.lineFill) referenceLineFill(last, p, c.radius, queue);
                manager()->onMovedTouch(p);
            }
            last = p;
            referenceApply(painted, source, queue, c.radius, blend);
            ASSERT_EQ(pixelsDiffer(*manager()->getTargetImage(), painted), "")
                << "stroke " << strokeNumber << ", event " << i;
            ASSERT_EQ(texelsDiffer(*manager()->getTargetSprite()->getTexture(), painted), "")
                << "stroke " << strokeNumber << ", event " << i;
        }
        manager()->onEndTouch();
        if (c.type == DRAWTYPE_LAYER) {
            // Laid over with the stroke's alpha, picture row 0 left alone.
            for (int k = 0; k < c.height; ++k) {
                const int row = c.height - k;
                if (row >= c.height) continue;
                for (int x = 0; x < c.width; ++x) {
                    uint8_t* to = canvas.pixel(x, row);
                    const uint8_t* from = painted.pixel(x, row);
                    const uint32_t a = from[3];
                    for (int b = 0; b < 3; ++b)
                        to[b] = static_cast<uint8_t>(((255 - a) * to[b] + a * from[b]) / 255);
                    to[3] = static_cast<uint8_t>((a * a + (255 - a) * to[3]) / 255);
                }
            }
        } else {
            canvas = painted;
        }
        ASSERT_EQ(pixelsDiffer(this->canvas("canvas.png"), canvas), "")
            << "stroke " << strokeNumber;
        ASSERT_EQ(texelsDiffer(*sprite->getTexture(), canvas), "") << "stroke " << strokeNumber;
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, ReferenceStrokeTest, ::testing::ValuesIn(kStrokeCases),
                         [](const auto& info) { return testName(info.param.name); });

// ---------------------------------------------------------------- any queue at all

std::string describe(const std::vector<DrawRect>& queue) {
    std::string text;
    for (const DrawRect& a : queue)
        text += " {" + std::to_string(a.minX) + ", " + std::to_string(a.maxX) + ", " +
                std::to_string(a.minY) + ", " + std::to_string(a.maxY) +
                (a.isRound ? ", disc}" : "}");
    return text;
}

// Queues no stroke makes: chains with jumps and turns, empty and inverted areas, far-off areas,
// discs of the wrong radius, long queues. Straight into the pixel functions, with and without a
// texture to keep in step.
class AnyQueueTest : public ::testing::TestWithParam<bool> {};

TEST_P(AnyQueueTest, GivesWhatTheRulesGive) {
    VectorUnit unit(GetParam());
    std::mt19937 random(20260);
    auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const int kQueues = 3000;
    for (int q = 0; q < kQueues; ++q) {
        const int w = between(1, 45), h = between(1, 40);
        const int sw = between(0, 3) == 0 ? between(1, 50) : w;
        const int sh = between(0, 3) == 0 ? between(1, 45) : h;
        const int r = between(0, 12);
        const bool blend = between(0, 2) == 0;
        const bool shown = between(0, 3) != 0;
        Image target = pattern(w, h, q), source = pattern(sw, sh, q * 7 + 1);
        std::vector<DrawRect> queue;
        const int areas = between(1, 30);
        int x = between(-15, w + 15), y = between(-15, h + 15);
        for (int a = 0; a < areas; ++a) {
            switch (between(0, 5)) {
                case 0: {  // a disc, most often of the stroke's radius
                    const int rr = between(0, 4) == 0 ? between(0, 12) : r;
                    const int cx = between(-10, w + 10), cy = between(-10, h + 10);
                    queue.push_back({cx - rr + between(-1, 0), cx + rr, cy - rr + between(-1, 0),
                                     cy + rr, true});
                    break;
                }
                case 1:
                case 2: {  // a run of neighbouring bands, as line fill makes, with odd steps
                    const int hx = between(0, 6), hy = between(0, 6);
                    const int n = between(1, 40), sx = between(-2, 2), sy = between(-1, 1);
                    for (int i = 0; i < n; ++i) {
                        x += between(0, 6) == 0 ? between(-3, 3) : sx;
                        y += between(0, 8) == 0 ? between(-2, 2) : sy;
                        queue.push_back({x - hx, x + hx, y - hy, y + hy, false});
                    }
                    break;
                }
                case 3: {  // any rectangle, maybe inverted (covering nothing)
                    const int x0 = between(-20, w + 20), y0 = between(-20, h + 20);
                    queue.push_back({x0, x0 + between(-3, 30), y0, y0 + between(-3, 30), false});
                    break;
                }
                case 4:  // far away
                    queue.push_back({between(-100000, 100000), between(-100000, 100000), -5000000,
                                     -4000000, between(0, 1) == 1});
                    break;
                default:  // the whole picture and more
                    queue.push_back({-3, w + 3, -3, h + 3, false});
                    break;
            }
        }

        Image expected = target;
        referenceApply(expected, source, queue, r, blend);
        engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(target);
        drawpixels::ShownTexels texels;
        texels.texture = texture.get();
        DrawImageBox changed;
        const bool any =
            drawpixels::applyRects(target, source, queue, r,
                                   blend ? drawpixels::Transfer::Blend : drawpixels::Transfer::Copy,
                                   changed, shown ? &texels : nullptr);
        ASSERT_EQ(pixelsDiffer(target, expected), "") << "queue " << q << ":" << describe(queue);
        ASSERT_EQ(any, pixelsDiffer(target, pattern(w, h, q)) != "") << "queue " << q;
        if (shown) {
            ASSERT_EQ(texels.written, any) << "queue " << q;
            ASSERT_EQ(texelsDiffer(*texture, target), "") << "queue " << q;
        } else {
            // Every changed pixel lies in the changed box.
            const Image before = pattern(w, h, q);
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    if (std::memcmp(before.pixel(col, row), target.pixel(col, row), 4) != 0) {
                        ASSERT_TRUE(col >= changed.x0 && col <= changed.x1 && row >= changed.y0 &&
                                    row <= changed.y1)
                            << "queue " << q << ", pixel " << col << ", " << row;
                    }
        }
        engine::AutoreleasePool::drain();
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, AnyQueueTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WidestVectorUnit" : "NarrowerUnit";
});

}  // namespace
