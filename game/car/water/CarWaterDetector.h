#pragma once

#include "engine/math/Vector3.h"
#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Knows whether the car's body is under a water surface. Runs before the common components, so the
// water forces of the same step see the new state. Entering the water splashes once; the check at
// attach does not, so a vehicle changed under water does not splash again.
class CarWaterDetector final : public EntityComponentOf<CarWaterDetector, SpecificEntityComponentBase<CarEntity>> {
public:
    EntityComponentPriority Priority() const override { return EntityComponentPriority::WaterDetector; }
    bool NeedFixedUpdate() const override { return true; }

    bool IsInWater() const { return isInWater; }
    const engine::Vector3& WaterSurfacePoint() const { return waterSurfacePoint; }
    // Entries into the water since attach, each of which splashed.
    int WaterEntryCount() const { return waterEntryCount; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    bool isInWater = false;
    engine::Vector3 waterSurfacePoint;
    int waterEntryCount = 0;
};

}  // namespace game
