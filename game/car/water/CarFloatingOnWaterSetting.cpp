/*
 * Binds the six buoyancy and damping values of a floating vehicle, two curves among them, to
 * string keys in the type registry.
 */
#include "game/car/water/CarFloatingOnWaterSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void CarFloatingOnWaterSetting::RegisterType() {
    using S = CarFloatingOnWaterSetting;
    // Each string is the key of one member, so renaming a member leaves its key unchanged unless
    // the string is edited too.
    engine::TypeRegistry::Register<S>("CarFloatingOnWaterSetting")
        .Field("maxBuoyancyForce", &S::maxBuoyancyForce)
        .Field("maxBuoyancyForceCorrespondSinkDistance", &S::maxBuoyancyForceCorrespondSinkDistance)
        .Field("buoyancyForceCurve", &S::buoyancyForceCurve)
        .Field("maxFloatingDragForce", &S::maxFloatingDragForce)
        .Field("maxFloatingDragForceCorrespondingFloatingSpeed", &S::maxFloatingDragForceCorrespondingFloatingSpeed)
        .Field("floatingDragForceCurve", &S::floatingDragForceCurve);
}

}  // namespace game
