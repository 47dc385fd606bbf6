#pragma once

#include "game/car/BigFeetCarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Turns the big-foot truck's shafts with its wheels every frame: each shaft points from the middle
// of its axle toward its own pivot and rolls with the line between the two wheels.
class BigFeetCarSuspensionAnimation final
    : public EntityComponentOf<BigFeetCarSuspensionAnimation, SpecificEntityComponentBase<BigFeetCarEntity>> {
public:
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
