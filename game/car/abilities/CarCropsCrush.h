#pragma once

#include <cstddef>
#include <vector>

#include "engine/memory/BlockPool.h"
#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CropsBehaviour;

// Flattens the crops under the car's body while it passes. A crop stands up again once the body has
// left it, but only while the body still overlaps some crop: the last ones touched before the car
// leaves the field stay down.
class CarCropsCrush final : public EntityComponentOf<CarCropsCrush, SpecificEntityComponentBase<CarEntity>> {
public:
    // Room for as many crops as one step can see, taken when the component is made.
    static constexpr std::size_t kCropsPerStep = 20;

    CarCropsCrush() {
        crushingCrops.reserve(kCropsPerStep);
        currentFrameCrushingCrops.reserve(kCropsPerStep);
        tempCropsBehaviours.reserve(kCropsPerStep);
    }

    bool NeedFixedUpdate() const override { return true; }
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    const engine::PooledVector<CropsBehaviour*>& CrushingCrops() const { return crushingCrops; }

private:
    // Sets kept as short vectors: a body covers a few crops at a time, and a step then allocates
    // nothing once they have grown to that size.
    engine::PooledVector<CropsBehaviour*> crushingCrops;
    engine::PooledVector<CropsBehaviour*> currentFrameCrushingCrops;
    engine::PooledVector<CropsBehaviour*> tempCropsBehaviours;
};

}  // namespace game
