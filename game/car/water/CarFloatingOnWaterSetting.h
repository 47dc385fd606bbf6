#pragma once

#include "engine/math/AnimationCurve.h"

namespace game {

// Settings asset of a floating vehicle: buoyancy per force point by immersion, and the damping of
// upward motion that keeps the hull from bouncing out of the water.
struct CarFloatingOnWaterSetting {
    float maxBuoyancyForce = 5000.0f;                     // N at full immersion of one point
    float maxBuoyancyForceCorrespondSinkDistance = 1.0f;  // m of immersion that counts as full
    engine::AnimationCurve buoyancyForceCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float maxFloatingDragForce = 5000.0f;                         // N
    float maxFloatingDragForceCorrespondingFloatingSpeed = 1.0f;  // m/s upward
    engine::AnimationCurve floatingDragForceCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    float MAXBuoyancyForce() const { return maxBuoyancyForce; }
    float MAXBuoyancyForceCorrespondSinkDistance() const { return maxBuoyancyForceCorrespondSinkDistance; }
    const engine::AnimationCurve& BuoyancyForceCurve() const { return buoyancyForceCurve; }
    float MAXFloatingDragForce() const { return maxFloatingDragForce; }
    float MAXFloatingDragForceCorrespondingFloatingSpeed() const {
        return maxFloatingDragForceCorrespondingFloatingSpeed;
    }
    const engine::AnimationCurve& FloatingDragForceCurve() const { return floatingDragForceCurve; }

    static void RegisterType();
};

}  // namespace game
