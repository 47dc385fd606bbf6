#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Gives a car in a level with water its water components (detector, then floating for the hovercraft
// or sinking for any other vehicle) and removes itself.
class CarInWaterForceCreator final
    : public EntityComponentOf<CarInWaterForceCreator, SpecificEntityComponentBase<CarEntity>> {
public:
    void OnComponentAttach() override;
};

}  // namespace game
