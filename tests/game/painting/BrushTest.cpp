// Where the brush paints: the disc, the line fill between moves, and the picture's border.
// Canvases start transparent and the source is opaque red, so every changed pixel was painted.
#include <algorithm>
#include <cctype>
#include <limits>

#include "game/painting/PaintFixture.h"

using namespace painttest;

namespace {

const Color4B kBlank(0, 0, 0, 0);
const Color4B kRed(255, 0, 0, 255);

class BrushTest : public PaintTest {
  protected:
    // Paints on a fresh w x h canvas and returns the painted pixels in node coordinates.
    std::vector<NodePixel> paint(int w, int h, int radius, bool lineFill,
                                 const std::vector<Vec2>& points) {
        writePicture("blank.png", w, h, kBlank);
        writePicture("red.png", w, h, kRed);
        engine::Sprite* sprite = spriteFor("blank.png");
        stroke(sprite, "blank.png", "red.png", DRAWTYPE_COPY, radius, lineFill, points);
        for (NodePixel p : changedPixels(canvas("blank.png"), kBlank))
            EXPECT_EQ(nodePixel(canvas("blank.png"), p.x, p.k), kRed) << p.x << ", " << p.k;
        return changedPixels(canvas("blank.png"), kBlank);
    }
};

bool contains(const std::vector<NodePixel>& pixels, int x, int k) {
    return std::find(pixels.begin(), pixels.end(), NodePixel{x, k}) != pixels.end();
}

// ---------------------------------------------------------------- one disc

struct DiscCase {
    const char* name;
    Vec2 point;
    int radius;
    int centreX,
        centreY;   // the circle's centre: the brush point's coordinates plus r, truncated, minus r
    size_t count;  // lattice points within the circle that lie on the picture
};

void PrintTo(const DiscCase& c, std::ostream* os) {
    *os << c.name;
}

// Lattice points within a circle of radius r: 1, 81 for r = 5, 317 for r = 10.
const DiscCase kDiscCases[] = {
    {"whole point", {20.f, 20.f}, 5, 20, 20, 81},
    {"fractions truncate", {20.7f, 20.9f}, 5, 20, 20, 81},
    {"radius 10", {20.f, 20.f}, 10, 20, 20, 317},
    {"radius 0 paints one pixel", {20.5f, 20.5f}, 0, 20, 20, 1},
    // x + r = -0.5 truncates toward zero, to 0: the circle's centre is at x = -3 and only its
    // rightmost pixel lies on the picture (rounding down would have painted nothing).
    {"toward zero left of the picture", {-3.5f, 20.f}, 3, -3, 20, 1},
};

class DiscTest : public BrushTest, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(DiscTest, BeginAndEndAtOnePointPaintsOneDisc) {
    const DiscCase& c = GetParam();
    // A move to the very same point adds nothing: the disc is painted again, no line fill.
    std::vector<NodePixel> painted = paint(40, 40, c.radius, true, {c.point, c.point});
    EXPECT_EQ(painted.size(), c.count);
    for (NodePixel p : painted) {
        const int dx = p.x - c.centreX, dy = p.k - c.centreY;
        EXPECT_LE(dx * dx + dy * dy, c.radius * c.radius) << p.x << ", " << p.k;
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, DiscTest, ::testing::ValuesIn(kDiscCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(BrushTest, DiscEdgeOfRadiusFive) {
    std::vector<NodePixel> painted = paint(40, 40, 5, false, {{20.f, 20.f}});
    EXPECT_TRUE(contains(painted, 25, 20));   // 5 right
    EXPECT_FALSE(contains(painted, 26, 20));  // 6 right
    EXPECT_TRUE(contains(painted, 23, 24));   // 3, 4: 9 + 16 = 25
    EXPECT_FALSE(contains(painted, 24, 24));  // 4, 4: 32 > 25
    EXPECT_TRUE(contains(painted, 20, 15));
    EXPECT_FALSE(contains(painted, 20, 14));
}

// ---------------------------------------------------------------- line fill

struct LineCase {
    const char* name;
    Vec2 from, to;
    bool lineFill;
    size_t count;
    // When set, this column range and row range is painted in full.
    int bandX0, bandX1, bandY0, bandY1;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// Radius 5 on a 160 x 100 canvas.
const LineCase kLineCases[] = {
    // Steps x = 20 .. 119 each paint columns x - 5 .. x + 5 and rows 25 .. 35: columns 15 .. 124
    // in full (110 x 11), and the end disc adds its rightmost pixel (125, 30).
    {"100 px right, fill on", {20.f, 30.f}, {120.f, 30.f}, true, 110 * 11 + 1, 15, 124, 25, 35},
    // Steps x = 120 .. 21: columns 16 .. 125, and the end disc adds (15, 30).
    {"100 px left, fill on", {120.f, 30.f}, {20.f, 30.f}, true, 110 * 11 + 1, 16, 125, 25, 35},
    {"100 px right, fill off", {20.f, 30.f}, {120.f, 30.f}, false, 2 * 81, 0, -1, 0, -1},
    // dx = 0: the steps keep x at 30, y = 20 .. 79, rows y - 5 .. y + 5; the end disc sits at
    // y = 80 (85.5 truncated, minus 5) and adds its top pixel (30, 85).
    {"vertical up", {30.f, 20.f}, {30.f, 80.5f}, true, 70 * 11 + 1, 25, 35, 15, 84},
    {"vertical down", {30.f, 80.f}, {30.f, 20.f}, true, 70 * 11 + 1, 25, 35, 16, 85},
    // Less than a pixel in both axes: no fill brush (one at the start would be an 11 x 11 square).
    {"sub-pixel move", {30.2f, 30.2f}, {30.9f, 30.7f}, true, 81, 0, -1, 0, -1},
};

class LineFillTest : public BrushTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineFillTest, PaintsTheBandBetweenTwoPoints) {
    const LineCase& c = GetParam();
    std::vector<NodePixel> painted = paint(160, 100, 5, c.lineFill, {c.from, c.to});
    EXPECT_EQ(painted.size(), c.count);
    for (int x = c.bandX0; x <= c.bandX1; ++x)
        for (int k = c.bandY0; k <= c.bandY1; ++k)
            EXPECT_TRUE(contains(painted, x, k)) << x << ", " << k;
    if (!c.lineFill) {
        EXPECT_FALSE(contains(painted, 70, 30)) << "the gap between the discs was painted";
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, LineFillTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return testName(info.param.name); });

struct SlantCase {
    const char* name;
    Vec2 from, to;
    int radius;
    int column;
    int lowRow, highRow;  // the painted rows of that column
};

void PrintTo(const SlantCase& c, std::ostream* os) {
    *os << c.name;
}

const SlantCase kSlantCases[] = {
    // Mostly horizontal, slope 0.2: steps i = 0 .. 49 at (20 + i, 20 + 0.2 i), columns x +- 5,
    // rows y +- 3. Column 45 is reached by i = 20 .. 30: rows 21 .. 23 + 6.
    {"shallow", {20.f, 20.f}, {70.f, 30.f}, 3, 45, 21, 29},
    // A diagonal counts as vertical: steps at (20 + s, 20 + s), columns x +- 3, rows y +- 5.
    // Column 40 is reached by s = 17 .. 23: rows 15 + 17 .. 25 + 23.
    {"diagonal", {20.f, 20.f}, {60.f, 60.f}, 3, 40, 32, 48},
};

class SlantTest : public BrushTest, public ::testing::WithParamInterface<SlantCase> {};

TEST_P(SlantTest, BandFollowsThePath) {
    const SlantCase& c = GetParam();
    std::vector<NodePixel> painted = paint(100, 100, c.radius, true, {c.from, c.to});
    int low = 1000, high = -1000;
    for (NodePixel p : painted)
        if (p.x == c.column) {
            low = std::min(low, p.k);
            high = std::max(high, p.k);
        }
    EXPECT_EQ(low, c.lowRow);
    EXPECT_EQ(high, c.highRow);
    for (int k = c.lowRow; k <= c.highRow; ++k) EXPECT_TRUE(contains(painted, c.column, k)) << k;
}

INSTANTIATE_TEST_SUITE_P(Painting, SlantTest, ::testing::ValuesIn(kSlantCases),
                         [](const auto& info) { return testName(info.param.name); });

// ---------------------------------------------------------------- the border

struct BorderCase {
    const char* name;
    Vec2 point;
    size_t count;
};

void PrintTo(const BorderCase& c, std::ostream* os) {
    *os << c.name;
}

// Radius 5 on a 20 x 20 canvas. Half widths of the disc's rows for |dy| = 0 .. 5: 5, 4, 4, 4, 3, 0.
const BorderCase kBorderCases[] = {
    {"left edge", {0.f, 10.f}, 46},    // columns dx = 0 .. w: 6 + 2 x (5 + 5 + 5) + 2 x 4 + 2 x 1
    {"right edge", {19.f, 10.f}, 46},  // the same, mirrored
    {"top edge", {10.f, 20.f}, 46},    // node row 20 is picture row 0; rows 21 .. 25 are off
    {"bottom edge", {10.f, 0.f}, 35},  // node row 0 is off too: rows 1 .. 5 give 9 + 9 + 9 + 7 + 1
    {"corner", {0.f, 0.f}, 20},        // dx >= 0, dy >= 1: 5 + 5 + 5 + 4 + 1
    {"far outside", {-100.f, -100.f}, 0},
};

class BorderTest : public BrushTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderTest, OnlyPixelsOfThePictureChange) {
    const BorderCase& c = GetParam();
    std::vector<NodePixel> painted = paint(20, 20, 5, true, {c.point});
    EXPECT_EQ(painted.size(), c.count);
    for (NodePixel p : painted) {
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 20);
        EXPECT_GE(p.k, 1);
        EXPECT_LE(p.k, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, BorderTest, ::testing::ValuesIn(kBorderCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(BrushTest, AbsurdPointsPaintNothingAndDoNotHang) {
    // A conversion through a sprite scaled to nothing gives points like these.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<NodePixel> painted = paint(
        20, 20, 5, true, {{10.f, 10.f}, {nan, 3.f}, {inf, -inf}, {1e30f, 10.f}, {-1e30f, 10.f}});
    // Only two brushes reach the picture: the first disc, and the band of the last move, which
    // crosses the whole picture along row 10 (rows 5 .. 15) and covers the disc.
    EXPECT_EQ(painted.size(), 20u * 11u);
    EXPECT_TRUE(contains(painted, 0, 5));
    EXPECT_TRUE(contains(painted, 19, 15));
    EXPECT_FALSE(contains(painted, 10, 16));
}

}  // namespace
