/*
 * Computes the engine's force for one step by sampling one of two curves and scaling the sample by
 * the speed set's maximum force.
 */
#include "game/car/engine/EngineDrive.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace game {

namespace {

// Infinite arguments (a zero divisor) clamp like any other; NaN counts as 0.
float Evaluate(const engine::AnimationCurve& curve, float x) {
    if (std::isnan(x)) {
        x = 0.0f;
    }
    return curve.Evaluate(engine::Mathf::Clamp01(x));
}

}  // namespace

EngineDrive ComputeEngineDrive(const CarSpeedProperty& speedSet, float speed, std::optional<float> targetSpeed,
                               const engine::Vector3& groundForward) {
    if (targetSpeed && speed < *targetSpeed) {
        // At speed 15 with a target of 20 the curve is read at 0.75.
        return {groundForward, Evaluate(speedSet.SpeedUpCurve(), speed / *targetSpeed) * speedSet.MAXTorqueForce()};
    }
    // With a base of 20, speed 15 without a target gives 0.25, while speed 24 gives -0.2, which
    // clamps to 0.
    const float x = (speedSet.BaseSpeed() - speed) / speedSet.BaseSpeed();
    return {engine::Vector3::back(), Evaluate(speedSet.SpeedDownCurve(), x) * speedSet.MAXTorqueForce()};
}

}  // namespace game
