/*
 * Registers the speed sets and the pair that holds them with the type registry, with limits on the
 * two plain numbers.
 */
#include "game/data/settings/CarSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void CarSpeedProperty::RegisterType() {
    // The lower bound of 0.1 excludes a baseSpeed of zero, by which the braking fraction
    // (baseSpeed - speed) / baseSpeed divides.
    engine::TypeRegistry::Register<CarSpeedProperty>("CarSpeedProperty")
        .Field("baseSpeed", &CarSpeedProperty::baseSpeed, engine::FieldRange{0.1, 500})          // m/s
        .Field("maxTorqueForce", &CarSpeedProperty::maxTorqueForce, engine::FieldRange{0, 1e8})  // N
        .Field("speedUpCurve", &CarSpeedProperty::speedUpCurve)
        .Field("speedDownCurve", &CarSpeedProperty::speedDownCurve);
}

void CarSetting::RegisterType() {
    engine::TypeRegistry::Register<CarSetting>("CarSetting")
        .Field("fastProperty", &CarSetting::fastProperty)
        .Field("slowProperty", &CarSetting::slowProperty);
}

}  // namespace game
