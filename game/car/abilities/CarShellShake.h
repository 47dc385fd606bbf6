#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Rattles the shell of a car on rails or crops that do not suit it; elsewhere the shell sits still.
class CarShellShake final : public EntityComponentOf<CarShellShake, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Whether a car of `carType` rattles on a road whose best type is `roadBestType`.
    static bool Shakes(CarType roadBestType, CarType carType);
};

}  // namespace game
