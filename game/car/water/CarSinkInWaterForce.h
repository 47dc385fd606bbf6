#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Lets a car in water sink under the part of gravity the water does not cancel; its forward motion
// is left to the engine.
class CarSinkInWaterForce final
    : public EntityComponentOf<CarSinkInWaterForce, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
