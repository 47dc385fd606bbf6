#pragma once

#include "engine/math/AnimationCurve.h"
#include "game/car/wheels/WheelSuspensionSetting.h"

namespace game {

// The spring and damper of one wheel: the shared setting plus this wheel's state, which carries
// over from step to step (and across deactivation). Lengths in metres, forces in newtons.
struct Suspension {
    const WheelSuspensionSetting* suspensionSetting = nullptr;  // the defaults when none is set

    float springLength = 0.0f;
    float prevSpringLength = 0.0f;
    float springVelocity = 0.0f;  // m/s, positive while extending
    float springCompressionPercent = 0.0f;
    bool springBottomOut = false;     // the last grounded step wanted a negative length
    bool springOverExtended = false;  // ... or more than the maximum
    float springCurrentForce = 0.0f;
    float recoilSpeed = 0.0f;             // m/s of extension while hanging free
    float currentSuspensionForce = 0.0f;  // never negative
    float damperCurrentForce = 0.0f;      // negative while extending

    const WheelSuspensionSetting& Setting() const;
    float SpringMaxLength() const { return Setting().springMaxLength; }
    float SpringMaxForce() const { return Setting().springMaxForce; }
    const engine::AnimationCurve& SpringForceCurve() const { return Setting().springForceCurve; }
    float DamperBumpForce() const { return Setting().damperBumpForce; }
    float DamperReboundForce() const { return Setting().damperReboundForce; }
    const engine::AnimationCurve& DamperBumpForceCurve() const { return Setting().damperBumpForceCurve; }
    const engine::AnimationCurve& DamperReboundForceCurve() const { return Setting().damperReboundForceCurve; }

    // Full length, at rest.
    void Reset();
    // Grounded: the spring takes up `penetration` of ground inside the wheel, plus the skin, clamped
    // to 0..max with the bottom-out and over-extension flags.
    void Compress(float penetration, float skinLength, float forcePercent);
    // Hanging free: extends faster the shorter it is, damped by how far it moved. Not clamped.
    void Recoil(float fixedDeltaTime);
    // Spring speed, compression and the forces of this step; then the length becomes the previous one.
    void UpdateForces(bool grounded, float fixedDeltaTime);

    static void RegisterType();
};

}  // namespace game
