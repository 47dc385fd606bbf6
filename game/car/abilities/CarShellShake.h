#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Rattles the shell of a car on rails or crops that do not suit it. Filled in with the abilities.
class CarShellShake final : public EntityComponentOf<CarShellShake, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
