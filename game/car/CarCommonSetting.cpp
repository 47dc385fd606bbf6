/*
 * Publishes the shared car settings to the type registry, field by field, under the member names.
 */
#include "game/car/CarCommonSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

// Registered as a type of its own because CarCommonSetting embeds it by value; RegisterCarTypes()
// registers it before the struct that contains it.
void CarAngularParameter::RegisterType() {
    engine::TypeRegistry::Register<CarAngularParameter>("CarAngularParameter")
        .Field("maxPitchAngularSpeed", &CarAngularParameter::maxPitchAngularSpeed)
        .Field("angularVelocityDrag", &CarAngularParameter::angularVelocityDrag)
        .Field("pitchUpAngleLimited", &CarAngularParameter::pitchUpAngleLimited)
        .Field("pitchDownAngleLimited", &CarAngularParameter::pitchDownAngleLimited)
        .Field("rollAngleLimit", &CarAngularParameter::rollAngleLimit)
        .Field("adjustForwardSpeed", &CarAngularParameter::adjustForwardSpeed);
}

void CarCommonSetting::RegisterType() {
    // With the default cancel rate of 0.6, a sinking car keeps 40 percent of gravity.
    engine::TypeRegistry::Register<CarCommonSetting>("CarCommonSetting")
        .Field("angularParameter", &CarCommonSetting::angularParameter)
        .Field("sinkInWaterGravityCancelRate", &CarCommonSetting::sinkInWaterGravityCancelRate);
}

}  // namespace game
