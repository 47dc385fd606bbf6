/*
 * Checks Vector2, Vector3 and Vector4 on small inputs with results worked out by hand. EXPECT_EQ
 * on vectors goes through their approximate operator==, so it forgives tiny rounding errors, while
 * Near is used where a result needs a looser or explicit tolerance. Angles are in degrees except
 * in RotateTowards, which takes radians. Zero vectors recur as inputs because they have no
 * direction, and each function needs a defined answer for them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

using mathtest::Near;

TEST(VectorTest, BasisFollowsLeftHandedConvention) {
    // Left-handed, +Y up, +Z forward: right x up = forward.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    // The cross product keeps its sign when the three axes are cycled, so these two lines follow
    // from the first.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    EXPECT_EQ(Vector3::back(), -Vector3::forward());
    EXPECT_EQ(Vector3::left(), -Vector3::right());
    EXPECT_EQ(Vector3::down(), -Vector3::up());
}

TEST(VectorTest, ArithmeticAndIndexing) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1.0f, 1.5f));
    // The static Scale returns a new vector and leaves v alone; the member Scale below changes v
    // itself.
    EXPECT_EQ(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(2, 0, -3));
    v.Scale(Vector3(1, 2, 3));
    EXPECT_EQ(v, Vector3(1, 4, 9));
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    // The limit follows the number of components, so 2 is already too far for Vector2.
    EXPECT_THROW(Vector2()[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
    EXPECT_EQ(Vector4(1, 2, 3, 4)[3], 4.0f);
}

TEST(VectorTest, EqualityIsApproximate) {
    // A difference of about 1e-6 counts as equal and one of 1e-4 does not, so the threshold must
    // stay between them.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000001f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.0001f, 2, 3));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2.000001f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001f));
}

TEST(VectorTest, NormalizeTreatsTinyVectorsAsZero) {
    EXPECT_EQ(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
    EXPECT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    EXPECT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25.0f);
    // A vector this short gives zero, not the unit vector (1, 0, 0), so callers must not count on
    // length 1.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    Vector3 v(0, 0, -2);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_EQ(Vector2::Normalize(Vector2(0, 5)), Vector2::up());
    EXPECT_EQ(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1));
}

TEST(VectorTest, AnglesAreInDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    // A zero vector has no angle to anything; the answer is 0 instead of a NaN from dividing by
    // its length.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2(1, 1)), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);  // counter-clockwise
    // In 2D counter-clockwise is positive, so turning from up to right is negative. The 3D version
    // takes its sign from the axis instead.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
}

TEST(VectorTest, SignedAngleIsClockwiseAboutTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    // The sign is that of the cross product of from and to along the axis. Forward x right is up,
    // so about up the angle is +90 and about down it is -90.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},  // turning right is positive
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90.0f},  // flipped axis flips the sign
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3(1, 0, 1), Vector3::up(), 45.0f},
        {Vector3::forward(), Vector3::down(), Vector3::right(), 90.0f},  // pitching down is positive
        {Vector3::forward(), Vector3::forward(), Vector3::up(), 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST(VectorTest, ProjectionsAndReflection) {
    // The length of the target must cancel out: the dot is 10, the squared length 25, and 10 / 25
    // * 5 gives y = 2.
    EXPECT_EQ(Vector3::Project(Vector3(1, 2, 3), Vector3::up() * 5.0f), Vector3(0, 2, 0));
    EXPECT_EQ(Vector3::Project(Vector3(1, 2, 3), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::up()), Vector3(1, 0, 3));
    // A zero normal defines no plane, so nothing is removed.
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::zero()), Vector3(1, 2, 3));
    // The dot with the normal is -1, and taking away twice that part adds 2 to y, turning -1 into
    // 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector4::Project(Vector4(1, 2, 3, 4), Vector4(0, 0, 0, 2)), Vector4(0, 0, 0, 4));
}

TEST(VectorTest, MoveTowardsLerpAndClamp) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    // The step of 3 is longer than the distance of 1, so it ends on the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0, 4), 1.0f), Vector2(0, 1));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3));
    // Lerp limits t to 1 and stops at the end point; LerpUnclamped below carries on to twice the
    // distance.
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3(2, 4, 6), 2.0f), Vector3(4, 8, 12));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2.0f), Vector3(0, 0, 1));
    // Min and Max pick per component, so the result can mix both inputs.
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(3, 5, -1));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(VectorTest, RotateTowardsLimitsAngleAndMagnitude) {
    struct Case {
        Vector3 current, target;
        float maxRadians, maxMagnitude;
        Vector3 expected;
    };
    const float quarter = Mathf::PI / 4.0f;
    const float diag = 0.70710678f;
    // Angle and length are limited separately. In the first row the direction covers 45 of 90
    // degrees while the length goes from 2 towards 4 by at most 1, giving 3. In the third, a
    // negative step turns away from right; half a turn is allowed, but 90 degrees already bring it
    // to left, the opposite of the target.
    const Case cases[] = {
        {Vector3::forward() * 2.0f, Vector3::right() * 4.0f, quarter, 1.0f, Vector3(diag, 0, diag) * 3.0f},
        {Vector3::forward(), Vector3::right() * 2.0f, 10.0f, 10.0f, Vector3::right() * 2.0f},
        {Vector3::forward(), Vector3::right(), -Mathf::PI, 0.0f, Vector3::left()},  // away, stops opposite
        {Vector3::zero(), Vector3::up() * 3.0f, 1.0f, 1.0f, Vector3::up()},         // zero: moves linearly
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected));
    }
}

TEST(VectorTest, SlerpInterpolatesDirectionAndLength) {
    // Length is interpolated apart from direction: halfway between 1 and 3 is 2, at 45 degrees.
    const Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
    EXPECT_TRUE(Near(mid, Vector3(1, 0, 1).normalized() * 2.0f));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right()));
}

TEST(VectorTest, SmoothDampReachesTarget) {
    Vector3 current = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    const Vector3 target(3, -4, 12);
    // SmoothDamp updates velocity by reference, so the same variable must be passed on every call
    // or the motion would start afresh each time. The loop covers 200 * 0.02 = 4 seconds, twenty
    // times the smoothing time of 0.2.
    for (int i = 0; i < 200; ++i)
        current = Vector3::SmoothDamp(current, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(current, target, 1e-3f));
    Vector2 current2 = Vector2::zero();
    Vector2 velocity2 = Vector2::zero();
    for (int i = 0; i < 200; ++i)
        current2 = Vector2::SmoothDamp(current2, Vector2(5, 5), velocity2, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(current2, Vector2(5, 5), 1e-3f));
}

TEST(VectorTest, ConversionsDropOrZeroComponents) {
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector4(Vector2(1, 2)), Vector4(1, 2, 0, 0));
    // w is simply dropped; x, y and z are not divided by it.
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector2(Vector4(1, 2, 3, 4)), Vector2(1, 2));
}

}  // namespace
}  // namespace engine
