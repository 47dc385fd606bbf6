#pragma once

#include "engine/math/Vector3.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// Parks the car after its finish run-out: every frame it stands upright, still, at the given place.
class CarFixInFinish final : public EntityComponentOf<CarFixInFinish, SpecificEntityComponentBase<CarEntity>> {
public:
    // Out of line: the typed owner's checks need the whole CarEntity, which this header leaves out.
    explicit CarFixInFinish(const engine::Vector3& lastPos);

    const engine::Vector3& CarLastPos() const { return carLastPos; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Vector3 carLastPos;
};

}  // namespace game
