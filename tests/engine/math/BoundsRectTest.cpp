/*
 * Checks a 3D box and a 2D rectangle, whose edge rules differ: the box includes its faces and
 * intersects a box it merely touches, while the rectangle includes only its min edges and does not
 * overlap one it touches. The box is built from centre and full size, the rectangle from min
 * corner and size. Some tests change one object step by step, so their expectations depend on call
 * order.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/MathTestUtil.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(BoundsTest, CenterSizeMinMax) {
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.extents, Vector3(2, 1, 1));
    // Each extent grows by half the amount: size (4, 2, 2) becomes (6, 4, 4).
    b.Expand(2.0f);  // size grows by the amount
    EXPECT_EQ(b.size(), Vector3(6, 4, 4));
}

TEST(BoundsTest, EncapsulateGrowsToCoverPointsAndBoxes) {
    // A zero-size box still covers its centre, so the origin stays inside through all the growth
    // below.
    Bounds b(Vector3::zero(), Vector3::zero());
    struct Case {
        Vector3 point, expectedMin, expectedMax;
    };
    // The rows build on one another because b is not reset: the min y of -2 set by the second row
    // persists in the later ones.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {{0, -2, 0}, {0, -2, 0}, {1, 0, 0}},
        {{0.5f, -1, 0}, {0, -2, 0}, {1, 0, 0}},  // inside: no change
        {{-3, 4, 5}, {-3, -2, 0}, {1, 4, 5}},
    };
    for (const Case& c : cases) {
        b.Encapsulate(c.point);
        EXPECT_EQ(b.min(), c.expectedMin) << c.point;
        EXPECT_EQ(b.max(), c.expectedMax) << c.point;
        EXPECT_TRUE(b.Contains(c.point));
    }
    // The added box spans 9 to 11 in x and -1 to 1 in y and z, so only max x and min z change.
    b.Encapsulate(Bounds(Vector3(10, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.max(), Vector3(11, 4, 5));
    EXPECT_EQ(b.min(), Vector3(-3, -2, -1));
}

TEST(BoundsTest, ContainsIntersectsAndDistance) {
    const Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));  // faces included
    EXPECT_TRUE(b.Contains(Vector3(0, 0, 0)));
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f))));  // nested
    EXPECT_EQ(b.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
    // The nearest point is (1, 1, 0), so the gaps are 3 in x and 4 in y.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
    EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
}

TEST(RectTest, EdgesAndDerivedValues) {
    Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.center(), Vector2(3, 5));
    EXPECT_EQ(r.position(), Vector2(1, 2));
    EXPECT_EQ(r.size(), Vector2(4, 6));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
    r.SetXMin(0);  // keeps xMax
    EXPECT_EQ(r, Rect(0, 2, 5, 6));
    // Moving the centre keeps the size, so the min corner becomes (0 - 5 / 2, 0 - 6 / 2).
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-2.5f, -3, 5, 6));
}

TEST(RectTest, ContainsIncludesMinEdgeOnly) {
    // With the max edges left out, rectangles placed side by side never both contain a point on
    // their shared edge.
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{5, 2.5f}, true}, {{10, 2}, false}, {{3, 5}, false}, {{-0.01f, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    // Covers 0 to 10 by 0 to 5, but measured from the far corner with negative sizes. Only the
    // extra true argument makes such a rectangle contain points.
    const Rect inverted(10, 5, -10, -5);
    EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
    EXPECT_TRUE(inverted.Contains(Vector2(5, 2), true));
}

TEST(RectTest, OverlapsAndNormalizedPoints) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edges do not overlap
    EXPECT_FALSE(r.Overlaps(Rect(15, 15, -10, -10)));
    EXPECT_TRUE(r.Overlaps(Rect(15, 15, -10, -10), true));
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.25f, 1)), Vector2(2.5f, 10));
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(2, -1)), Vector2(10, 0));  // clamped
    // The raw y is 20 / 10 = 2, clamped to 1.
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(5, 20)), Vector2(0.5f, 1));
}

}  // namespace
}  // namespace engine
