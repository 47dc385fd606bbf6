/*
 * Binds the suspension's tuning fields to text keys in the engine's type registry. The keys are
 * plain strings, independent of the member names.
 */
#include "game/car/wheels/WheelSuspensionSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void WheelSuspensionSetting::RegisterType() {
    using S = WheelSuspensionSetting;
    // Renaming a member leaves its key intact, while changing a key changes the name the registry
    // knows the field by. A new field needs its own entry here.
    engine::TypeRegistry::Register<S>("WheelSuspensionSetting")
        .Field("springMaxLength", &S::springMaxLength)
        .Field("springMaxForce", &S::springMaxForce)
        .Field("springForceCurve", &S::springForceCurve)
        .Field("damperBumpForce", &S::damperBumpForce)
        .Field("damperReboundForce", &S::damperReboundForce)
        .Field("damperBumpForceCurve", &S::damperBumpForceCurve)
        .Field("damperReboundForceCurve", &S::damperReboundForceCurve)
        .Field("suspensionForceToRigidbodyForcePercentCurve", &S::suspensionForceToRigidbodyForcePercentCurve)
        .Field("recoilMaxSpeed", &S::recoilMaxSpeed)
        .Field("recoilDamp", &S::recoilDamp);
}

}  // namespace game
