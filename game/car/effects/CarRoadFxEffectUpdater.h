#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Switches the car's road effects with the best type of the road it is on. For now it only knows the
// stop-volume smoke; the road effects are filled in with the car effects.
class CarRoadFxEffectUpdater final
    : public EntityComponentOf<CarRoadFxEffectUpdater, SpecificEntityComponentBase<CarEntity>> {
public:
    // Plays the tyre smoke of a car held in a stop volume, with its children; every vehicle but the
    // big-foot truck (which never stands in one). Not a road effect: a road change leaves it alone.
    void PlayTyreSmokeInObstalceRoadEffect();
};

}  // namespace game
