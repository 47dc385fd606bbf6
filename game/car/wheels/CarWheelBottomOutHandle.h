#pragma once

#include <vector>

#include "engine/memory/BlockPool.h"
#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class WheelController;

// Keeps a car from sinking into the ground through fully compressed springs: when wheels bottom out,
// the part of the body's velocity that moves into their averaged ground normal is removed.
class CarWheelBottomOutHandle final
    : public EntityComponentOf<CarWheelBottomOutHandle, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::PooledVector<const WheelController*> bottomOutWheels;  // reused every step
};

}  // namespace game
