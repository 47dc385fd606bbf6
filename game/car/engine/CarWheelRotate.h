#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Spins the visible wheels with the car's speed every frame; a car held at a stop volume spins them
// fast while standing. Drops out at once on vehicles without spinning wheels: the train, the snow
// bike, the hovercraft and the tank.
class CarWheelRotate final : public EntityComponentOf<CarWheelRotate, SpecificEntityComponentBase<CarEntity>> {
public:
    // Spin speed of a held car, relative to its engine's base speed.
    static constexpr float kStoppedSpinFactor = 10.0f;

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // m/s of tread the wheels show this frame.
    float SpinSpeed() const;
};

}  // namespace game
