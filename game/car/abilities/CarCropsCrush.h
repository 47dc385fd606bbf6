#pragma once

#include <unordered_set>
#include <vector>

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CropsBehaviour;

// Flattens the crops under the car's body while it passes. A crop stands up again once the body has
// left it, but only while the body still overlaps some crop: the last ones touched before the car
// leaves the field stay down.
class CarCropsCrush final : public EntityComponentOf<CarCropsCrush, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    const std::unordered_set<CropsBehaviour*>& CrushingCrops() const { return crushingCrops; }

private:
    std::unordered_set<CropsBehaviour*> crushingCrops;
    std::unordered_set<CropsBehaviour*> currentFrameCrushingCrops;
    std::vector<CropsBehaviour*> tempCropsBehaviours;
};

}  // namespace game
