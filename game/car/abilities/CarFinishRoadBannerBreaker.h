#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Breaks the finish banner the car's body touches. Filled in with the abilities.
class CarFinishRoadBannerBreaker final
    : public EntityComponentOf<CarFinishRoadBannerBreaker, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
