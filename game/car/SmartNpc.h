#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// When attached, asks the opponent's change system of the car's race (RaceContext) to change its
// car to the best type of the road it is on; nothing happens without one. No assembly function
// attaches it.
class SmartNpc final : public EntityComponentOf<SmartNpc, SpecificEntityComponentBase<CarEntity>> {
public:
    void OnComponentAttach() override;
};

}  // namespace game
