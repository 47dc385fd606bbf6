/*
 * Tests the wheel's ground maths and its spring as plain calculations, without a physics world.
 * The ground maths covers where a ray points, whether its hit counts, how much the hit weighs and
 * how far the ground reaches into the rim. The spring tests set lengths by hand and call one
 * operation at a time: Recoil extends a hanging spring, Compress fits a grounded one to the
 * penetration, and UpdateForces derives forces from the length and its change. The previous length
 * is carried from one UpdateForces call to the next, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "game/car/wheels/Suspension.h"
#include "game/car/wheels/WheelGroundMath.h"

namespace game {
namespace {

using engine::Vector3;

constexpr float kDt = 0.02f;

TEST(WheelGroundMathTest, HitWeightFallsWithDistanceButNeverBelowATenth) {
    struct Case {
        float distanceInDiameters;
        float weight;
    };
    const Case cases[] = {
        {0.0f, 1.0f},  {0.4f, 0.6f},  // 0.4 x diameter along the ray
        {0.9f, 0.1f},                 // exactly at the floor
        {0.95f, 0.1f},                // past it: clamped
        {1.0f, 0.1f},                 // far end of the ray
    };
    for (float radius : {0.3f, 0.5f, 1.2f}) {
        for (const Case& c : cases) {
            // The weight is 1 minus the distance in diameters, but at least 0.1, so one table
            // serves all radii. At radius 0.5 a hit at 0.95 m would get 0.05 and is raised to 0.1.
            EXPECT_NEAR(WheelGroundMath::HitWeight(c.distanceInDiameters * 2 * radius, radius), c.weight, 1e-5f)
                << "radius " << radius << " at " << c.distanceInDiameters;
        }
    }
}

TEST(WheelGroundMathTest, SurfacesFacingAwayCountOnlyInTheFarHalfOfARay) {
    const Vector3 up = Vector3::up();
    const float r = 0.5f;
    struct Case {
        const char* what;
        float distance;
        Vector3 normal;
        bool usable;
    };
    const Case cases[] = {
        {"no hit", 0.0f, up, false},
        {"ground, near half", 0.3f, up, true},
        {"ground, far half", 0.8f, up, true},
        {"ledge underside, near half", 0.3f, Vector3::down(), false},
        {"underside, far half", 0.6f, Vector3::down(), true},
        {"underside at the middle", 0.5f, Vector3::down(), true},
        {"wall face", 0.2f, Vector3::back(), true},  // perpendicular: not against up
    };
    // A normal against up is refused only while the distance is below the radius: with r = 0.5 an
    // underside is refused at 0.3 but counts from 0.5 on. A distance of 0 means no hit, whatever
    // the normal.
    for (const Case& c : cases) {
        EXPECT_EQ(WheelGroundMath::IsUsableHit(c.distance, c.normal, up, r), c.usable) << c.what;
    }
}

// Ray i of n is forward turned by i x 360 / n degrees about the axle, so ray 2 of 8 is at 90
// degrees and ray 4 at 180.
TEST(WheelGroundMathTest, RaysFanEvenlyAboutTheWheelAxle) {
    const Vector3 forward = Vector3::forward();
    const Vector3 right = Vector3::right();
    EXPECT_EQ(WheelGroundMath::RayDirection(0, 8, forward, right), forward);
    EXPECT_EQ(WheelGroundMath::RayDirection(2, 8, forward, right), Vector3::down());  // a quarter turn
    EXPECT_EQ(WheelGroundMath::RayDirection(4, 8, forward, right), Vector3::back());
}

TEST(WheelGroundMathTest, TheKeptFanGivesEveryRayDirectionToTheBit) {
    WheelRayFan fan;
    const Vector3 forward = Vector3(0.1f, -0.2f, 0.97f).normalized();
    // The axle is tried near unit length, at length 2 and at zero, with its magnitude handed in by
    // the caller. The same fan goes from 8 rays to 5 and then 16, so nothing of an earlier count
    // may show through.
    for (const Vector3& right : {Vector3(0.99f, 0.05f, -0.1f), Vector3(2, 0, 0), Vector3::zero()}) {
        for (const int rays : {8, 5, 16}) {
            fan.SetRayCount(rays);
            ASSERT_EQ(fan.RayCount(), rays);
            for (int i = 0; i < rays; ++i) {
                const Vector3 kept = fan.Direction(i, forward, right, right.magnitude());
                const Vector3 made = WheelGroundMath::RayDirection(i, rays, forward, right);
                // Exactly, not within Vector3's tolerance: the races must not move.
                EXPECT_TRUE(kept.x == made.x && kept.y == made.y && kept.z == made.z) << rays << " rays, ray " << i;
            }
        }
    }
}

TEST(WheelGroundMathTest, PenetrationIsMeasuredFromTheRimBelowTheGroundPoint) {
    const Vector3 centre(0, 0.4f, 0);
    const Vector3 forward = Vector3::forward();
    const Vector3 up = Vector3::up();
    // Straight below the centre: radius minus the height of the centre.
    EXPECT_NEAR(WheelGroundMath::RimPenetration(Vector3(0, 0, 0), centre, forward, up, 0.5f), 0.1f, 1e-5f);
    // Ahead of the centre the rim is higher: 0.3 ahead, rim at 0.4 - 0.4 = 0 exactly.
    EXPECT_NEAR(WheelGroundMath::RimPenetration(Vector3(0, 0, 0.3f), centre, forward, up, 0.5f), 0.0f, 1e-5f);
    // A point a hair outside the disc stays defined.
    EXPECT_NEAR(WheelGroundMath::RimPenetration(Vector3(0, 0.4f, 0.5001f), centre, forward, up, 0.5f), 0.0f, 1e-3f);
}

class SuspensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        suspension.suspensionSetting = &setting;
        suspension.Reset();
    }
    WheelSuspensionSetting setting;  // defaults: 0.5 m, 5000 N, damper 4200 / 4400, recoil 1 and 5
    Suspension suspension;
};

TEST_F(SuspensionTest, HangingWheelRecoilsFasterTheShorterItIsAndIsDampedByItsMotion) {
    suspension.springLength = suspension.prevSpringLength = 0.1f;
    suspension.Recoil(kDt);
    // 1 m/s x (0.5 - 0.1) / 0.5 = 0.8 m/s; moved 0.016 m; damped by 0.016 x 5.
    EXPECT_NEAR(suspension.springLength, 0.116f, 1e-6f);
    // The damping of 0.016 x 5 = 0.08 comes off the 0.8 m/s, and the rest is kept as the speed for
    // the next call.
    EXPECT_NEAR(suspension.recoilSpeed, 0.72f, 1e-6f);

    Suspension nearlyFull = suspension;
    nearlyFull.springLength = nearlyFull.prevSpringLength = 0.45f;
    // The copy still holds the 0.72 m/s from above, which would hide the 0.1 m/s that a spring
    // 0.05 m short of full length gains.
    nearlyFull.recoilSpeed = 0.0f;
    nearlyFull.Recoil(kDt);
    EXPECT_NEAR(nearlyFull.springLength, 0.45f + 0.1f * kDt, 1e-6f);  // 0.1 m/s only
}

TEST_F(SuspensionTest, GroundedLengthFollowsTheGroundWithinZeroAndFull) {
    struct Case {
        const char* what;
        float penetration;
        float length;
        bool bottomOut;
        bool overExtended;
    };
    const Case cases[] = {
        {"resting on the skin", 0.01f, 0.3f, false, false},
        {"pushed in", 0.11f, 0.2f, false, false},
        {"deeper than the spring", 0.5f, 0.0f, true, false},
        {"ground fell away", 0.0f, 0.31f, false, false},
    };
    for (const Case& c : cases) {
        // Length and speed are set again for each row because Compress changes both. The speed
        // starts at 2 so that the check for 0 shows it was cleared.
        suspension.springLength = 0.3f;
        suspension.recoilSpeed = 2.0f;
        // The length changes by the skin of 0.01 minus the penetration: 0.3 + 0.01 - 0.11 = 0.2. A
        // penetration of 0.5 would give -0.19, which is held at 0 and reported as bottomed out.
        suspension.Compress(c.penetration, 0.01f, 1.0f);
        EXPECT_NEAR(suspension.springLength, c.length, 1e-6f) << c.what;
        EXPECT_EQ(suspension.springBottomOut, c.bottomOut) << c.what;
        EXPECT_EQ(suspension.springOverExtended, c.overExtended) << c.what;
        EXPECT_EQ(suspension.recoilSpeed, 0.0f) << c.what;
    }
    suspension.springLength = 0.495f;
    // 0.495 + 0.01 passes the full 0.5, so the length is held there and the over-extended flag is
    // set.
    suspension.Compress(0.0f, 0.01f, 1.0f);
    EXPECT_EQ(suspension.springLength, 0.5f);
    EXPECT_TRUE(suspension.springOverExtended);
}

TEST_F(SuspensionTest, DamperResistsTheSpringsMotionAndTheTotalIsNeverNegative) {
    // Half compressed and still: spring only.
    suspension.springLength = suspension.prevSpringLength = 0.25f;
    suspension.UpdateForces(true, kDt);
    EXPECT_NEAR(suspension.springCurrentForce, 2500.0f, 1e-3f);
    EXPECT_EQ(suspension.damperCurrentForce, 0.0f);
    EXPECT_NEAR(suspension.currentSuspensionForce, 2500.0f, 1e-3f);
    EXPECT_NEAR(suspension.springCompressionPercent, 0.5f, 1e-6f);

    // Compressing by 0.05 m in one step: speed 2.5 m/s, a tenth of a full length per step.
    suspension.springLength = 0.2f;
    suspension.UpdateForces(true, kDt);
    EXPECT_NEAR(suspension.springVelocity, -2.5f, 1e-4f);
    EXPECT_NEAR(suspension.damperCurrentForce, 420.0f, 1e-2f);
    // The current length becomes the previous one, so the next call measures its motion from 0.2.
    EXPECT_EQ(suspension.prevSpringLength, 0.2f);

    // Extending fast: the rebound outweighs the spring, the total stays at zero.
    suspension.springLength = 0.45f;
    // The spring extends by 0.25 m, half a full length, for a damper force of -2200 N. The spring
    // itself gives only 500 N, and the sum of -1700 N is raised to 0.
    suspension.UpdateForces(true, kDt);
    EXPECT_NEAR(suspension.damperCurrentForce, -4400.0f * 0.5f, 1e-2f);
    EXPECT_EQ(suspension.currentSuspensionForce, 0.0f);

    // In the air the spring pushes nothing.
    suspension.UpdateForces(false, kDt);
    EXPECT_EQ(suspension.springCurrentForce, 0.0f);
}

TEST(SuspensionDefaultsTest, AWheelWithoutASettingUsesTheDefaults) {
    Suspension suspension;
    suspension.Reset();
    EXPECT_EQ(suspension.springLength, 0.5f);
    EXPECT_EQ(suspension.SpringMaxForce(), 5000.0f);
}

}  // namespace
}  // namespace game
