#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Flattens the crops under the car's body while it passes. Filled in with the abilities.
class CarCropsCrush final : public EntityComponentOf<CarCropsCrush, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
