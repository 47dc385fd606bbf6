#pragma once

#include "game/car/HarvesterEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Harvests the crops under the harvester's header.
class HarvesterCropsHarvest final
    : public EntityComponentOf<HarvesterCropsHarvest, SpecificEntityComponentBase<HarvesterEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
