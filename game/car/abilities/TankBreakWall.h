#pragma once

#include "game/car/TankEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Breaks the brick walls the tank drives into. Filled in with the abilities.
class TankBreakWall final : public EntityComponentOf<TankBreakWall, SpecificEntityComponentBase<TankEntity>> {};

}  // namespace game
