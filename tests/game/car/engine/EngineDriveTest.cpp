/*
 * Checks how ComputeEngineDrive turns a speed set, a current speed, an optional target and a
 * ground direction into a direction and a force, with no scene or physics step. Every speed set
 * shares one maximum force, so expected forces read as fractions of it. The tests cover the choice
 * between push and brake, then the argument each curve is read at, then a base speed of zero.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/math/AnimationCurve.h"
#include "game/car/engine/EngineDrive.h"
#include "game/data/settings/CarSetting.h"

namespace game {
namespace {

using engine::AnimationCurve;
using engine::Vector3;

constexpr float kBase = 40.0f;
constexpr float kTorque = 20000.0f;

CarSpeedProperty SpeedSet(float base, const AnimationCurve& up, const AnimationCurve& down) {
    CarSpeedProperty set;
    set.baseSpeed = base;
    set.maxTorqueForce = kTorque;
    set.speedUpCurve = up;
    set.speedDownCurve = down;
    return set;
}

struct DriveCase {
    const char* name;
    float speed;
    std::optional<float> target;
    bool forward;  // else world back
    // A magnitude: braking is positive too, and the direction tells it from a push.
    float force;
};

TEST(EngineDriveTest, DefaultCurvesPushUpToTheTargetAndBrakeExactlyAtIt) {
    const CarSpeedProperty curves = SpeedSet(kBase, CarSpeedProperty().speedUpCurve, CarSpeedProperty().speedDownCurve);
    const Vector3 ground = Vector3(0, 0.6f, 0.8f);  // on a slope the push follows the ground
    const DriveCase cases[] = {
        {"standstill: full push", 0, kBase, true, kTorque},
        {"half way: half push", 20, kBase, true, kTorque * 0.5f},
        {"exactly at the target: full brake", kBase, kBase, false, kTorque},
        {"over the target: full brake", 44, kBase, false, kTorque},
        {"backwards: full push", -5, kBase, true, kTorque},
        {"bonus target 1.2x: pushed past the base speed", 44, 48, true, kTorque * (1 - 44.0f / 48)},
        {"bonus target reached: full brake", 48, 48, false, kTorque},
        {"no target (no player change system): brake curve at (base - v) / base", 20, std::nullopt, false,
         kTorque * 0.5f},
        {"no target at standstill: nothing", 0, std::nullopt, false, 0},
    };
    for (const DriveCase& c : cases) {
        const EngineDrive drive = ComputeEngineDrive(curves, c.speed, c.target, ground);
        EXPECT_EQ(drive.direction, c.forward ? ground : Vector3::back()) << c.name;
        EXPECT_NEAR(drive.force, c.force, 0.5f) << c.name;
    }
}

TEST(EngineDriveTest, EachCurveIsReadAtItsOwnArgument) {
    // A curve that returns its own argument, so force / kTorque shows directly where the curve was
    // read.
    const AnimationCurve rising = AnimationCurve::Linear(0, 0, 1, 1);
    const CarSpeedProperty curves = SpeedSet(kBase, rising, rising);
    // speed-up curve at speed / target
    EXPECT_NEAR(ComputeEngineDrive(curves, 10, kBase, Vector3::forward()).force, 0.25f * kTorque, 0.5f);
    // speed-down curve at (base - speed) / base, clamped to 0..1
    EXPECT_NEAR(ComputeEngineDrive(curves, 30, std::nullopt, Vector3::forward()).force, 0.25f * kTorque, 0.5f);
    // Over the target the brake curve applies: (40 - 60) / 40 = -0.5 clamps to 0, where this curve
    // gives no force.
    EXPECT_NEAR(ComputeEngineDrive(curves, 60, kBase, Vector3::forward()).force, 0.0f, 1e-3f);
    // Driving backwards without a target gives (40 + 60) / 40 = 2.5, clamped to 1.
    EXPECT_NEAR(ComputeEngineDrive(curves, -60, std::nullopt, Vector3::forward()).force, kTorque, 0.5f);
}

TEST(EngineDriveTest, ZeroBaseSpeedAtStandstillStaysFinite) {
    const AnimationCurve fade = AnimationCurve::Linear(0, 1, 1, 0);
    const CarSpeedProperty curves = SpeedSet(0, fade, fade);
    // Speed, target and base are all 0, so either curve argument would be 0 / 0. The expected
    // result is a full brake, the fading curve's value at 0.
    const EngineDrive drive = ComputeEngineDrive(curves, 0, 0.0f, Vector3::forward());
    EXPECT_EQ(drive.direction, Vector3::back());
    EXPECT_FLOAT_EQ(drive.force, kTorque);
}

}  // namespace
}  // namespace game
