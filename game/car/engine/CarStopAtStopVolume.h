#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// A car held by obstacles: while its body volume overlaps a stop volume its forward motion is
// dropped, its engine paused and its tyres smoke; outside one the engine runs again. Re-evaluated
// every physics step.
class CarStopAtStopVolume final
    : public EntityComponentOf<CarStopAtStopVolume, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    bool IsStopped() const { return isStopped; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    bool isStopped = false;
};

}  // namespace game
