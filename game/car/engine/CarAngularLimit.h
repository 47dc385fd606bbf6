#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// Keeps the car's pitch and roll inside the car's angular limits and its yaw at zero; a steep car
// that has stopped turning is straightened towards the ground, except on water.
class CarAngularLimit final : public EntityComponentOf<CarAngularLimit, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
