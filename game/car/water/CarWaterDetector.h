#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Knows whether the car is under a water surface. Filled in with the water behaviour.
class CarWaterDetector final : public EntityComponentOf<CarWaterDetector, SpecificEntityComponentBase<CarEntity>> {
public:
    EntityComponentPriority Priority() const override { return EntityComponentPriority::WaterDetector; }
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
