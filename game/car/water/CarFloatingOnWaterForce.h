#pragma once

#include "game/car/IFloatingOnWaterVehicle.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Buoyancy at a floating vehicle's force points. Filled in with the water behaviour.
class CarFloatingOnWaterForce final
    : public EntityComponentOf<CarFloatingOnWaterForce, SpecificInterfaceComponentBase<IFloatingOnWaterVehicle>> {
public:
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
