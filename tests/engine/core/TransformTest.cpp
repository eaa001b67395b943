/*
 * Checks the 2D transform and rectangle arithmetic on points small enough to work out by hand:
 * direction of rotation, order of a product, inverse, bounds, and edge handling.
 */
#include <gtest/gtest.h>

#include "engine/core/AffineTransform.h"

using namespace engine;

namespace {
// Rotations go through sines and cosines in float, so results are compared within a tolerance.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}
}  // namespace

TEST(AffineTransform, ClockwiseRotationTurnsUpIntoRightInAYUpSpace) {
    expectNear(AffineTransform::rotationClockwise(90).apply(Vec2(0, 1)), Vec2(1, 0));
    expectNear(AffineTransform::rotationClockwise(-90).apply(Vec2(0, 1)), Vec2(-1, 0));
}

TEST(AffineTransform, ProductAppliesTheRightHandSideFirst) {
    // (1, 1) is scaled to (2, 3) and then moved to (12, 3). The other order would give (22, 3).
    AffineTransform t = AffineTransform::translation(10, 0) * AffineTransform::scaling(2, 3);
    expectNear(t.apply(Vec2(1, 1)), Vec2(12, 3));
}

TEST(AffineTransform, InverseUndoesAnyNonDegenerateTransform) {
    // The negative factor adds a mirroring, so the inverse is tested with a negative determinant
    // too.
    AffineTransform t = AffineTransform::translation(5, -7) * AffineTransform::rotationClockwise(33) *
                        AffineTransform::scaling(-2, 0.5f);
    for (Vec2 p : {Vec2(0, 0), Vec2(3, 4), Vec2(-100, 250)}) expectNear(t.inverted().apply(t.apply(p)), p);
}

TEST(AffineTransform, RectangleBoundsOfARotatedRectangle) {
    Rect r = AffineTransform::rotationClockwise(45).apply(Rect(0, 0, 10, 10));
    // The diagonal of the square: 10 * sqrt(2) = 14.1421.
    EXPECT_NEAR(r.size.width, 14.1421f, 1e-3f);
    EXPECT_NEAR(r.size.height, 14.1421f, 1e-3f);
}

TEST(RectTest, EdgesCountAsInsideAndEmptyRectsHoldOnlyTheirOrigin) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 20)));
    // The far corner is 10 + 30 = 40 and 20 + 40 = 60, and still counts as inside.
    EXPECT_TRUE(r.containsPoint(Vec2(40, 60)));
    EXPECT_FALSE(r.containsPoint(Vec2(40.01f, 60)));
    Rect empty(5, 5, 0, 0);
    EXPECT_TRUE(empty.containsPoint(Vec2(5, 5)));
    EXPECT_FALSE(empty.containsPoint(Vec2(5, 5.5f)));
}
