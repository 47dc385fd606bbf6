#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// While the car is below height 0, adds every physics step a velocity change of 0.5 m/s along the
// car's own down axis (no assembly attaches it).
class CarHeightLimit final : public EntityComponentOf<CarHeightLimit, SpecificEntityComponentBase<CarEntity>> {
public:
    static constexpr float kVelocityChange = 0.5f;  // m/s per physics step

    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
