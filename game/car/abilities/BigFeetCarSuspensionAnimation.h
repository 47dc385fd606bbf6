#pragma once

#include "game/car/BigFeetCarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Turns the big-foot truck's shafts with its wheels every frame. Filled in with the abilities.
class BigFeetCarSuspensionAnimation final
    : public EntityComponentOf<BigFeetCarSuspensionAnimation, SpecificEntityComponentBase<BigFeetCarEntity>> {};

}  // namespace game
