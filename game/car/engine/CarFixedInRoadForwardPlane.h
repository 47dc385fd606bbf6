#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// Keeps the racing car in its lane (the vertical plane along +Z it started the race in) and never
// lets it yaw.
class CarFixedInRoadForwardPlane final
    : public EntityComponentOf<CarFixedInRoadForwardPlane, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    float FixedPositionX() const { return fixedPositionX; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float fixedPositionX = 0.0f;  // m, the lane: the body's x at attach
};

}  // namespace game
