#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Gives a car in a level with water its water components (detector, then floating for the hovercraft
// or sinking for any other vehicle) and removes itself. Filled in with the water behaviour.
class CarInWaterForceCreator final
    : public EntityComponentOf<CarInWaterForceCreator, SpecificEntityComponentBase<CarEntity>> {};

}  // namespace game
