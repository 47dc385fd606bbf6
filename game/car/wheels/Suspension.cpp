/*
 * Models one wheel's spring and damper from step to step. In each step either Compress or Recoil
 * sets the new length, then UpdateForces compares it with the previous length to get speed and
 * forces. That order matters, because UpdateForces ends by overwriting the previous length.
 */
#include "game/car/wheels/Suspension.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace game {

using engine::Mathf;

const WheelSuspensionSetting& Suspension::Setting() const {
    static const WheelSuspensionSetting defaults;
    return suspensionSetting ? *suspensionSetting : defaults;
}

void Suspension::Reset() {
    // Both lengths start equal, so the first step does not see a jump as spring speed.
    springLength = prevSpringLength = SpringMaxLength();
    springVelocity = 0.0f;
    recoilSpeed = 0.0f;
}

void Suspension::Compress(float penetration, float skinLength, float forcePercent) {
    const float maxLength = SpringMaxLength();
    springBottomOut = false;
    springOverExtended = false;
    // At a force percent of 1 the target is taken in full: a length of 0.30 with 0.05 of
    // penetration and 0.01 of skin becomes 0.26. Lower percentages stay nearer to full length.
    float length = Mathf::Lerp(maxLength, springLength - penetration + skinLength, forcePercent);
    if (length < 0.0f) {
        springBottomOut = true;
        length = 0.0f;
    } else if (length > maxLength) {
        springOverExtended = true;
        length = maxLength;
    }
    springLength = length;
    recoilSpeed = 0.0f;
}

void Suspension::Recoil(float fixedDeltaTime) {
    const WheelSuspensionSetting& s = Setting();
    const float maxLength = s.springMaxLength;
    if (maxLength > 0.0f) {
        // The gain shrinks as the spring extends and turns negative past full length, which pulls
        // the spring back.
        recoilSpeed += s.recoilMaxSpeed * (maxLength - springLength) / maxLength;
    }
    springLength += recoilSpeed * fixedDeltaTime;
    // The previous length still belongs to the last step here, so the difference is the distance
    // just moved.
    recoilSpeed = Mathf::MoveTowards(recoilSpeed, 0.0f, std::abs(springLength - prevSpringLength) * s.recoilDamp);
}

void Suspension::UpdateForces(bool grounded, float fixedDeltaTime) {
    const WheelSuspensionSetting& s = Setting();
    const float maxLength = s.springMaxLength;
    springVelocity = fixedDeltaTime > 0.0f ? (springLength - prevSpringLength) / fixedDeltaTime : 0.0f;
    springCompressionPercent = maxLength > 0.0f ? (maxLength - springLength) / maxLength : 0.0f;
    springCurrentForce = grounded ? s.springMaxForce * s.springForceCurve.Evaluate(springCompressionPercent) : 0.0f;
    // Spring speed as a share of one full length per step.
    const float relativeSpeed =
        maxLength > 0.0f && fixedDeltaTime > 0.0f ? std::abs(springVelocity) / (maxLength / fixedDeltaTime) : 0.0f;
    // An unchanged length counts as compression, with the bump curve read at 0.
    if (prevSpringLength >= springLength) {
        damperCurrentForce = s.damperBumpForce * s.damperBumpForceCurve.Evaluate(relativeSpeed);
    } else {
        damperCurrentForce = -(s.damperReboundForce * s.damperReboundForceCurve.Evaluate(relativeSpeed));
    }
    prevSpringLength = springLength;
    // Rebound damping can exceed the spring force; the floor at 0 keeps the suspension from
    // pulling the car down.
    currentSuspensionForce = Mathf::Max(0.0f, springCurrentForce + damperCurrentForce);
}

void Suspension::RegisterType() {
    engine::TypeRegistry::Register<Suspension>("Suspension").Field("suspensionSetting", &Suspension::suspensionSetting);
}

}  // namespace game
