/*
 * Publishes the car model settings and their list entries to the type registry under the member
 * names.
 */
#include "game/car/CarModelSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void CarProperty::RegisterType() {
    engine::TypeRegistry::Register<CarProperty>("CarProperty")
        .Field("carType", &CarProperty::carType)
        .Field("loadCar", &CarProperty::loadCar);
}

// The entries of carProperties are CarProperty values, whose type RegisterCarTypes() registers
// just before this one.
void CarModelSetting::RegisterType() {
    engine::TypeRegistry::Register<CarModelSetting>("CarModelSetting")
        .Field("initGeneratePoint", &CarModelSetting::initGeneratePoint)
        .Field("startCarType", &CarModelSetting::startCarType)
        .Field("carProperties", &CarModelSetting::carProperties);
}

}  // namespace game
