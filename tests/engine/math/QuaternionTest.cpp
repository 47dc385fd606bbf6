/*
 * Checks engine::Quaternion against rotations worked out by hand, often by turning a basis vector
 * and comparing where it lands. Angles are in degrees, and a positive yaw turns forward to the
 * right. A product applies its right factor first, and Euler angles act as Z, then X, then Y. Many
 * results are compared through SameRotation because different angles or signs can stand for one
 * rotation. Each test builds its own values, so the tests need no order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/MathTestUtil.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

TEST(QuaternionTest, DefaultIsIdentity) {
    const Quaternion q;
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_TRUE(Near(q * Vector3(1, 2, 3), Vector3(1, 2, 3)));
    EXPECT_THROW(q[4], std::out_of_range);
}

TEST(QuaternionTest, EulerAxesAndOrder) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The last three rows pin the order. For {0, 90, 90} on right, Z first gives up and Y leaves
    // it there; Y first would give back, which Z leaves alone, so a swapped order fails.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch down
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},  // roll
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        // Z first, then X, then Y:
        {{0, 90, 90}, Vector3::right(), Vector3::up()},       // Z: right->up; Y keeps up
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},  // Z: right->up; X: up->forward
        {{90, 90, 0}, Vector3::up(), Vector3::right()},       // X: up->forward; Y: forward->right
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "Euler" << c.euler;
    }
    // The rightmost factor acts first: 10 about forward, then 20 about right, then 30 about up.
    // Euler takes these as x, y, z, hence 20, 30, 10.
    const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                                Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 10), composed));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Each x lies in 0 to 90 or 270 to 360 but never on 90 or 270 itself, where Y and Z could not
    // be told apart. 271 and 89 stop one degree short.
    const Vector3 cases[] = {
        {0, 0, 0},  {10, 20, 30}, {350, 45, 300}, {80, 200, 10}, {300, 359, 1},
        {45, 0, 0}, {0, 180, 0},  {271, 90, 180}, {89, 10, 20},
    };
    for (const Vector3& euler : cases) {
        const Vector3 back = Quaternion::Euler(euler).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // DeltaAngle measures around the circle, so 359.999 against 0 counts as 0.001 rather
            // than almost a full turn.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], euler[i]), 0.0f, 2e-3f) << "Euler" << euler << " -> " << back;
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(QuaternionTest, EulerAnglesAreWrappedAndSurviveGimbalLock) {
    EXPECT_TRUE(Near(Quaternion::Euler(-10, -20, -30).eulerAngles(), Vector3(350, 340, 330), 2e-3f));
    // Equivalent angles map back to the canonical range (x within -90..90).
    const Vector3 flipped = Quaternion::Euler(180, 0, 0).eulerAngles();
    // (180, 0, 0) is the same rotation as (0, 180, 180), so the angles may change and the
    // rotations are compared.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(flipped), Quaternion::Euler(180, 0, 0)));
    EXPECT_TRUE(flipped.x <= 90.0f || flipped.x >= 270.0f) << flipped;
    // With x at 90 or 270, Y and Z turn about the same line. (90, 30, 40) equals (90, 350, 0) and
    // (270, 30, 40) equals (270, 70, 0), so the input angles can't be expected back.
    for (const Vector3& lock : {Vector3(90, 30, 40), Vector3(270, 30, 40), Vector3(90, 0, 0)}) {
        const Vector3 back = Quaternion::Euler(lock).eulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), Quaternion::Euler(lock), 0.05f)) << lock << " -> " << back;
    }
}

TEST(QuaternionTest, AngleAxisAndBack) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    // An axis without direction must give no rotation.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity()));
    float angle = 0;
    Vector3 axis;
    // The axis goes in with length √8 and must come back with length 1, leaving the angle at 60.
    Quaternion::AngleAxis(60, Vector3(2, 2, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
    // No turn means no particular axis, but a unit vector must still be written for callers to
    // use.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(QuaternionTest, LookRotationFacesForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up, expectedUp;
    };
    // In the last row up is not perpendicular to forward, so its part along forward is removed:
    // (0, 1, 0) minus (0, 0.5, 0.5) leaves (0, 0.5, -0.5), then normalized.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), Vector3::up()},
        {Vector3::right(), Vector3::up(), Vector3::up()},
        {Vector3::back(), Vector3::up(), Vector3::up()},
        {Vector3(1, 0, 1), Vector3::up(), Vector3::up()},
        {Vector3::forward(), Vector3::right(), Vector3::right()},  // rolled
        {Vector3(0, 1, 1), Vector3::up(), Vector3(0, 1, -1).normalized()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized())) << c.forward;
        EXPECT_TRUE(Near(q * Vector3::up(), c.expectedUp)) << c.forward;
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // Up parallel to forward still looks along forward.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
}

TEST(QuaternionTest, FromToRotationMapsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths must not matter, as in the row with right times 5. Opposite vectors have a zero
    // cross product, so it can't supply their axis.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), Vector3::forward()},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
        {Vector3::forward(), Vector3::back()},  // half turn
        {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::right() * 5.0f},
        {Vector3::forward(), Vector3(0.001f, 0, 1)},  // tiny turn is not snapped to identity
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Identity would miss the tiny turn by about 0.001, a hundred times this tolerance.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f)) << c.from << " -> " << c.to;
    }
    // A level half turn stays level (turns about up).
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::up()));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheDelta) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-2f);
    // The step exceeds the 90 degrees available, so it must stop at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 200.0f), target));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(target, target, 5.0f), target));
}

TEST(QuaternionTest, SlerpAndLerp) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // -b is the same rotation: interpolation still takes the short way.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot of a and negB is negative. Without a sign flip the path would be the 270 degree one,
    // and its middle a yaw of -135 instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // A plain blend of the components at 0.3 has a squared length of about 0.88, so Lerp has to
    // normalize its result.
    EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, b, 0.3f), Quaternion::Lerp(a, b, 0.3f)), 1.0f, 1e-5f);
}

TEST(QuaternionTest, AngleInverseAndComposition) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-2f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negQ(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(Quaternion::Angle(q, negQ), 0.0f);
    EXPECT_TRUE(q == q);
    EXPECT_TRUE(q != negQ);  // component-wise dot test
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    const Vector3 v(1, -2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    const Quaternion r = Quaternion::Euler(-40, 5, 70);
    EXPECT_TRUE(Near((q * r) * v, q * (r * v)));  // r applies first
    EXPECT_NEAR((q * v).magnitude(), v.magnitude(), 1e-5f);
    // A quaternion of length zero can't be scaled to length 1, so identity stands in.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity()));
}

}  // namespace
}  // namespace engine
