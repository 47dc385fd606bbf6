#pragma once

#include "game/car/CarEntity.h"

namespace engine {
class Transform;
}

namespace game {

// An amphibious car model with its own buoyancy points. It has no vehicle type, so no race creates it.
class AmphibiousCarEntity final : public CarEntity {
public:
    engine::Transform* FrontBuoyancyForcePoint() const { return frontBuoyancyForcePoint; }
    engine::Transform* RearBuoyancyForcePoint() const { return rearBuoyancyForcePoint; }
    engine::Transform* BodyVolumeTransform() const { return bodyVolumeTransform; }

    static void RegisterType();

private:
    engine::Transform* frontBuoyancyForcePoint = nullptr;
    engine::Transform* rearBuoyancyForcePoint = nullptr;
    engine::Transform* bodyVolumeTransform = nullptr;
};

}  // namespace game
