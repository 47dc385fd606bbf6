#pragma once

#include "engine/math/Vector3.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// The start hold: the car may settle on its springs but neither roll away nor turn. Removed when
// the race starts.
class CarFixedAtStart final : public EntityComponentOf<CarFixedAtStart, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }
    const engine::Vector3& FixedPosition() const { return fixedPosition; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Vector3 fixedPosition;  // the body's position at attach; its x and z are held
};

}  // namespace game
