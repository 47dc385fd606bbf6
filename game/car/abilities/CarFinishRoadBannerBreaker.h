#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Breaks the finish banner the car's body touches; the player's car also sets off its fireworks.
class CarFinishRoadBannerBreaker final
    : public EntityComponentOf<CarFinishRoadBannerBreaker, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
