#pragma once

#include "game/car/HarvesterEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Harvests the crops under the harvester's header. Filled in with the abilities.
class HarvesterCropsHarvest final
    : public EntityComponentOf<HarvesterCropsHarvest, SpecificEntityComponentBase<HarvesterEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
};

}  // namespace game
