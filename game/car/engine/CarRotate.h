#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// Turns the car about world up at 90 degrees per second of frame time (a show piece; no assembly
// attaches it).
class CarRotate final : public EntityComponentOf<CarRotate, SpecificEntityComponentBase<CarEntity>> {
public:
    static constexpr float kDegreesPerSecond = 90.0f;

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
