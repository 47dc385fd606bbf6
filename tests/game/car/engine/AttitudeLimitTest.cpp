/*
 * Pins down the pure attitude functions with plain numbers, without a physics world. The first
 * test fixes the signs of pitch and roll, which the other two rely on. The second feeds single
 * poses and rates through LimitAttitude, and the third applies one step of StraightenTowardsGround
 * and reads the pitch back.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "game/car/engine/AttitudeLimit.h"

namespace game {
namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

constexpr float kTurnBack = 2.0f * Mathf::Deg2Rad;  // 2 x the default drag of 1 deg/s
// About 0.785 rad/s, so the 1.0 rad/s of the capped cases is over the limit and their 0.2 rad/s
// neighbours are under it.
constexpr float kMaxPitchRate = 45.0f * Mathf::Deg2Rad;

// Euler x turns the nose down when positive, so PitchAngle has the opposite sign to it, while
// RollAngle keeps the sign of Euler z. The cases below write a nose-up car as a negative x for
// this reason.
TEST(AttitudeLimitTest, PitchIsNoseUpPositiveAndRollLeftPositive) {
    EXPECT_NEAR(PitchAngle(Quaternion::Euler(-30, 0, 0)), 30.0f, 1e-3f);
    EXPECT_NEAR(PitchAngle(Quaternion::Euler(25, 0, 0)), -25.0f, 1e-3f);
    EXPECT_NEAR(RollAngle(Quaternion::Euler(0, 0, 20)), 20.0f, 1e-3f);
    EXPECT_NEAR(RollAngle(Quaternion::Euler(0, 0, -35)), -35.0f, 1e-3f);
    const Quaternion noYaw = WithoutYaw(Quaternion::Euler(-10, 30, 0));
    EXPECT_NEAR((noYaw * Vector3::forward()).x, 0.0f, 1e-5f);
    EXPECT_GT((noYaw * Vector3::forward()).y, 0.0f);  // still nose up
}

struct LimitCase {
    const char* name;
    Vector3 euler;            // degrees
    Vector3 angularVelocity;  // rad/s
    Vector3 expectedAngularVelocity;
    // Degrees, read from the returned rotation: roll is corrected in the pose itself, whereas
    // pitch is corrected through the angular velocity.
    float expectedRoll;
};

TEST(AttitudeLimitTest, RatesAreCappedAndTurnedBackAtTheLimits) {
    const CarAngularParameter limits;  // 45 deg/s, drag 1, pitch 60 / 60, roll 45
    const LimitCase cases[] = {
        {"level and slow: untouched", {0, 0, 0}, {0.1f, 0.2f, 0.1f}, {0.1f, 0.2f, 0.1f}, 0},
        {"pitch rate capped", {0, 0, 0}, {1.0f, 0, 0}, {kMaxPitchRate, 0, 0}, 0},
        {"negative pitch rate capped", {0, 0, 0}, {-1.0f, 0, 0}, {-kMaxPitchRate, 0, 0}, 0},
        {"nose up past the limit and rising: turned back", {-70, 0, 0}, {-0.2f, 0, 0}, {kTurnBack, 0, 0}, 0},
        {"nose up past the limit and falling: kept", {-70, 0, 0}, {0.2f, 0, 0}, {0.2f, 0, 0}, 0},
        {"nose down past the limit and dropping: turned back", {70, 0, 0}, {0.2f, 0, 0}, {-kTurnBack, 0, 0}, 0},
        {"nose up inside the limit: kept", {-50, 0, 0}, {-0.2f, 0, 0}, {-0.2f, 0, 0}, 0},
        {"rolled left past the limit and rolling on: held at the limit", {0, 0, 50}, {0, 0, 0.3f}, {0, 0, 0}, 45},
        {"rolled left past the limit and coming back: kept", {0, 0, 50}, {0, 0, -0.3f}, {0, 0, -0.3f}, 50},
        {"rolled right past the limit: held at the limit", {0, 0, -50}, {0, 0, -0.3f}, {0, 0, 0}, -45},
        {"yaw rate kept, yaw removed", {0, 20, 0}, {0, 0.5f, 0}, {0, 0.5f, 0}, 0},
    };
    for (const LimitCase& c : cases) {
        // Pitch 70 with x rate -0.2 is past 60 and still rising, so the rate becomes +0.035 rad/s,
        // back towards level. With +0.2 the car is already returning and keeps its rate.
        const Attitude out = LimitAttitude(Quaternion::Euler(c.euler), c.angularVelocity, limits);
        EXPECT_NEAR(out.angularVelocity.x, c.expectedAngularVelocity.x, 1e-5f) << c.name;
        EXPECT_NEAR(out.angularVelocity.y, c.expectedAngularVelocity.y, 1e-5f) << c.name;
        EXPECT_NEAR(out.angularVelocity.z, c.expectedAngularVelocity.z, 1e-5f) << c.name;
        EXPECT_NEAR(RollAngle(out.rotation), c.expectedRoll, 1e-2f) << c.name;
        // Checked for every case, because the yaw is taken out of the rotation whether or not a
        // limit was reached.
        EXPECT_NEAR((out.rotation * Vector3::forward()).x, 0.0f, 1e-5f) << c.name;
        // The reported pitch is that of the incoming pose, unclamped: 70 degrees stays 70 although
        // the limit is 60.
        EXPECT_NEAR(out.pitch, PitchAngle(Quaternion::Euler(c.euler)), 1e-3f) << c.name;
    }
}

TEST(AttitudeLimitTest, OnlyASteepCarAtRestIsTurnedTowardsTheGround) {
    const Vector3 ground = Vector3::forward();
    const auto straighten = [&](float pitchDeg, const Vector3& w) {
        // The pitch is passed twice, once in the rotation and once as the attitude's own number,
        // and the two must agree; the minus sign converts nose-up degrees to Euler x.
        const Attitude a{Quaternion::Euler(-pitchDeg, 0, 0), w, pitchDeg};
        return PitchAngle(StraightenTowardsGround(a, ground, 10.0f, 0.5f));  // 5 degrees this step
    };
    EXPECT_NEAR(straighten(30, Vector3::zero()), 25.0f, 1e-3f);
    EXPECT_NEAR(straighten(-20, Vector3::zero()), -15.0f, 1e-3f);
    // Together with the -20 case this brackets the threshold: 20 degrees is turned, 19 is left
    // alone.
    EXPECT_NEAR(straighten(19, Vector3::zero()), 19.0f, 1e-3f);           // not steep enough
    EXPECT_NEAR(straighten(30, Vector3(kTurnBack, 0, 0)), 30.0f, 1e-3f);  // still turning
}

}  // namespace
}  // namespace game
