#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// A car that cannot break walls: while its body volume overlaps a wall it is put back so that its
// front face touches the wall's near face, and its forward motion is dropped.
class CarStopAtWall final : public EntityComponentOf<CarStopAtWall, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
