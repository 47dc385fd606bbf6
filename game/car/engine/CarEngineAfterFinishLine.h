#pragma once

#include "engine/math/Vector3.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// The run-out after the finish line: the car's speed is capped at the game setting's finish speed
// limit, then falls linearly to zero within the finish stop time; one frame after it reads zero the
// car is parked (CarFixInFinish) where it stopped and this component removes itself.
class CarEngineAfterFinishLine final
    : public EntityComponentOf<CarEngineAfterFinishLine, SpecificEntityComponentBase<CarEntity>> {
public:
    static constexpr float kLeastDeceleration = 1.0f;  // m/s²

    float Accelerate() const { return accelerate; }
    bool IsStop() const { return isStop; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float accelerate = 0.0f;  // m/s², the run-out's deceleration
    bool isStop = false;
    engine::Vector3 lastPos;  // where the speed first read zero
};

}  // namespace game
