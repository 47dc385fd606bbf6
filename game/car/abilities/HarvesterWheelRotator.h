#pragma once

#include "game/car/HarvesterEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Spins the harvester's reel every frame. Filled in with the abilities.
class HarvesterWheelRotator final
    : public EntityComponentOf<HarvesterWheelRotator, SpecificEntityComponentBase<HarvesterEntity>> {};

}  // namespace game
