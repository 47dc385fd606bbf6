#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Lets a car in water sink under the part of gravity the water does not cancel. Filled in with the
// water behaviour.
class CarSinkInWaterForce final
    : public EntityComponentOf<CarSinkInWaterForce, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
