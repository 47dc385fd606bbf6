#pragma once

#include "engine/math/AnimationCurve.h"

namespace game {

// One speed set of a car on a road segment.
struct CarSpeedProperty {
    float baseSpeed = 50.0f;          // target speed, m/s along +Z
    float maxTorqueForce = 30000.0f;  // N at full push
    // Fractions of the full force, each read at an argument clamped to 0..1. Below its target the
    // car is pushed by speedUpCurve at speed / target speed (0 at rest, 1 at the target); at or
    // above it, it is braked by speedDownCurve at (baseSpeed - speed) / baseSpeed.
    engine::AnimationCurve speedUpCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    engine::AnimationCurve speedDownCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);

    float BaseSpeed() const { return baseSpeed; }
    float MAXTorqueForce() const { return maxTorqueForce; }
    const engine::AnimationCurve& SpeedUpCurve() const { return speedUpCurve; }
    const engine::AnimationCurve& SpeedDownCurve() const { return speedDownCurve; }

    static void RegisterType();
};

// Settings asset: the fast set applies to a car of the segment's best type, the slow set to any other.
struct CarSetting {
    CarSpeedProperty fastProperty;
    CarSpeedProperty slowProperty;

    const CarSpeedProperty& FastProperty() const { return fastProperty; }
    const CarSpeedProperty& SlowProperty() const { return slowProperty; }

    static void RegisterType();
};

}  // namespace game
