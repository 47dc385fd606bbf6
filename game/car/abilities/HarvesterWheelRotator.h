#pragma once

#include "game/car/HarvesterEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Spins the harvester's reel every frame, whatever the harvester's speed.
class HarvesterWheelRotator final
    : public EntityComponentOf<HarvesterWheelRotator, SpecificEntityComponentBase<HarvesterEntity>> {
public:
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
