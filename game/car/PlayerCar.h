#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// Marks the player's car; it carries no data.
class PlayerCar final : public EntityComponentOf<PlayerCar, SpecificEntityComponentBase<CarEntity>> {};

}  // namespace game
