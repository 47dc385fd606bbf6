#pragma once

#include "engine/math/AnimationCurve.h"

namespace game {

// Settings asset shared by the wheels of a car: spring, damper and free-hanging recoil.
struct WheelSuspensionSetting {
    float springMaxLength = 0.5f;    // m
    float springMaxForce = 5000.0f;  // N at full compression
    engine::AnimationCurve springForceCurve =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // over compression 0..1
    float damperBumpForce = 4200.0f;                             // N, while compressing
    float damperReboundForce = 4400.0f;                          // N, while extending
    // Over the spring speed relative to one full length per physics step.
    engine::AnimationCurve damperBumpForceCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve damperReboundForceCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve suspensionForceToRigidbodyForcePercentCurve =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // kept for the content; no step reads it
    float recoilMaxSpeed = 1.0f;                                 // m/s gained per step at zero length while hanging
    float recoilDamp = 5.0f;

    float SpringMaxLength() const { return springMaxLength; }
    float SpringMaxForce() const { return springMaxForce; }
    const engine::AnimationCurve& SpringForceCurve() const { return springForceCurve; }
    float DamperBumpForce() const { return damperBumpForce; }
    float DamperReboundForce() const { return damperReboundForce; }
    const engine::AnimationCurve& DamperBumpForceCurve() const { return damperBumpForceCurve; }
    const engine::AnimationCurve& DamperReboundForceCurve() const { return damperReboundForceCurve; }
    const engine::AnimationCurve& SuspensionForceToRigidbodyForcePercentCurve() const {
        return suspensionForceToRigidbodyForcePercentCurve;
    }
    float RecoilMaxSpeed() const { return recoilMaxSpeed; }
    float RecoilDamp() const { return recoilDamp; }

    static void RegisterType();
};

}  // namespace game
